#pragma once

// Scales one node along a curve and, with movingEffect, slides it from startPoint to endPoint (local positions).
// The start pose sets only the scale: a moving node stays where it is until the first update puts it on the line.

#include "platform/Curve.h"
#include "ui/UIAnimation.h"
#include "ui/UIElement.h"

namespace ui {

class UIScaleAnimation : public UIAnimation
{
    PLATFORM_COMPONENT(UIScaleAnimation)
public:
    platform::Ref<platform::Node> element;
    // The uniform scale over progress 0..1.
    platform::AnimationCurve scaleCurve;
    // Seconds; 0 or less gives the start pose and finishes on the first update.
    float animationTime = 0.0f;
    bool movingEffect = false;
    Vector3 startPoint{0.0f};
    Vector3 endPoint{0.0f};

protected:
    void OnStart() override;
    void OnUpdate(float deltaTime) override;

private:
    // Seconds left.
    float timer = 0.0f;
};

} // namespace ui
