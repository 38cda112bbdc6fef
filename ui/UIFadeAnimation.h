#pragma once

// Fades a list of elements together along one curve: each pose hands fadeCurve(progress) to every element's fade
// hook, in list order.

#include <vector>

#include "platform/Curve.h"
#include "ui/UIAnimation.h"
#include "ui/UIElement.h"

namespace ui {

class UIFadeAnimation : public UIAnimation
{
    PLATFORM_COMPONENT(UIFadeAnimation)
public:
    std::vector<platform::Ref<UIElement>> elements;
    // The fade factor over progress 0..1.
    platform::AnimationCurve fadeCurve;
    // Seconds; 0 or less gives the start pose and finishes on the first update.
    float animationTime = 0.0f;

protected:
    void OnStart() override;
    void OnUpdate(float deltaTime) override;

private:
    void Pose(float progress);

    // Seconds left.
    float timer = 0.0f;
};

} // namespace ui
