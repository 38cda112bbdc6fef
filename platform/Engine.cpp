#include "platform/Engine.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Devices.h"
#include "platform/EngineContext.h"
#include "platform/FrameProfile.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"

namespace platform {

namespace {

#ifdef __GLIBC__
// Blocks of a megabyte and more (the pixels of big pictures and the like) come from the system and go back to it when
// freed. Left to itself the allocator raises that bound to the largest block freed so far and then keeps such blocks
// in the heap, where those that come and go between the ones that stay leave holes it never hands back: the world
// held up to 48 MB free that way after a few minutes of play.
[[maybe_unused]] const bool kLargeBlocksMapped = mallopt(M_MMAP_THRESHOLD, 1024 * 1024) != 0;
// Fixing that bound also fixes at 128 KB how much free memory the heap's top keeps before it is given back. The
// renderer frees and takes again a few megabytes there each frame, so at 128 KB every frame shrank the heap and then
// faulted its pages in anew. (A big block may now be cut from those few free megabytes at the top.)
[[maybe_unused]] const bool kHeapTopKept = mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024) != 0;
#endif

struct Call
{
    double due;
    uint64_t seq;
    Ref<Component> target;
    std::string method;
    std::function<void()> action; // set for a callable, which has no method name
    bool cancelled = false;
};

// Min-heap order on (due time, scheduling order).
struct CallLater
{
    bool operator()(const Call& a, const Call& b) const { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
};

struct SceneDef
{
    std::string name;
    std::vector<SceneManager::BuildStep> steps;
};

struct PendingLoad
{
    int index = -1;
    std::shared_ptr<AsyncOperation> op;
    bool async = false;
    size_t stepsDone = 0;
    std::unique_ptr<Scene> scene;
    bool built = false; // every step done; the switch waits for the saves before it
};

struct State
{
    uint64_t searchOrder = 0;
    std::unique_ptr<Scene> loaded;
    std::unique_ptr<Scene> persistent;
    std::unique_ptr<Scene> templates;
    Scene* buildTarget = nullptr;

    std::vector<Component*> phases[3];
    bool phaseHoles[3] = {false, false, false};
    std::vector<Ref<Component>> pendingStarts;

    std::vector<std::unique_ptr<Node>> deadNodes;
    std::vector<Component*> deadComponents;

    std::vector<Engine::TypeBucket> buckets;
    std::unordered_map<std::type_index, size_t> bucketIndex;

    std::vector<Call> calls;
    uint64_t nextSeq = 0;

    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedAccumulator = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedStep = 0.02f;
    bool inFixedStep = false;
    int frameCount = 0;
    double (*realClock)() = nullptr;
    // Assets a scene kept through the one after it (Scene::KeepAssetsThrough), and the frame at whose end they go.
    bool holdingAssets = false;
    int releaseHeldAt = -1;

    std::vector<SceneDef> sceneDefs;
    std::optional<PendingLoad> pendingLoad;
    bool stubMode = false;
    std::vector<std::string> recordedRequests;
    bool quit = false;
    // Frames are held while the saves before a switch land (Engine::SetHoldFramesForSaves); one is awaited now, the
    // last Step was held for it.
    bool holdFramesForSaves = false;
    bool savesAwaited = false;
    bool frameHeld = false;

