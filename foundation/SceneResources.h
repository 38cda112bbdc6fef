#pragma once

// The per-scene pool of reusable nodes, keyed by node name, and the component that fills it when a scene starts.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "foundation/AObject.h"
#include "platform/EngineContext.h"

namespace foundation {

class SceneResources final : public platform::Component
{
    PLATFORM_COMPONENT(SceneResources)
public:
    // The pool of the loaded scene, found again after a scene change; nullptr in a scene without one.
    static SceneResources* current();

    // A pooled instance of the template moved to the pose (still inactive: the caller activates it), or a new copy
    // named exactly like the template.
    static platform::Node* Pop(const platform::Node* nodeTemplate, Vector3 position, Quaternion rotation);
    // Returns a node (deactivated by the caller) to the queue of its name; activity, pose and parent are untouched.
    static void Push(platform::Node* node);

    // Queued nodes under a name (for tests and diagnostics).
    size_t QueuedCount(const std::string& key) const;

protected:
    void OnDestroy() override;

private:
    static platform::Node* InstantiateItem(const platform::Node* nodeTemplate, Vector3 position, Quaternion rotation);

    // Weak handles: a queued node can die with a parent it was still attached to. A copy starts empty, or two pools
    // would hand out the same nodes.
    platform::NotCloned<std::map<std::string, std::deque<platform::Ref<platform::Node>>>> resources;
    static inline platform::ContextSlot<platform::Ref<SceneResources>> sceneResourcesReference;
};

// Pre-fills the pool at scene start: count copies of each template.
class BufferingElements final : public AObject
{
    PLATFORM_COMPONENT(BufferingElements)
public:
    std::vector<platform::Ref<platform::Node>> elements;
    int32_t count = 1;

protected:
    void Start() override;
};

} // namespace foundation
