#pragma once

// The small ring over a map or battle element that fills while the player holds a long tap on it. Each Show keeps it
// up; it hides itself autoHideDelay seconds of game time after the last one.

#include "foundation/AObject.h"
#include "platform/Maths.h"
#include "ui/ProgressBar.h"
#include "ui/UIAnimation.h"

namespace interfaces {

class InfoIndicator : public foundation::AObject
{
    PLATFORM_COMPONENT(InfoIndicator)
public:
    // A ring: a linear bar never reports itself visible, so it would never hide.
    platform::Ref<ui::ProgressBar> progressBar;
    float autoHideDelay = 0.5f;
    platform::Ref<ui::UIAnimation> appearAnimation;
    platform::Ref<ui::UIAnimation> disappearAnimation;

    // Moves the indicator and restarts the countdown; the appear animation plays only when the bar was hidden.
    void Show(platform::Vector3 point, float progress);
    void SetProgress(float progress);
    void Hide();
    // A copy under the same name as this indicator.
    InfoIndicator* Instantiate(platform::Vector3 position, platform::Quaternion rotation) const;

    float timer() const { return timerValue; }

protected:
    // After every per-frame update, on scaled time: a paused game keeps the indicator up.
    void LateUpdate() override;

private:
    float timerValue = 0.0f;
};

} // namespace interfaces