    State()
        : loaded(new Scene("", -1, Scene::Kind::Loaded)),
          persistent(new Scene("Persistent", -1, Scene::Kind::Persistent)),
          templates(new Scene("Templates", -1, Scene::Kind::Templates))
    {
    }
};

State& S()
{
    // Never destroyed: objects may still unregister during static teardown.
    static auto* state = new ContextSlot<State>();
    return **state;
}

// The heap goes back to the system between two scenes, but not between a scene and one it is kept through, either
// way: the two stand on each other's pages.
bool TrimsBetween(const State& s, const std::string& next)
{
    return !s.holdingAssets && !s.loaded->keepsAssetsThrough(next);
}

int SceneRank(const Scene* scene)
{
    switch (scene->kind()) {
    case Scene::Kind::Loaded: return 0;
    case Scene::Kind::Persistent: return 1;
    default: return 2;
    }
}

} // namespace

// --- Time -----------------------------------------------------------------------------------------------------------

float Time::deltaTime() { return S().inFixedStep ? S().fixedStep : S().deltaTime; }
float Time::unscaledDeltaTime() { return S().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(S().time); }
double Time::timeAsDouble() { return S().time; }
float Time::unscaledTime() { return static_cast<float>(S().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(S().realClock ? S().realClock() : S().unscaledTime); }
float Time::timeScale() { return S().timeScale; }
void Time::SetTimeScale(float scale) { S().timeScale = scale < 0.0f ? 0.0f : scale; }
float Time::fixedDeltaTime() { return S().fixedStep; }
void Time::SetFixedDeltaTime(float step)
{
    if (step > 0.0f)
        S().fixedStep = step;
}
int Time::frameCount() { return S().frameCount; }
void Time::SetRealClock(double (*clock)()) { S().realClock = clock; }

// --- Registration and lifecycle -------------------------------------------------------------------------------------

const std::vector<Engine::TypeBucket>& Engine::TypeBuckets() { return S().buckets; }

void Engine::OnAttached(Component* c)
{
    State& s = S();
    std::type_index type(typeid(*c));
    auto it = s.bucketIndex.find(type);
    size_t b;
    if (it == s.bucketIndex.end()) {
        b = s.buckets.size();
        s.buckets.push_back(TypeBucket{type, {}});
        s.bucketIndex.emplace(type, b);
    } else {
        b = it->second;
    }
    c->registryBucket = static_cast<int32_t>(b);
    c->registrySlot = static_cast<int32_t>(s.buckets[b].items.size());
    s.buckets[b].items.push_back(c);
    c->registered = true;
}

void Engine::Unregister(Component* c)
{
    State& s = S();
    if (c->registered) {
        auto& items = s.buckets[static_cast<size_t>(c->registryBucket)].items;
        size_t slot = static_cast<size_t>(c->registrySlot);
        items[slot] = items.back();
        items[slot]->registrySlot = static_cast<int32_t>(slot);
        items.pop_back();
        c->registered = false;
    }
    for (int p = 0; p < 3; ++p) {
        if (c->phaseSlot[p] >= 0) {
            s.phases[p][static_cast<size_t>(c->phaseSlot[p])] = nullptr;
            s.phaseHoles[p] = true;
            c->phaseSlot[p] = -1;
        }
    }
}

void Engine::RefreshActive(Node* node, bool parentActive)
{
    bool should = parentActive && node->selfActive && !node->destroyed && node->owner && node->owner->live();
    if (should == node->hierarchyActive)
        return;
    node->hierarchyActive = should;
    // Indexes, not iterators: notifications may add components, and a nested SetActive may change this node again;
    // RefreshComponent always works from the current state.
    for (size_t i = 0; i < node->componentList.size(); ++i)
        RefreshComponent(node->componentList[i].get());
    if (node->childNodes.empty())
        return;
    std::vector<Ref<Node>> children;
    children.reserve(node->childNodes.size());
    for (auto& c : node->childNodes)
        children.emplace_back(c.get());
    for (auto& c : children)
        if (Node* child = c.get(); child && child->parentNode == node)
            RefreshActive(child, node->hierarchyActive);
}

void Engine::RefreshComponent(Component* c)
{
    if (c->destroyed)
        return;
    Node* n = c->host;
    if (n->hierarchyActive && !c->awoken) {
        c->awoken = true;
        c->Awake();
    }
    bool want = n->hierarchyActive && c->isEnabled && !c->destroyed;
    if (want && !c->enableNotified) {
        c->enableNotified = true;
        State& s = S();
        uint32_t mask = c->PhaseMask();
        const Component::Phase order[3] = {Component::kFixedUpdate, Component::kUpdate, Component::kLateUpdate};
        for (int p = 0; p < 3; ++p) {
            if ((mask & order[p]) && c->phaseSlot[p] < 0) {
                c->phaseSlot[p] = static_cast<int32_t>(s.phases[p].size());
                s.phases[p].push_back(c);
            }
        }
        if (!c->started && !c->startQueued) {
            c->startQueued = true;
            s.pendingStarts.emplace_back(c);
        }
        c->OnEnable();
    } else if (!want && c->enableNotified) {
        c->enableNotified = false;
        c->OnDisable();
    }
}

void Engine::DestroyComponentNow(Component* c)
{
    if (c->destroyed)
        return;
    c->destroyed = true;
    if (c->enableNotified) {
        c->enableNotified = false;
        c->OnDisable();
    }
    if (c->awoken)
        c->OnDestroy();
    Unregister(c);
    c->Invalidate();
}

void Engine::DestroyTree(Node* node)
{
    node->destroyed = true;
    std::vector<Ref<Node>> children;
    for (auto& c : node->childNodes)
        children.emplace_back(c.get());
    for (auto& c : children)
        if (Node* child = c.get(); child && !child->destroyed)
            DestroyTree(child);
    for (size_t i = 0; i < node->componentList.size(); ++i)
        DestroyComponentNow(node->componentList[i].get());
    node->hierarchyActive = false;
    node->Invalidate();
}

void Destroy(Node* node) { Engine::DestroyNode(node); }
void Destroy(Component* component) { Engine::DestroyComponent(component); }

void Engine::DestroyNode(Node* node)
{
    if (!node || node->destroyed)
        return;
    DestroyTree(node);
    if (node->owner)
        S().deadNodes.push_back(node->DetachFromOwner());
}

void Engine::DestroyComponent(Component* component)
{
    if (!component || component->destroyed)
        return;
    DestroyComponentNow(component);
    S().deadComponents.push_back(component);
}

void Engine::Reclaim()
{
    State& s = S();
    // Components destroyed on their own; those whose node died go with the node.
    for (Component* c : s.deadComponents) {
        Node* n = c->host;
        if (n->destroyed)
            continue;
        auto& list = n->componentList;
        list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
    }
    s.deadComponents.clear();
    // Freeing a node may run destructors that destroy more; loop until quiet.
    while (!s.deadNodes.empty()) {
        auto nodes = std::move(s.deadNodes);
        s.deadNodes.clear();
        nodes.clear();
    }
    for (int p = 0; p < 3; ++p) {
        if (!s.phaseHoles[p])
            continue;
        auto& list = s.phases[p];
        size_t out = 0;
        for (Component* c : list) {
            if (!c)
                continue;
            c->phaseSlot[p] = static_cast<int32_t>(out);
            list[out++] = c;
        }
        list.resize(out);
        s.phaseHoles[p] = false;
    }
}

// --- Frame ----------------------------------------------------------------------------------------------------------

void Engine::RunPhase(int phase)
{
    constexpr size_t kPrefetchAhead = 8;
    auto& list = S().phases[phase];
    const size_t count = list.size();
    const bool profiled = FrameProfile::on();
    static constexpr FrameProfile::Phase kProfiled[3] = {FrameProfile::Fixed, FrameProfile::Update,
                                                         FrameProfile::LateUpdate};
    static constexpr std::string_view kCalls[3] = {"FixedUpdate of ", "Update of ", "LateUpdate of "};
    for (size_t i = 0; i < count; ++i) {
        // The components lie all over the heap and the frame's drawing has pushed them out of the caches: ask for
        // the next few while this one runs.
        if (i + kPrefetchAhead < count)
            __builtin_prefetch(list[i + kPrefetchAhead]);
        Component* c = list[i];
        if (!c || !c->started || !c->enableNotified)
            continue;
        const auto start = profiled ? FrameProfile::Clock::now() : FrameProfile::Clock::time_point();
        if (phase == 0)
            c->FixedUpdate();
        else if (phase == 1)
            c->Update();
        else
            c->LateUpdate();
        if (profiled)
            FrameProfile::Call(kProfiled[phase], FrameProfile::MsSince(start), kCalls[phase], c->TypeName(),
                               c->destroyed ? nullptr : c->node());
    }
}

void Engine::RunPendingStarts()
{
    State& s = S();
    if (s.pendingStarts.empty())
        return;
    auto starts = std::move(s.pendingStarts);
    s.pendingStarts.clear();
    for (auto& ref : starts) {
        Component* c = ref.get();
        if (!c || c->destroyed)
            continue;
        c->startQueued = false;
        // One that went inactive meanwhile is queued again by its next enable.
        if (c->started || !c->enableNotified)
            continue;
        c->started = true;
        const auto start = FrameProfile::on() ? FrameProfile::Clock::now() : FrameProfile::Clock::time_point();
        c->Start();
        if (FrameProfile::on())
            FrameProfile::Call(FrameProfile::Starts, FrameProfile::MsSince(start), "Start of ", c->TypeName(),
                               c->destroyed ? nullptr : c->node());
    }
}

void Engine::RunDueCalls()
{
    State& s = S();
    // Calls made while this phase runs wait for the next frame, even with delay 0.
    const uint64_t limit = s.nextSeq;
    while (!s.calls.empty()) {
        const Call& top = s.calls.front();
        if (top.due > s.time || top.seq >= limit)
            break;
        std::pop_heap(s.calls.begin(), s.calls.end(), CallLater());
        Call call = std::move(s.calls.back());
        s.calls.pop_back();
        if (call.cancelled)
            continue;
        Component* c = call.target.get();
        if (!c || c->destroyed)
            continue;
        const auto start = FrameProfile::on() ? FrameProfile::Clock::now() : FrameProfile::Clock::time_point();
        if (call.action)
            call.action();
        else
            c->Dispatch(call.method, true);
        if (FrameProfile::on())
            FrameProfile::Call(FrameProfile::TimedCalls, FrameProfile::MsSince(start),
                               call.action ? "a timed call of " : call.method + " of ", c->TypeName(),
                               c->destroyed ? nullptr : c->node());
    }
}

void Engine::Step(float dt)
{
    State& s = S();
    s.frameHeld = false;
    if (s.savesAwaited) {
        if (!Settings().WaitForSavesFor(kSaveWaitSlice)) {
            // Nothing moves, so there is nothing new to draw; the sound goes on.
            s.frameHeld = true;
            AudioMixer::Update();
            Devices::audio().Update();
            return;
        }
        // Landed: what the last frame's end put off comes now, before this frame counts.
        s.savesAwaited = false;
        if (s.pendingLoad && s.pendingLoad->built)
            FinishLoad();
        Reclaim();
    }
    const bool profiled = FrameProfile::on();
    if (profiled)
        FrameProfile::BeginFrame();
    FrameProfile::Clock::time_point mark = profiled ? FrameProfile::Clock::now() : FrameProfile::Clock::time_point();
    auto phaseDone = [&](FrameProfile::Phase phase) {
        if (!profiled)
            return;
        FrameProfile::EndPhase(phase, FrameProfile::MsSince(mark));
        mark = FrameProfile::Clock::now();
    };
    if (dt < 0.0f)
        dt = 0.0f;
    s.unscaledDeltaTime = dt;
    s.deltaTime = dt * s.timeScale;
    s.unscaledTime += dt;
    s.time += s.deltaTime;
    ++s.frameCount;

    Input::BeginFrame();
    // A save that landed since the last frame is told, and what waited for it runs, before anything else moves.
    Settings().Update();
    RunPendingStarts();
    phaseDone(FrameProfile::Starts);

    s.fixedAccumulator += s.deltaTime;
    while (s.fixedAccumulator >= s.fixedStep) {
        s.fixedAccumulator -= s.fixedStep;
        s.inFixedStep = true;
        RunPhase(0);
        s.inFixedStep = false;
    }
    phaseDone(FrameProfile::Fixed);
    RunPhase(1);
    phaseDone(FrameProfile::Update);
    RunDueCalls();
    phaseDone(FrameProfile::TimedCalls);
    Animator::AdvanceAll(s.deltaTime);
    phaseDone(FrameProfile::Animators);
    RunPhase(2);
    phaseDone(FrameProfile::LateUpdate);
    Devices::RenderFrame();
    AudioMixer::Update();
    Devices::audio().Update();
    phaseDone(FrameProfile::Render);
    EndOfFrame();
    phaseDone(FrameProfile::EndOfFrame);
    if (profiled)
        FrameProfile::EndFrame();
}

void Engine::StepFrames(int frames, float dt)
{
    for (int i = 0; i < frames; ++i)
        Step(dt);
}

bool Engine::RunUntil(const std::function<bool()>& pred, int maxSteps, float dt)
{
    for (int i = 0; i < maxSteps; ++i) {
        if (pred())
            return true;
        Step(dt);
    }
    return pred();
}

void Engine::EndOfFrame()
{
    State& s = S();
    if (s.releaseHeldAt >= 0 && s.frameCount >= s.releaseHeldAt) {
        Resources::ReleaseHeld();
        s.releaseHeldAt = -1;
    }
    Reclaim();
    const auto start = FrameProfile::on() ? FrameProfile::Clock::now() : FrameProfile::Clock::time_point();
    AdvanceLoad();
    if (FrameProfile::on())
        FrameProfile::Call(FrameProfile::EndOfFrame, FrameProfile::MsSince(start), "the scene switch", "", nullptr);
    Reclaim();
}

// --- Timed calls ----------------------------------------------------------------------------------------------------

void Component::Invoke(std::string_view method, float delay)
{
    if (destroyed)
        return;
    if (!Dispatch(method, false)) {
        Log(std::string("Invoke: ") + std::string(TypeName()) + " has no method " + std::string(method));
        return;
    }
    State& s = S();
    s.calls.push_back(
        Call{s.time + static_cast<double>(delay), s.nextSeq++, Ref<Component>(this), std::string(method), {}});
    std::push_heap(s.calls.begin(), s.calls.end(), CallLater());
}

TimedCall Component::Invoke(std::function<void()> action, float delay)
{
    if (destroyed || !action)
        return TimedCall();
    State& s = S();
    const uint64_t seq = s.nextSeq++;
    s.calls.push_back(Call{s.time + static_cast<double>(delay), seq, Ref<Component>(this), {}, std::move(action)});
    std::push_heap(s.calls.begin(), s.calls.end(), CallLater());
    return TimedCall(seq + 1);
}

void Component::CancelInvoke(std::string_view method)
{
    for (Call& c : S().calls)
        if (c.target.unsafeTarget() == this && c.target.get() && !c.action && c.method == method)
            c.cancelled = true;
}

void Component::CancelInvoke(TimedCall call)
{
    if (!call)
        return;
    for (Call& c : S().calls)
        if (c.seq + 1 == call.id && c.target.unsafeTarget() == this && c.target.get())
            c.cancelled = true;
}

void Component::CancelInvoke()
{
    for (Call& c : S().calls)
        if (c.target.unsafeTarget() == this && c.target.get())
            c.cancelled = true;
}

bool Component::IsInvoking(std::string_view method) const
{
    for (const Call& c : S().calls)
        if (!c.cancelled && c.target.get() == this && !c.action && c.method == method)
            return true;
    return false;
}

std::vector<PendingCall> Engine::PendingCalls()
{
    std::vector<Call> sorted = S().calls;
    std::sort(sorted.begin(), sorted.end(), [](const Call& a, const Call& b) { return CallLater()(b, a); });
    std::vector<PendingCall> out;
    for (const Call& c : sorted)
        if (!c.cancelled && c.target.get())
            out.push_back(PendingCall{c.method, c.due, c.target.get()});
    return out;
}

// --- Instantiate and persistence ------------------------------------------------------------------------------------

Scene& Engine::TargetScene()
{
    State& s = S();
    return s.buildTarget ? *s.buildTarget : *s.loaded;
}

Scene& Engine::PersistentScene() { return *S().persistent; }
Scene& Engine::TemplateScene() { return *S().templates; }

Node* Engine::BuildDormant(const std::function<Node*()>& build)
{
    State& s = S();
    Scene* previous = s.buildTarget;
    s.buildTarget = s.templates.get();
    Node* root = build();
    s.buildTarget = previous;
    return root;
}

std::unique_ptr<Node> Engine::CloneNode(const Node* original, CloneScope& scope, std::vector<Component*>& components)
{
    std::unique_ptr<Node> copy(new Node(original->nodeName));
    scope.Add(original, copy.get());
    copy->selfActive = original->selfActive;
    copy->renderLayer = original->renderLayer;
    copy->localPos = original->localPos;
    copy->localRot = original->localRot;
    copy->localScl = original->localScl;
    for (const auto& c : original->componentList) {
        if (c->destroyed)
            continue;
        std::unique_ptr<Component> cc = c->CloneComponent();
        cc->host = copy.get();
        scope.Add(c.get(), cc.get());
        components.push_back(cc.get());
        copy->componentList.push_back(std::move(cc));
    }
    for (const auto& child : original->childNodes) {
        if (child->destroyed)
            continue;
        std::unique_ptr<Node> cc = CloneNode(child.get(), scope, components);
        cc->parentNode = copy.get();
        cc->indexInParent = static_cast<int>(copy->childNodes.size());
        copy->childNodes.push_back(std::move(cc));
    }
    return copy;
}

Node* Engine::InstantiateNode(const Node* original, Node* parent, const Vector3* position, const Quaternion* rotation,
                              const Vector3* localScale)
{
    if (!original)
        return nullptr;
    if (parent && parent->destroyed)
        parent = nullptr;
    std::vector<Component*> components;
    std::unique_ptr<Node> copy;
    {
        // Every Ref the component copies make is noted, and pointed at the copy when it refers into the subtree.
        CloneScope scope;
        copy = CloneNode(original, scope, components);
        scope.Finish();
    }
    Node* raw = copy.get();
    if (parent) {
        parent->AdoptChild(std::move(copy));
    } else {
        Scene& target = TargetScene();
        raw->SetOwnerRecursive(&target);
        raw->indexInParent = static_cast<int>(target.roots.size());
        target.roots.push_back(std::move(copy));
    }
    for (Component* c : components)
        OnAttached(c);
    // The pose is in place before any notification.
    if (localScale)
        raw->SetLocalScale(*localScale);
    if (rotation)
        raw->SetRotation(*rotation);
    if (position)
        raw->SetPosition(*position);
    RefreshActive(raw, parent ? parent->hierarchyActive : true);
    return raw;
}

Node* Instantiate(const Node* original, Vector3 position, Quaternion rotation, Node* parent)
{
    return Engine::InstantiateNode(original, parent, &position, &rotation, nullptr);
}

Node* Instantiate(const Node* original, Vector3 position, Quaternion rotation, Node* parent, Vector3 localScale)
{
    return Engine::InstantiateNode(original, parent, &position, &rotation, &localScale);
}

Node* Instantiate(const Node* original, Node* parent)
{
    return Engine::InstantiateNode(original, parent, nullptr, nullptr, nullptr);
}

void MarkPersistent(Node* node) { Engine::MakePersistent(node); }

void Engine::MakePersistent(Node* node)
{
    State& s = S();
    if (!node || node->destroyed)
        return;
    if (node->parentNode) {
        Log("MarkPersistent: only root nodes persist; moving " + node->nodeName + " to the root");
        node->SetParent(nullptr, true);
    }
    if (node->owner == s.persistent.get())
        return;
    ++s.searchOrder;
    std::unique_ptr<Node> self = node->DetachFromOwner();
    node->SetOwnerRecursive(s.persistent.get());
    node->indexInParent = static_cast<int>(s.persistent->roots.size());
    s.persistent->roots.push_back(std::move(self));
    RefreshActive(node, true);
}

// --- Search ---------------------------------------------------------------------------------------------------------

uint64_t Engine::SearchOrderVersion()
{
    return S().searchOrder;
}

void Engine::NoteSearchOrderChange()
{
    ++S().searchOrder;
}

bool Engine::SearchesBefore(const Component* a, const Component* b)
{
    const Node* na = a->host;
    const Node* nb = b->host;
    if (na == nb) {
        for (const auto& c : na->componentList) {
            if (c.get() == a)
                return c.get() != b;
            if (c.get() == b)
                return false;
        }
        return false;
    }
    int ra = SceneRank(na->owner);
    int rb = SceneRank(nb->owner);
    if (ra != rb)
        return ra < rb;
    // Compare the paths of sibling indexes from the roots down; an ancestor comes first.
    int pa[64];
    int pb[64];
    int da = 0;
    int db = 0;
    for (const Node* n = na; n && da < 64; n = n->parentNode)
        pa[da++] = n->indexInParent;
    for (const Node* n = nb; n && db < 64; n = n->parentNode)
        pb[db++] = n->indexInParent;
    for (int i = da - 1, j = db - 1; i >= 0 && j >= 0; --i, --j)
        if (pa[i] != pb[j])
            return pa[i] < pb[j];
    return da < db;
}

Node* FindActiveNode(std::string_view name)
{
    State& s = S();
    for (Scene* scene : {s.loaded.get(), s.persistent.get()}) {
        for (int i = 0; i < scene->rootCount(); ++i) {
            Node* found = nullptr;
            scene->root(i)->Visit([&](Node& n) {
                if (!n.activeInHierarchy())
                    return true;
                if (n.name() == name)
                    found = &n;
                return !found;
            });
            if (found)
                return found;
        }
    }
    return nullptr;
}

// --- Scenes ---------------------------------------------------------------------------------------------------------

namespace SceneManager {

void Register(std::string name, std::vector<BuildStep> steps)
{
    S().sceneDefs.push_back(SceneDef{std::move(name), std::move(steps)});
}

void Register(std::string name, BuildStep build)
{
    Register(std::move(name), std::vector<BuildStep>{std::move(build)});
}

void ClearRegistrations() { S().sceneDefs.clear(); }

namespace {
int IndexOf(std::string_view name)
{
    const auto& defs = S().sceneDefs;
    for (size_t i = 0; i < defs.size(); ++i)
        if (defs[i].name == name)
            return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AsyncOperation> Request(int index, std::string_view requested, bool async)
{
    State& s = S();
    if (index < 0 || index >= static_cast<int>(s.sceneDefs.size())) {
        Log("LoadScene: no scene " + std::string(requested) + " in the build");
        return nullptr;
    }
    s.recordedRequests.push_back(s.sceneDefs[static_cast<size_t>(index)].name);
    if (s.pendingLoad) {
        Log("LoadScene: " + s.sceneDefs[static_cast<size_t>(index)].name + " ignored, " +
            s.pendingLoad->op->sceneName() + " is already loading");
        return s.pendingLoad->op;
    }
    auto op = std::make_shared<AsyncOperation>();
    Engine::InitOperation(*op, s.sceneDefs[static_cast<size_t>(index)].name);
    if (s.stubMode)
        return op;
    PendingLoad load;
    load.index = index;
    load.op = op;
    load.async = async;
    s.pendingLoad = std::move(load);
    return op;
}
} // namespace

std::shared_ptr<AsyncOperation> LoadScene(std::string_view name) { return Request(IndexOf(name), name, false); }
std::shared_ptr<AsyncOperation> LoadScene(int buildIndex)
{
    return Request(buildIndex, "#" + std::to_string(buildIndex), false);
}
std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name) { return Request(IndexOf(name), name, true); }
std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex)
{
    return Request(buildIndex, "#" + std::to_string(buildIndex), true);
}
bool IsLoading() { return S().pendingLoad.has_value(); }

Scene* activeScene() { return S().loaded.get(); }
std::string activeSceneName() { return S().loaded->name(); }
int sceneCountInBuild() { return static_cast<int>(S().sceneDefs.size()); }
std::string SceneNameAt(int buildIndex)
{
    const auto& defs = S().sceneDefs;
    return buildIndex >= 0 && buildIndex < static_cast<int>(defs.size()) ? defs[static_cast<size_t>(buildIndex)].name
                                                                          : std::string();
}
void SetStubMode(bool stub) { S().stubMode = stub; }
const std::vector<std::string>& RecordedRequests() { return S().recordedRequests; }

} // namespace SceneManager

void Engine::InitOperation(AsyncOperation& op, const std::string& name) { op.name = name; }

void Engine::AdvanceLoad()
{
    State& s = S();
    if (!s.pendingLoad)
        return;
    PendingLoad& load = *s.pendingLoad;
    const SceneDef& def = s.sceneDefs[static_cast<size_t>(load.index)];
    if (load.built)
        return; // the saves before the switch are awaited
    if (!load.scene) {
#ifdef __GLIBC__
        // What the allocator holds free goes back before the next scene grows beside this one: a world comes back
        // from its battles holding what they freed, and the final scene built beside it would stand on top of that.
        if (TrimsBetween(s, def.name))
            malloc_trim(0);
#endif
        load.scene.reset(new Scene(def.name, load.index, Scene::Kind::Building));
    }
    // An asynchronous load builds one step per frame; a synchronous one all at once.
    do {
        if (load.stepsDone < def.steps.size()) {
            Scene* previous = s.buildTarget;
            s.buildTarget = load.scene.get();
            def.steps[load.stepsDone](*load.scene);
            s.buildTarget = previous;
            ++load.stepsDone;
        }
        load.op->progressValue =
            def.steps.empty() ? 1.0f : static_cast<float>(load.stepsDone) / static_cast<float>(def.steps.size());
    } while ((!load.async || load.scene->restAtOnce) && load.stepsDone < def.steps.size());
    if (load.stepsDone < def.steps.size())
        return;
    // A save made before the change lands first, so that a kill in the next scene finds it. The old scene does not
    // play on meanwhile: the frames follow one another as they do without a save under way, and a tap made meanwhile
    // does not go to the scene that is leaving.
    load.built = true;
    if (LandSavesBeforeNextFrame())
        FinishLoad();
}

bool Engine::LandSavesBeforeNextFrame()
{
    State& s = S();
    if (!s.holdFramesForSaves) {
        Settings().WaitForSaves();
        return true;
    }
    // Only a look: the frame that asks may have made a save already, and the held frames wait for the rest.
    if (Settings().WaitForSavesFor(std::chrono::microseconds(0)))
        return true;
    s.savesAwaited = true;
    return false;
}

void Engine::SetHoldFramesForSaves(bool hold) { S().holdFramesForSaves = hold; }
bool Engine::savesAwaited() { return S().savesAwaited; }
bool Engine::frameHeld() { return S().frameHeld; }

void Engine::FinishLoad()
{
    State& s = S();
    PendingLoad& load = *s.pendingLoad;
    std::unique_ptr<Scene> next = std::move(load.scene);
    std::shared_ptr<AsyncOperation> op = load.op;
    s.pendingLoad.reset();
    SwitchScene(std::move(next));
    op->done = true;
}

void Engine::UnloadScene(Scene& scene)
{
    // Notifications may create objects in the dying scene; keep going until it is empty.
    while (!scene.roots.empty()) {
        Node* root = scene.roots.back().get();
        Destroy(root);
    }
}

void Engine::SwitchScene(std::unique_ptr<Scene> next)
{
    State& s = S();
    [[maybe_unused]] const bool trims = TrimsBetween(s, next->name());
    // A scene kept through the one that is leaving is coming back: what it kept goes once its first frame has run.
    if (s.holdingAssets) {
        s.holdingAssets = false;
        s.releaseHeldAt = s.frameCount + 1;
    }
    if (s.loaded->keepsAssetsThrough(next->name())) {
        Resources::HoldLoaded();
        s.holdingAssets = true;
        s.releaseHeldAt = -1;
    }
    UnloadScene(*s.loaded);
    Reclaim();
#ifdef __GLIBC__
    // The old scene's memory goes back to the system before the next one grows: the allocator keeps freed pages
    // otherwise, and each scene would stand on top of the last one's peak. Not between a scene and the one it is kept
    // through: pages handed back would all be faulted in again, zeroed, in the next scene's first frame (some 2,500
    // of them on the way back from a battle).
    if (trims)
        malloc_trim(0);
#endif
    s.calls.erase(std::remove_if(s.calls.begin(), s.calls.end(), [](const Call& c) { return !c.target.get(); }),
                  s.calls.end());
    std::make_heap(s.calls.begin(), s.calls.end(), CallLater());
    next->sceneKind = Scene::Kind::Loaded;
    s.loaded = std::move(next);
    std::vector<Ref<Node>> roots;
    for (auto& r : s.loaded->roots)
        roots.emplace_back(r.get());
    for (auto& r : roots)
        if (Node* n = r.get(); n && n->parentNode == nullptr && n->owner == s.loaded.get())
            RefreshActive(n, true);
    Log("Scene loaded: " + s.loaded->name());
}

// --- Application notifications --------------------------------------------------------------------------------------

void Engine::CollectActive(std::vector<Ref<Component>>& out)
{
    State& s = S();
    for (Scene* scene : {s.loaded.get(), s.persistent.get()})
        for (const auto& r : scene->roots)
            r->Visit([&](Node& n) {
                if (!n.activeInHierarchy())
                    return true;
                for (const auto& c : n.componentList)
                    if (c->enableNotified)
                        out.emplace_back(c.get());
                return true;
            });
}

void Engine::SendPause(bool paused)
{
    std::vector<Ref<Component>> targets;
    CollectActive(targets);
    for (auto& r : targets)
        if (Component* c = r.get())
            c->OnApplicationPause(paused);
    if (afterLifecycle)
        afterLifecycle(paused ? Lifecycle::Paused : Lifecycle::Resumed);
}

void Engine::SendQuit()
{
    std::vector<Ref<Component>> targets;
    CollectActive(targets);
    for (auto& r : targets)
        if (Component* c = r.get())
            c->OnApplicationQuit();
    if (afterLifecycle)
        afterLifecycle(Lifecycle::Quit);
}

bool Engine::quitRequested() { return S().quit; }
void Engine::RequestQuit() { S().quit = true; }

void Engine::Reset()
{
    State& s = S();
    for (Scene* scene : {s.loaded.get(), s.persistent.get(), s.templates.get()})
        UnloadScene(*scene);
    s.pendingLoad.reset();
    s.savesAwaited = false;
    s.frameHeld = false;
    Reclaim();
    s.loaded.reset(new Scene("", -1, Scene::Kind::Loaded));
    s.calls.clear();
    s.pendingStarts.clear();
    s.nextSeq = 0;
    s.time = s.unscaledTime = s.fixedAccumulator = 0.0;
    s.deltaTime = s.unscaledDeltaTime = 0.0f;
    s.timeScale = 1.0f;
    s.fixedStep = 0.02f;
    s.frameCount = 0;
    s.stubMode = false;
    s.recordedRequests.clear();
    s.quit = false;
    s.buildTarget = nullptr;
    s.holdingAssets = false;
    s.releaseHeldAt = -1;
    Resources::ReleaseHeld();
    Resources::ForgetBuilt();
    AudioMixer::Reset();
    Animator::ClearEventLog();
}

} // namespace platform
