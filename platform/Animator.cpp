#include "platform/Animator.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include "platform/Devices.h"
#include "platform/Engine.h"
#include "platform/EngineContext.h"
#include "platform/FrameProfile.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Renderers.h"
#include "platform/Time.h"

namespace platform {

namespace {
struct AnimatorState
{
    bool instantMode = false;
    std::vector<AnimatorEventRecord> log;
    // The enabled animators in search order, kept between frames: sorting thousands of them every frame cost more
    // than advancing them. Rebuilt when one is enabled, disabled or destroyed, or when nodes changed their order.
    std::vector<Ref<Animator>> order;
    bool orderStale = true;
    uint64_t orderVersion = 0;
    // During a pass, look-alikes at the same point of the same clip (a forest swaying in step) share one sampling.
    // An entry holds its controller, so that no other clip can take the address it is keyed by.
    struct SharedPose
    {
        uint64_t pass = 0;
        float time = 0.0f;
        std::shared_ptr<const AnimatorController> controller;
        std::vector<Vector4> values;
    };
    std::unordered_map<const AnimationClip*, SharedPose> poses;
    uint64_t pass = 0;
    bool inPass = false;
    bool anyWaits = false; // some animator was told to wait at the last render
    // The steps' times since the oldest a dormant animator still owes: step firstStep + i took steps[i].
    std::vector<float> steps;
    uint64_t firstStep = 0;
    uint64_t nextStep = 0; // the number the next pass's step takes
};

AnimatorState& A()
{
    static ContextSlot<AnimatorState> state;
    return *state;
}
} // namespace

// --- Tracks ---------------------------------------------------------------------------------------------------------

Vector4 AnimationTrack::Sample(float time) const
{
    const size_t n = std::min(times.size(), values.size());
    if (n == 0)
        return Vector4(0.0f);
    if (!(time > times[0]))
        return values[0];
    if (time >= times[n - 1])
        return values[n - 1];
    // The last key at or before time; the one after it exists, as time is before the last key.
    const auto end = times.begin() + static_cast<std::ptrdiff_t>(n);
    const size_t k = static_cast<size_t>(std::upper_bound(times.begin(), end, time) - times.begin()) - 1;
    if (interpolation == Interpolation::Step)
        return values[k];
    const float span = times[k + 1] - times[k];
    const float t = span > 0.0f ? (time - times[k]) / span : 1.0f;
    const Vector4& a = values[k];
    const Vector4& b = values[k + 1];
    if (property == AnimatedProperty::LocalRotation) {
        const Quaternion q = maths::Slerp(Quat(a.x, a.y, a.z, a.w), Quat(b.x, b.y, b.z, b.w), t);
        return Vector4(q.x, q.y, q.z, q.w);
    }
    return a + (b - a) * t;
}

Node* AnimationTrack::Target(Node& root) const
{
    Node* n = &root;
    std::string_view rest = path;
    while (n && !rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (!name.empty())
            n = n->FindChild(name);
    }
    return n;
}

void AnimationTrack::Apply(Node& target, Vector4 v) const
{
    switch (property) {
    case AnimatedProperty::LocalPosition: target.SetLocalPosition(Vector3(v)); break;
    case AnimatedProperty::LocalRotation: target.SetLocalRotation(Quat(v.x, v.y, v.z, v.w)); break;
    case AnimatedProperty::LocalScale: target.SetLocalScale(Vector3(v)); break;
    case AnimatedProperty::Color:
        // The renderer's own instance, so the shared material of its look-alikes keeps its colour.
        if (auto* renderer = target.GetComponent<Renderer>())
            renderer->material()->SetColor(Color{v.x, v.y, v.z, v.w});
        break;
    case AnimatedProperty::SpriteFrame:
        if (auto* sprite = target.GetComponent<SpriteFrameTarget>())
            sprite->SetFrame(static_cast<int32_t>(std::floor(v.x)));
        break;
    }
}

float AnimationClip::ClipTime(float time) const
{
    if (loop && length > 0.0f) {
        time = std::fmod(time, length);
        if (time < 0.0f)
            time += length;
        return time;
    }
    return std::clamp(time, 0.0f, std::max(length, 0.0f));
}

void AnimationClip::SampleValues(float clipTime, std::vector<Vector4>& values) const
{
    values.resize(tracks.size());
    for (size_t i = 0; i < tracks.size(); ++i)
        values[i] = tracks[i].Sample(clipTime);
}

void AnimationClip::ApplyValues(Node& root, const std::vector<Vector4>& values, std::vector<Ref<Node>>* targets) const
{
    if (targets && targets->size() != tracks.size()) {
        targets->clear();
        for (const AnimationTrack& track : tracks)
            targets->emplace_back(track.Target(root));
    }
    for (size_t i = 0; i < tracks.size() && i < values.size(); ++i) {
        const AnimationTrack& track = tracks[i];
        if (track.times.empty() || track.values.empty())
            continue;
        if (Node* target = targets ? (*targets)[i].get() : track.Target(root))
            track.Apply(*target, values[i]);
    }
}

void AnimationClip::SampleTracks(Node& root, float time, std::vector<Ref<Node>>* targets) const
{
    std::vector<Vector4> values;
    SampleValues(ClipTime(time), values);
    ApplyValues(root, values, targets);
}

// --- Controllers and animators --------------------------------------------------------------------------------------

const AnimationClip* AnimatorController::Find(const std::string& clip) const
{
    for (const auto& c : clips)
        if (c.name == clip)
            return &c;
    return nullptr;
}

std::vector<std::string>
AnimatorController::MissingEvents(const std::map<std::string, std::vector<std::string>>& required) const
{
    std::vector<std::string> missing;
    for (const auto& [clipName, methods] : required) {
        const AnimationClip* clip = Find(clipName);
        for (const auto& m : methods) {
            bool has = clip && std::any_of(clip->events.begin(), clip->events.end(),
                                           [&](const AnimationEvent& e) { return e.method == m; });
            if (!has)
                missing.push_back(name + "/" + clipName + "/" + m);
        }
    }
    return missing;
}

void Animator::SetInstantMode(bool instant) { A().instantMode = instant; }
const std::vector<AnimatorEventRecord>& Animator::EventLog() { return A().log; }
void Animator::ClearEventLog() { A().log.clear(); }

void Animator::SetBool(const std::string& n, bool v)
{
    Wake();
    bools[n] = v;
}
bool Animator::GetBool(const std::string& n) const
{
    auto it = bools.find(n);
    return it != bools.end() && it->second;
}
void Animator::SetFloat(const std::string& n, float v)
{
    Wake();
    floats[n] = v;
}
float Animator::GetFloat(const std::string& n) const
{
    auto it = floats.find(n);
    return it == floats.end() ? 0.0f : it->second;
}
void Animator::SetTrigger(const std::string& n)
{
    Wake();
    if (std::find(triggers.begin(), triggers.end(), n) == triggers.end())
        triggers.push_back(n);
}
void Animator::ResetTrigger(const std::string& n)
{
    Wake();
    std::erase(triggers, n);
}

float Animator::clipTime() const
{
    if (!sleep.dormant)
        return clipTimeValue;
    float t = clipTimeValue;
    const AnimatorState& s = A();
    for (uint64_t k = sleep.owedFrom; k < sleep.owedTo; ++k)
        t = Stepped(t, s.steps[static_cast<size_t>(k - s.firstStep)]);
    return t;
}

float Animator::Stepped(float from, float dt) const
{
    // A looping clip's step as Advance takes it, to the float.
    float to = from + dt * sleep.rate;
    while (to >= sleep.clip->length)
        to -= sleep.clip->length;
    return to;
}

bool Animator::MaySleep()
{
    // Only a looping clip without events, entered and stepped at least once, that the next step would keep playing:
    // nothing it does until it is seen or told otherwise can reach play.
    if (!waits || !controller || !entered || atStart || !triggers.empty() || A().instantMode)
        return false;
    const AnimationClip* clip = controller->Find(clipName);
    if (!clip || !clip->loop || clip->length <= 0.0f || !clip->events.empty())
        return false;
    if (!clip->whileBool.empty() && !GetBool(clip->whileBool))
        return false;
    if (clip->name == controller->defaultClip && RestingClip() != clip)
        return false;
    sleep.clip = clip;
    sleep.controller = controller;
    sleep.speed = speed;
    sleep.rate = speed * (floats.count("Speed") ? floats.at("Speed") : 1.0f);
    return true;
}

bool Animator::StillDormant() const
{
    return waits && controller == sleep.controller && speed == sleep.speed && triggers.empty() &&
           sleep.owedTo - sleep.owedFrom < kMostOwedSteps;
}

void Animator::Wake()
{
    if (!sleep.dormant)
        return;
    // The steps it slept through, as it would have taken them, ending on the same time; the pose of the last kept.
    clipTimeValue = clipTime();
    sleep.dormant = false;
    if (controller == sleep.controller && controller->Find(clipName) == sleep.clip)
        Pose(*sleep.clip, clipTimeValue);
    sleep.controller.reset();
    sleep.clip = nullptr;
}

void Animator::OnDisable()
{
    // Left as it stands, its models show the pose its last step gave them.
    Wake();
    CatchUp();
    waits = false;
    A().orderStale = true;
}

void Animator::OnDestroy()
{
    A().orderStale = true;
}

void Animator::OnEnable()
{
    A().orderStale = true;
    if (!entered && controller)
        Enter(controller->Find(controller->defaultClip));
}

void Animator::Play(const std::string& clip)
{
    Wake();
    if (controller)
        Enter(controller->Find(clip));
}

void Animator::Enter(const AnimationClip* clip)
{
    entered = true;
    clipName = clip ? clip->name : std::string();
    clipTimeValue = 0.0f;
    atStart = true;
    ++entries;
}

const AnimationClip* Animator::RestingClip() const
{
    for (const auto& c : controller->clips)
        if (!c.whileBool.empty() && GetBool(c.whileBool))
            return &c;
    return controller->Find(controller->defaultClip);
}

void Animator::Emit(const std::string& clip, const std::string& method)
{
    A().log.push_back(AnimatorEventRecord{node()->name(), clip, method});
    std::vector<Ref<Component>> targets;
    for (int i = 0; i < node()->componentCount(); ++i)
        targets.emplace_back(node()->component(i));
    bool handled = false;
    for (auto& r : targets) {
        Component* c = r.get();
        if (c && c->Dispatch(method, false)) {
            handled = true;
            c->Dispatch(method, true);
        }
    }
    if (!handled)
        LogOnce("Animator: no component of " + node()->name() + " has the event method " + method);
}

bool Animator::Fire(const AnimationClip& clip, float from, float to, bool includeFrom)
{
    // Events in time order; equal times keep their authored order.
    std::vector<const AnimationEvent*> due;
    for (const auto& e : clip.events)
        if ((includeFrom ? e.time >= from : e.time > from) && e.time <= to)
            due.push_back(&e);
    std::stable_sort(due.begin(), due.end(), [](const auto* a, const auto* b) { return a->time < b->time; });
    const uint64_t entry = entries;
    const std::string name = clip.name;
    Ref<Animator> self(this);
    for (const AnimationEvent* e : due) {
        std::string method = e->method; // the handler may replace the controller
        Emit(name, method);
        if (!self || entries != entry)
            return false; // destroyed, or a handler moved it to another clip
    }
    return true;
}

void Animator::Advance(float dt)
{
    if (!controller)
        return;
    // An event handler may replace the controller; the clip played in this step must outlive it.
    const std::shared_ptr<const AnimatorController> playing = controller;
    if (!entered)
        Enter(controller->Find(controller->defaultClip));
    // One trigger per step: the first one set that enters a clip.
    for (size_t i = 0; i < triggers.size(); ++i) {
        const AnimationClip* target = nullptr;
        for (const auto& c : controller->clips)
            if (c.trigger == triggers[i])
                target = &c;
        if (target) {
            triggers.erase(triggers.begin() + static_cast<std::ptrdiff_t>(i));
            Enter(target);
            break;
        }
    }
    const AnimationClip* clip = controller->Find(clipName);
    if (clip && !clip->whileBool.empty() && !GetBool(clip->whileBool)) {
        Enter(RestingClip());
        clip = controller->Find(clipName);
    } else if (clip && clip->name == controller->defaultClip) {
        const AnimationClip* rest = RestingClip();
        if (rest && rest != clip) {
            Enter(rest);
            clip = rest;
        }
    }
    if (!clip)
        return;

    float rate = speed * (floats.count("Speed") ? floats.at("Speed") : 1.0f);
    bool includeFrom = atStart;
    atStart = false;
    float from = clipTimeValue;
    const uint64_t entry = entries;
    if (!clip->loop && (A().instantMode && clip->name != controller->defaultClip)) {
        if (Fire(*clip, from, clip->length, includeFrom) && entries == entry) {
            Pose(*clip, clip->length);
            Finish(*clip);
        }
        return;
    }
    float to = from + dt * rate;
    if (clip->loop) {
        if (clip->length <= 0.0f)
            return;
        while (to >= clip->length) {
            if (!Fire(*clip, from, clip->length, includeFrom))
                return;
            to -= clip->length;
            from = 0.0f;
            includeFrom = false; // an event at 0 was fired as the loop's end
        }
        if (Fire(*clip, from, to, includeFrom)) {
            clipTimeValue = to;
            Pose(*clip, to);
        }
        return;
    }
    if (to >= clip->length) {
        if (Fire(*clip, from, clip->length, includeFrom) && entries == entry) {
            Pose(*clip, clip->length);
            Finish(*clip);
        }
        return;
    }
    if (Fire(*clip, from, to, includeFrom)) {
        clipTimeValue = to;
        Pose(*clip, to);
    }
}

void Animator::Pose(const AnimationClip& clip, float time)
{
    if (waits) {
        if (!pending.empty() && pending.back().clip == &clip && pending.back().controller == controller) {
            pending.back().time = time;
            return;
        }
        std::erase_if(pending, [&](const PendingPose& p) { return p.clip == &clip; });
        pending.push_back(PendingPose{&clip, time, controller});
        return;
    }
    CatchUp();
    Write(clip, time, controller);
}

void Animator::CatchUp()
{
    if (pending.empty())
        return;
    std::vector<PendingPose> due = std::move(pending);
    pending.clear();
    for (const PendingPose& p : due)
        Write(*p.clip, p.time, p.controller);
}

void Animator::Write(const AnimationClip& clip, float time, const std::shared_ptr<const AnimatorController>& owner)
{
    if (targets.clip != &clip || targets.controller != owner) {
        targets.nodes.clear();
        targets.clip = &clip;
        targets.controller = owner;
    }
    AnimatorState& s = A();
    if (!s.inPass) {
        clip.SampleTracks(*node(), time, &targets.nodes);
        return;
    }
    const float at = clip.ClipTime(time);
    AnimatorState::SharedPose& shared = s.poses[&clip];
    if (shared.pass != s.pass || shared.time != at || shared.controller != owner) {
        shared.pass = s.pass;
        shared.time = at;
        shared.controller = owner;
        clip.SampleValues(at, shared.values);
    }
    clip.ApplyValues(*node(), shared.values, &targets.nodes);
}

void Animator::Finish(const AnimationClip& clip)
{
    if (clip.hold)
        clipTimeValue = clip.length; // later steps find nothing left to raise and write the same last pose
    else
        Enter(RestingClip());
}

void Animator::AdvanceAll(float dt)
{
    AnimatorState& s = A();
    if (s.orderStale || s.orderVersion != Engine::SearchOrderVersion()) {
        s.order.clear();
        for (Animator* a : FindAll<Animator>())
            if (a->isActiveAndEnabled())
                s.order.emplace_back(a);
        s.orderStale = false;
        s.orderVersion = Engine::SearchOrderVersion();
    }
    // The pass goes over the animators enabled when it began: handlers that enable, disable or destroy animators
    // only mark the list stale, and it is rebuilt at the next pass.
    ++s.pass;
    s.inPass = true;
    const bool profiled = FrameProfile::on();
    // This step's time, for the dormant ones to take later; those owed no more are forgotten.
    uint64_t oldestOwed = s.nextStep;
    for (const Ref<Animator>& ref : s.order)
        if (const Animator* a = ref.get(); a && a->sleep.dormant)
            oldestOwed = std::min(oldestOwed, a->sleep.owedFrom);
    if (oldestOwed > s.firstStep) {
        const uint64_t drop = std::min<uint64_t>(oldestOwed - s.firstStep, s.steps.size());
        s.steps.erase(s.steps.begin(), s.steps.begin() + static_cast<std::ptrdiff_t>(drop));
        s.firstStep += drop;
    }
    if (s.steps.empty())
        s.firstStep = s.nextStep;
    s.steps.push_back(dt);
    const uint64_t step = s.nextStep++;
    for (size_t i = 0; i < s.order.size(); ++i) {
        Animator* a = s.order[i].get();
        if (!a || !a->isActiveAndEnabled())
            continue;
        const auto start = profiled ? FrameProfile::Clock::now() : FrameProfile::Clock::time_point();
        // Asleep off screen: it owes the step and takes it when seen or touched. Woken otherwise, it first takes the
        // steps it owes, then this one as ever.
        if (a->sleep.dormant && a->StillDormant()) {
            a->sleep.owedTo = step + 1;
            continue;
        }
        a->Wake();
        a->Advance(dt);
        if (s.order[i].get() && a->isActiveAndEnabled() && a->MaySleep()) {
            a->sleep.dormant = true;
            a->sleep.owedFrom = a->sleep.owedTo = step + 1;
        }
        if (profiled)
            FrameProfile::Call(FrameProfile::Animators, FrameProfile::MsSince(start), "the clip and events of ",
                               "Animator", s.order[i].get() ? a->node() : nullptr);
    }
    s.inPass = false;
}

struct Animator::CameraView
{
    Frustum frustum;
    uint32_t mask = 0;
};

namespace {

constexpr int kReachRefreshFrames = 60;

} // namespace

void Animator::MeasureReach()
{
    reachKnown = true;
    reachEmpty = true;
    reachFrame = Time::frameCount();
    reachLayers = 0;
    Node* root = node();
    Bounds world;
    for (Renderer* r : root->GetComponentsInChildren<Renderer>()) {
        if (!r->isActiveAndEnabled())
            continue;
        const Bounds b = r->bounds();
        if (reachEmpty)
            world = b;
        else
            world.Encapsulate(b);
        reachEmpty = false;
        reachLayers |= 1u << static_cast<uint32_t>(std::clamp(r->node()->layer(), 0, Renderer::kLayers - 1));
    }
    if (reachEmpty)
        return;
    // Held in the node's own space, so that the models may walk and turn with it; grown to a cube round its
    // centre half as wide again as its diagonal, which any swing of a part stays within.
    const Bounds local = world.Transformed(root->worldToLocalMatrix());
    reach = Bounds{local.center, Vector3(1.5f * glm::length(local.extents))};
}

bool Animator::Seen(const std::vector<CameraView>& views)
{
    if (!reachKnown || Time::frameCount() - reachFrame >= kReachRefreshFrames)
        MeasureReach();
    if (reachEmpty)
        return true;
    const Bounds world = reach.Transformed(node()->localToWorldMatrix());
    for (const CameraView& view : views)
        if ((view.mask & reachLayers) && view.frustum.Overlaps(world))
            return true;
    return false;
}

void Animator::PoseSeen(const std::vector<Camera*>& cameras)
{
    AnimatorState& s = A();
    const bool culls = Devices::renderer().drawsOnlySeen();
    if (!culls && !s.anyWaits)
        return;
    std::vector<CameraView> views;
    if (culls) {
        for (Camera* camera : cameras) {
            views.push_back(
                CameraView{Frustum::Of(camera->projectionMatrix() * camera->viewMatrix()), camera->cullingMask});
        }
    }
    s.anyWaits = false;
    for (const Ref<Animator>& ref : s.order) {
        Animator* a = ref.get();
        if (!a || !a->isActiveAndEnabled())
            continue;
        const bool seen = !culls || !a->controller || a->Seen(views);
        if (seen) {
            a->Wake();
            a->CatchUp();
        }
        a->waits = !seen;
        s.anyWaits = s.anyWaits || !seen;
    }
}

} // namespace platform
