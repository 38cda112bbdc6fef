#pragma once

// The engine: frame stepping in a fixed phase order, object creation and destruction, searches, persistent objects.
//
// Frame order: 1 input snapshot and the settings store's landed saves; 2 pending starts; 3 fixed steps (0..n);
// 4 updates; 5 due timed calls; 6 animators; 7 late updates; 8 render; 9 end of frame (reclaim destroyed objects,
// scene switch, once a background save under way has landed). Within a phase components run in the order they were
// first activated; objects added during a phase are not called in it; destroyed ones are skipped at once.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/Component.h"
#include "platform/Maths.h"
#include "platform/Node.h"
#include "platform/Scene.h"

namespace platform {

struct PendingCall
{
    std::string method; // empty for a callable
    double dueTime;
    Component* target;
};

class Engine
{
public:
    static constexpr float kDefaultStep = 1.0f / 60.0f;

    // Runs one frame of dt seconds of unscaled time.
    static void Step(float dt = kDefaultStep);
    // Steps until pred() holds (checked before each step); false when maxSteps ran out first.
    static bool RunUntil(const std::function<bool()>& pred, int maxSteps, float dt = kDefaultStep);
    static void StepFrames(int frames, float dt = kDefaultStep);

    // A scene switch, and whoever asks through LandSavesBeforeNextFrame, waits for the background saves under way to
    // land before the next frame runs, so that a kill from then on finds them. By default the frame blocks for them.
    // With frames held (the game's window turns it on) the main thread waits at most kSaveWaitSlice at once: a Step
    // that finds them still under way is held, neither stepping nor drawing anything (nothing moves until they land,
    // so the frames follow one another as they would with the saves made on the spot), and the first Step that finds
    // them landed does what was put off (the switch) before its frame runs.
    static void SetHoldFramesForSaves(bool hold);
    static constexpr std::chrono::microseconds kSaveWaitSlice{2000};
    // True when the saves were waited for and have landed; false when the next frames are held until they do.
    static bool LandSavesBeforeNextFrame();
    // Saves are awaited: the next Step is held unless they land within its slice.
    static bool savesAwaited();
    // The last Step was held: nothing ran and nothing was drawn.
    static bool frameHeld();

    // Destroys every scene, persistent object and template and resets clocks and timed calls. Registrations of
    // scenes and templates, the settings and the devices stay: for shutdown, and for tests that play a second run in
    // one process. EngineContext::Reset returns everything to the start.
    static void Reset();

    // Application notifications to every active, enabled component of the live scenes; then the settings are saved.
    static void SendPause(bool paused);
    static void SendQuit();
    static bool quitRequested();
    static void RequestQuit();

    // Pending timed calls, in firing order (tests).
    static std::vector<PendingCall> PendingCalls();

    // The scene where new root nodes go: the one being built, else the loaded scene.
    static Scene& TargetScene();
    static Scene& PersistentScene();
    static Scene& TemplateScene();

    // Runs build inside the template scene: nodes it creates are dormant.
    static Node* BuildDormant(const std::function<Node*()>& build);

    struct TypeBucket
    {
        std::type_index type;
        std::vector<Component*> items;
    };
    static const std::vector<TypeBucket>& TypeBuckets();
    // Whether a comes before b in search order: loaded scene, then persistent objects, each in root order and
    // pre-order, components in attach order.
    static bool SearchesBefore(const Component* a, const Component* b);
    // Changes whenever nodes already in a scene may have changed their search order among each other (a node moved
    // to another parent or to the persistent objects). Appending nodes or removing them keeps the order of the rest.
    static uint64_t SearchOrderVersion();

    // What the platform layer does after pause, resume and quit were delivered (saving the settings).
    enum class Lifecycle
    {
        Paused,
        Resumed,
        Quit
    };
    static inline std::function<void(Lifecycle)> afterLifecycle;

