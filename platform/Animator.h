#pragma once

// Animation state by clip tables with named events. The animators advance on scaled time after the timed calls of a
// frame. A trigger enters its clip from any state, even while another clip plays; a non-looping clip returns to the
// default clip at its end. Events call the method of that name on the components of the animator's node.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace platform {

struct AnimationEvent
{
    float time = 0.0f;
    std::string method;
};

struct AnimationClip
{
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::vector<AnimationEvent> events;
    std::string trigger;   // entered when this trigger is set
    std::string whileBool; // entered while this bool is true, left when it turns false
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
    float clipTime() const { return clipTimeValue; }
    void Play(const std::string& clip);

    // Tests: a triggered clip completes at the next step, raising its events in order.
    static void SetInstantMode(bool instant);
    static const std::vector<AnimatorEventRecord>& EventLog();
    static void ClearEventLog();
    // The engine steps every animator once per frame.
    static void AdvanceAll(float dt);

protected:
    void OnEnable() override;

private:
    void Advance(float dt);
    void Enter(const AnimationClip* clip);
    const AnimationClip* RestingClip() const;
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
};

} // namespace platform
