/*
 * Keeps used nodes in queues by name and hands them out again instead of creating new ones. Pop
 * takes the oldest live node queued under the template's name or instantiates a copy, and Push
 * puts a node back under its own name, so a renamed node lands in another queue. Both reach the
 * pool through current(), and without one they create and destroy directly. BufferingElements
 * fills the queues at start through the same two calls.
 */
#include "foundation/SceneResources.h"

#include <cassert>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace foundation {

namespace {
void ReportMissingPool()
{
    platform::LogOnce("SceneResources: this scene has no pool; objects are created and destroyed directly");
}
} // namespace

SceneResources* SceneResources::current()
{
    // The search runs again whenever the cached handle is empty, so in a scene without a pool it
    // runs on every call.
    platform::Ref<SceneResources>& cached = *sceneResourcesReference;
    if (!cached)
        cached = platform::FindFirst<SceneResources>();
    return cached.get();
}

platform::Node* SceneResources::InstantiateItem(const platform::Node* nodeTemplate, Vector3 position,
                                                Quaternion rotation)
{
    return platform::Instantiate(nodeTemplate, position, rotation);
}

platform::Node* SceneResources::Pop(const platform::Node* nodeTemplate, Vector3 position, Quaternion rotation)
{
    if (!nodeTemplate)
        return nullptr;
    SceneResources* pool = current();
    if (!pool) {
        ReportMissingPool();
        return InstantiateItem(nodeTemplate, position, rotation);
    }
    auto it = pool->resources.find(nodeTemplate->name());
    if (it != pool->resources.end()) {
        auto& queue = it->second;
        while (!queue.empty()) {
            // Copied before pop_front, which destroys the queue's own handle. Handles of dead
            // nodes are discarded on the way.
            platform::Ref<platform::Node> ref = queue.front();
            queue.pop_front();
            if (platform::Node* node = ref.get()) {
                node->SetPositionAndRotation(position, rotation);
                return node;
            }
        }
    }
    return InstantiateItem(nodeTemplate, position, rotation);
}

void SceneResources::Push(platform::Node* node)
{
    if (!node)
        return;
    SceneResources* pool = current();
    if (!pool) {
        ReportMissingPool();
        platform::Destroy(node);
        return;
    }
    auto& queue = pool->resources[node->name()];
    // Pushing a node that is already queued would hand it to two users later.
    for (const auto& r : queue) {
        if (r.get() == node) {
            // With asserts compiled out, the second push is simply ignored.
            assert(!"SceneResources::Push: node is already queued");
            return;
        }
    }
    queue.emplace_back(node);
}

size_t SceneResources::QueuedCount(const std::string& key) const
{
    auto it = resources.find(key);
    if (it == resources.end())
        return 0;
    // Dead handles stay queued until Pop meets them, so the queue's size could be too high.
    size_t n = 0;
    for (const auto& r : it->second)
        n += r ? 1 : 0;
    return n;
}

void SceneResources::OnDestroy()
{
    // A pool that is not the cached one leaves the slot alone, so the current pool stays known.
    if (sceneResourcesReference->unsafeTarget() == this)
        sceneResourcesReference->reset();
}

void BufferingElements::Start()
{
    for (const auto& element : elements) {
        const platform::Node* nodeTemplate = element.get();
        if (!nodeTemplate)
            continue;
        // Pop first, push afterwards, so nodes already pooled are reused rather than added to.
        std::vector<platform::Node*> popped;
        // Pushing inside this loop would let the next Pop take the same node again. With a count
        // of 3 and one node queued, one is reused, two are made and three end up queued.
        for (int i = 0; i < count; ++i)
            popped.push_back(SceneResources::Pop(nodeTemplate, position(), rotation()));
        for (platform::Node* node : popped) {
            node->SetActive(false);
            SceneResources::Push(node);
        }
    }
}

} // namespace foundation
