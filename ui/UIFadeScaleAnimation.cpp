/*
 * Drives a fade and a scale from one countdown, so both curves are read at the same progress until
 * CountDown returns false and the animation finishes.
 */
#include "ui/UIFadeScaleAnimation.h"

namespace ui {

void UIFadeScaleAnimation::OnStart()
{
    timer = animationTime;
    Pose(0.0f);
}

void UIFadeScaleAnimation::OnUpdate(float deltaTime)
{
    float progress = 0.0f;
    if (!CountDown(timer, animationTime, deltaTime, progress)) {
        Finish();
        return;
    }
    Pose(progress);
}

void UIFadeScaleAnimation::Pose(float progress)
{
    const float alpha = fadeCurve.Evaluate(progress);
    for (const auto& element : fadeElements)
        if (UIElement* e = element.get())
            e->SetAlphaParam(alpha);
    // A curve value of 0.5 scales all three axes to 0.5.
    if (platform::Node* n = scaleElement.get())
        n->SetLocalScale(Vector3(scaleCurve.Evaluate(progress)));
}

} // namespace ui