    static void InitOperation(AsyncOperation& op, const std::string& name);
    static Node* InstantiateNode(const Node* original, Node* parent, const Vector3* position,
                                 const Quaternion* rotation, const Vector3* localScale);

private:
    friend class Node;
    friend class Component;
    friend class Scene;
    friend void Destroy(Node* node);
    friend void Destroy(Component* component);
    friend void MarkPersistent(Node* node);

    static std::unique_ptr<Node> CloneNode(const Node* original, CloneScope& scope,
                                           std::vector<Component*>& components);
    static void MakePersistent(Node* node);
    static void NoteSearchOrderChange();
    static void DestroyNode(Node* node);
    static void DestroyComponent(Component* component);

    static void OnAttached(Component* c);
    static void Unregister(Component* c);
    static void RefreshActive(Node* node, bool parentActive);
    static void RefreshComponent(Component* c);
    static void DestroyTree(Node* node);
    static void DestroyComponentNow(Component* c);
    static void RunPhase(int phase);
    static void FinishLoad();
    static void RunPendingStarts();
    static void RunDueCalls();
    static void EndOfFrame();
    static void Reclaim();
    static void AdvanceLoad();
    static void SwitchScene(std::unique_ptr<Scene> next);
    static void UnloadScene(Scene& scene);
    static void CollectActive(std::vector<Ref<Component>>& out);
};

// A copy of original's subtree, named exactly like it, placed at the world pose (under parent, or at the root of the
// target scene); its creation and enable notifications run inside this call when the copy is active.
Node* Instantiate(const Node* original, Vector3 position, Quaternion rotation, Node* parent = nullptr);
Node* Instantiate(const Node* original, Vector3 position, Quaternion rotation, Node* parent, Vector3 localScale);
// Keeps the original's local pose, under parent or at the root.
Node* Instantiate(const Node* original, Node* parent = nullptr);
// The same for the node of a component; returns the copy's component of that type.
template <class T>
T* Instantiate(const T* original, Vector3 position, Quaternion rotation, Node* parent = nullptr)
{
    Node* copy = Instantiate(original->node(), position, rotation, parent);
    for (int i = 0; i < original->node()->componentCount(); ++i)
        if (original->node()->component(i) == original)
            return dynamic_cast<T*>(copy->component(i));
    return nullptr;
}

// Dead at once: handles empty, out of searches, no more updates, timed calls or events. Memory goes at frame end.
void Destroy(Node* node);
void Destroy(Component* component);

// Keeps a root node and its subtree across scene loads; a non-root node is moved to the root first.
void MarkPersistent(Node* node);

// The first component that is a T (or derives from it) on an effectively active node, in search order; the enabled
// flag is not considered.
template <class T>
T* FindFirst()
{
    Component* best = nullptr;
    for (const auto& bucket : Engine::TypeBuckets()) {
        if (bucket.items.empty() || !dynamic_cast<T*>(bucket.items.front()))
            continue;
        for (Component* c : bucket.items)
            if (c->node()->activeInHierarchy() && (!best || Engine::SearchesBefore(c, best)))
                best = c;
    }
    return dynamic_cast<T*>(best);
}

// Every such component, in search order.
template <class T>
std::vector<T*> FindAll()
{
    std::vector<Component*> found;
    for (const auto& bucket : Engine::TypeBuckets()) {
        if (bucket.items.empty() || !dynamic_cast<T*>(bucket.items.front()))
            continue;
        for (Component* c : bucket.items)
            if (c->node()->activeInHierarchy())
                found.push_back(c);
    }
    std::sort(found.begin(), found.end(), Engine::SearchesBefore);
    std::vector<T*> out;
    for (Component* c : found)
        out.push_back(dynamic_cast<T*>(c));
    return out;
}

// An effectively active node of that exact name: the loaded scene first, then persistent objects.
Node* FindActiveNode(std::string_view name);

} // namespace platform
