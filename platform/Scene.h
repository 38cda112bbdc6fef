#pragma once

// Scenes: built by registered builders, loaded by name or build index, synchronously or asynchronously.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Node.h"

namespace platform {

class Scene
{
public:
    enum class Kind
    {
        Loaded,     // the scene the player is in
        Persistent, // objects kept across scene loads
        Templates,  // dormant prototypes and in-place resources: no notifications, updates or searches
        Building    // a scene whose builder is still running
    };

    const std::string& name() const { return sceneName; }
    int buildIndex() const { return index; }
    Kind kind() const { return sceneKind; }
    // Whether nodes here can be active and receive notifications.
    bool live() const { return sceneKind == Kind::Loaded || sceneKind == Kind::Persistent; }
    int rootCount() const { return static_cast<int>(roots.size()); }
    Node* root(int i) const { return roots[i].get(); }
    // The first node of that exact name, active or not, in pre-order.
    Node* FindNode(std::string_view name) const;
    // Leaving for the scene of that name, this one keeps the textures and clips it loaded (Resources::HoldLoaded)
    // until the scene after that one has run its first frame: a scene that is soon returned to (the world after a
    // battle) then reads and uploads none of them again.
    void KeepAssetsThrough(std::string next) { keepAssetsThrough = std::move(next); }
    bool keepsAssetsThrough(const std::string& next) const
    {
        return !keepAssetsThrough.empty() && keepAssetsThrough == next;
    }
    // Called by a build step: the steps after it run in the same frame, even in an asynchronous load.
    void BuildTheRestAtOnce() { restAtOnce = true; }

    // Scenes are made by the engine.
    Scene(std::string name, int index, Kind kind) : sceneName(std::move(name)), index(index), sceneKind(kind) {}

private:
    friend class Engine;
    friend class Node;

    std::string sceneName;
    int index;
    Kind sceneKind;
    std::string keepAssetsThrough;
    bool restAtOnce = false;
    std::vector<std::unique_ptr<Node>> roots;
};

// Progress of a scene load. Progress is steps built / steps; done once the new scene is in place.
class AsyncOperation
{
public:
    float progress() const { return progressValue; }
    bool isDone() const { return done; }
    const std::string& sceneName() const { return name; }

private:
    friend class Engine;
    std::string name;
    float progressValue = 0.0f;
    bool done = false;
};

namespace SceneManager {
// A builder creates and wires nodes; no notifications run while it does. Split into steps so that an asynchronous
// load can spread the work over frames (one step per frame). Scenes get build indices in registration order.
using BuildStep = std::function<void(Scene&)>;
void Register(std::string name, std::vector<BuildStep> steps);
void Register(std::string name, BuildStep build);
void ClearRegistrations();

// Takes effect at the end of the current frame. A request while another load is pending is ignored with a log line
// (the pending operation is returned); an unknown name is logged and ignored (nullptr).
std::shared_ptr<AsyncOperation> LoadScene(std::string_view name);
std::shared_ptr<AsyncOperation> LoadScene(int buildIndex);
std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
bool IsLoading();

Scene* activeScene();
std::string activeSceneName();
int sceneCountInBuild();
std::string SceneNameAt(int buildIndex);

// Tests: in stub mode load requests are recorded but nothing is loaded.
void SetStubMode(bool stub);
const std::vector<std::string>& RecordedRequests();
} // namespace SceneManager

} // namespace platform
