#pragma once

// Animation state by clip tables with named events and keyframe tracks. The animators advance on scaled time after
// the timed calls of a frame. A trigger enters its clip from any state, even while another clip plays; a non-looping
// clip returns to the default clip at its end, unless it holds. Events call the method of that name on the components
// of the animator's node. In each step the clip's events up to the new time fire first, then its tracks write the
// pose at that time (at the clip's end when the step reaches it, so a finished clip leaves its last pose).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Maths.h"

namespace platform {

class Camera;

struct AnimationEvent
{
    float time = 0.0f;
    std::string method;
};

// What a sprite-frame track writes to: a component that shows one frame of a flip-book.
class SpriteFrameTarget
{
public:
    virtual ~SpriteFrameTarget() = default;
    virtual void SetFrame(int32_t frame) = 0;
};

// The property of its target node that a track writes.
enum class AnimatedProperty
{
    LocalPosition, // x, y, z
    LocalRotation, // a quaternion as x, y, z, w
    LocalScale,    // x, y, z
    Color,         // r, g, b, a: the colour of the first renderer's own material instance
    SpriteFrame,   // x rounded down: the frame of the first SpriteFrameTarget component
};

enum class Interpolation
{
    Linear, // rotations spherically, by the shorter arc
    Step,   // a key's value holds until the next key
};

// One property of one node over time: ascending key times in seconds from the clip's start, and one value per key
// (as a glTF sampler keeps its input and output).
struct AnimationTrack
{
    // Child names from the animated node down, joined by '/'; empty for the animated node itself.
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<float> times;
    std::vector<Vector4> values;

    // Held at the first key before it and at the last key after it; zero for a track without keys.
    Vector4 Sample(float time) const;
    // The target under root, or nullptr when the path names no node.
    Node* Target(Node& root) const;
    void Apply(Node& target, Vector4 value) const;
};

struct AnimationClip
{
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::vector<AnimationEvent> events;
    std::string trigger;   // entered when this trigger is set
    std::string whileBool; // entered while this bool is true, left when it turns false
    std::vector<AnimationTrack> tracks;
    // A non-looping clip that stays on its last pose at its end (a death) rather than returning to rest; a trigger
    // still takes it elsewhere.
    bool hold = false;

    // Writes every track's value at time into the subtree of root: a looping clip wraps time by its length, a
    // non-looping one holds at its ends. targets, when given, keeps the nodes the tracks found, so that a clip
    // played frame after frame looks its nodes up by name only once; pass it empty for a new root or clip.
    void SampleTracks(Node& root, float time, std::vector<Ref<Node>>* targets = nullptr) const;
    // The two halves of SampleTracks: the wrapped or held time, every track's value at it (a track without keys gets
    // none, and writes nothing), and those values written into root's subtree.
    float ClipTime(float time) const;
    void SampleValues(float clipTime, std::vector<Vector4>& values) const;
    void ApplyValues(Node& root, const std::vector<Vector4>& values, std::vector<Ref<Node>>* targets = nullptr) const;
};

// The clips of one model; shared by all its animators.
struct AnimatorController
{
    std::string name;
    std::string defaultClip;
    std::vector<AnimationClip> clips;
    const AnimationClip* Find(const std::string& clip) const;
    // Names of the clips that lack one of the required events (the caller logs them).
    std::vector<std::string> MissingEvents(const std::map<std::string, std::vector<std::string>>& required) const;
};

struct AnimatorEventRecord
{
    std::string node;
    std::string clip;
    std::string method;
};

class Animator final : public Component
{
    PLATFORM_COMPONENT(Animator)
public:
    std::shared_ptr<const AnimatorController> controller;

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    // The playback rate also multiplies by the float "Speed" when set.
    float speed = 1.0f;

    const std::string& currentClip() const { return clipName; }
    float clipTime() const;
    void Play(const std::string& clip);

