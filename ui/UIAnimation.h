#pragma once

// The base of interface animations: started with an optional one-shot callback, advanced every frame by the
// unscaled frame time (so it runs on while the game is paused), and ended by its kind's own timing through Finish.
//
// Finish runs, in order: playing false, OnFinished, the stored callback (moved out and cleared before it runs, so a
// callback that plays the animation again keeps the callback of that Play), then onFinished. Abort stops it without
// a callback or event; the nodes keep the last pose.

#include <functional>

#include "platform/Component.h"
#include "platform/Event.h"

namespace ui {

class UIAnimation : public platform::Component
{
    PLATFORM_COMPONENT(UIAnimation)
public:
    platform::Event<UIAnimation*> onFinished;

    bool isPlaying() const { return playing; }
    // Replaces any stored callback (an empty one included) and starts over, also when already playing.
    void Play(std::function<void()> finishCallback = {});
    void Abort() { playing = false; }
    void Finish();

protected:
    virtual void OnStart() {}
    virtual void OnUpdate(float deltaTime) {}
    virtual void OnFinished() {}

    void Update() override;

    // The countdown every kind shares (each layer of a mixed animation runs its own). With nothing left on the timer
    // it returns false and touches nothing. Otherwise the timer drops by deltaTime and progress becomes
    // 1 - timer / animationTime from the reduced timer, so the frame that crosses zero poses past 1 and the kind
    // finishes on the frame after.
    static bool CountDown(float& timer, float animationTime, float deltaTime, float& progress);

private:
    bool playing = false;
    // A clone starts without it: the callback belongs to whoever played the original.
    platform::NotCloned<std::function<void()>> finishCallback;
};

} // namespace ui
