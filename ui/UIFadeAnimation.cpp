/*
 * Plays a fade by counting a timer down from animationTime: the start poses at progress 0, and
 * each update poses at the progress CountDown reports or finishes.
 */
#include "ui/UIFadeAnimation.h"

namespace ui {

void UIFadeAnimation::OnStart()
{
    timer = animationTime;
    Pose(0.0f);
}

void UIFadeAnimation::OnUpdate(float deltaTime)
{
    float progress = 0.0f;
    if (!CountDown(timer, animationTime, deltaTime, progress)) {
        Finish();
        return;
    }
    Pose(progress);
}

void UIFadeAnimation::Pose(float progress)
{
    const float alpha = fadeCurve.Evaluate(progress);
    for (const auto& element : elements)
        if (UIElement* e = element.get())
            e->SetAlphaParam(alpha);
}

} // namespace ui