    // Tests: a triggered clip completes at the next step, raising its events in order.
    static void SetInstantMode(bool instant);
    static const std::vector<AnimatorEventRecord>& EventLog();
    static void ClearEventLog();
    // The engine steps every animator once per frame.
    static void AdvanceAll(float dt);
    // Before the cameras (those that draw the frame) draw. On a device that draws only what its cameras see, an
    // animator whose models no camera saw in the last frame keeps its time, its clips and its events but leaves its
    // pose unwritten; here each such animator that a camera sees now gets its pose, as its last steps would have left
    // it, and the ones no camera sees are told to wait in the next step. Headless every animator poses at every step.
    // One that waits playing a looping clip without events, which nothing it does can reach play, sleeps instead of
    // stepping: it keeps the steps' times it owes and takes them all, to the float as it would have taken them one a
    // frame, once it is seen, told anything or disabled, or after kMostOwedSteps of them (asked its clip's time, it
    // answers what they would have made it).
    static void PoseSeen(const std::vector<Camera*>& cameras);
    static constexpr uint64_t kMostOwedSteps = 600;
    // Whether the last step left this animator's pose unwritten.
    bool poseWaiting() const { return !pending.empty(); }
    // Whether it sleeps out of view, owing its steps (tests).
    bool asleep() const { return sleep.dormant; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Advance(float dt);
    void Enter(const AnimationClip* clip);
    // At the end of a non-looping clip.
    void Finish(const AnimationClip& clip);
    // Writes the clip's tracks at time, through the targets found for it; or, while the animator waits, keeps it
    // for later.
    void Pose(const AnimationClip& clip, float time);
    void Write(const AnimationClip& clip, float time, const std::shared_ptr<const AnimatorController>& owner);
    // Writes the poses kept while it waited, each clip's last, in the order they were taken.
    void CatchUp();
    struct CameraView;
    // Whether one of the cameras may see the models under this animator.
    bool Seen(const std::vector<CameraView>& views);
    void MeasureReach();
    const AnimationClip* RestingClip() const;
    // Asleep off screen (see PoseSeen).
    bool MaySleep();
    bool StillDormant() const;
    void Wake();
    float Stepped(float from, float dt) const;
    // False when a handler destroyed the animator or moved it to another clip.
    bool Fire(const AnimationClip& clip, float from, float to, bool includeFrom);
    void Emit(const std::string& clip, const std::string& method);

    std::map<std::string, bool> bools;
    std::map<std::string, float> floats;
    std::vector<std::string> triggers;
    std::string clipName;
    float clipTimeValue = 0.0f;
    bool entered = false;
    bool atStart = true;
    uint64_t entries = 0;
    // The nodes the playing clip's tracks write; a copy starts empty and finds its own.
    struct TrackTargets
    {
        std::vector<Ref<Node>> nodes;
        const AnimationClip* clip = nullptr;
        std::shared_ptr<const AnimatorController> controller; // kept, so no other clip can take this one's address
        TrackTargets() = default;
        TrackTargets(const TrackTargets&) {}
        TrackTargets& operator=(const TrackTargets&) { return *this; }
    };
    TrackTargets targets;
    // The poses not yet written, one per clip (a clip writes only its own tracks, so each clip's last pose counts).
    struct PendingPose
    {
        const AnimationClip* clip = nullptr;
        float time = 0.0f;
        std::shared_ptr<const AnimatorController> controller;
    };
    std::vector<PendingPose> pending;
    bool waits = false;
    // A copy starts awake: the steps it would owe are the original's.
    struct Sleep
    {
        bool dormant = false;
        uint64_t owedFrom = 0; // the steps it owes, [owedFrom, owedTo)
        uint64_t owedTo = 0;
        const AnimationClip* clip = nullptr;
        std::shared_ptr<const AnimatorController> controller; // held, so that the clip outlives a replaced one
        float speed = 1.0f;
        float rate = 1.0f;
        Sleep() = default;
        Sleep(const Sleep&) {}
        Sleep& operator=(const Sleep&) { return *this; }
    };
    Sleep sleep;
    // Where the models under the animator may stand, in its node's space: their bounds when last measured, grown so
    // that any pose within them stays inside; empty when no renderer stands under it, and then it never waits.
    Bounds reach;
    bool reachKnown = false;
    bool reachEmpty = true;
    int reachFrame = 0;
    uint32_t reachLayers = 0;
};

} // namespace platform
