#pragma once

// Scales several nodes together along one curve.

#include <vector>

#include "platform/Curve.h"
#include "ui/UIAnimation.h"
#include "ui/UIElement.h"

namespace ui {

class UIMultiScaleAnimation : public UIAnimation
{
    PLATFORM_COMPONENT(UIMultiScaleAnimation)
public:
    std::vector<platform::Ref<platform::Node>> elements;
    // The uniform scale over progress 0..1.
    platform::AnimationCurve scaleCurve;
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
