#pragma once

// Fades a list of elements and scales one node, each along its own curve over the same progress. A pose fades
// first, then scales.

#include <vector>

#include "platform/Curve.h"
#include "ui/UIAnimation.h"
#include "ui/UIElement.h"

namespace ui {

class UIFadeScaleAnimation : public UIAnimation
{
    PLATFORM_COMPONENT(UIFadeScaleAnimation)
public:
    platform::Ref<platform::Node> scaleElement;
    // The uniform scale over progress 0..1.
    platform::AnimationCurve scaleCurve;
    std::vector<platform::Ref<UIElement>> fadeElements;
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
