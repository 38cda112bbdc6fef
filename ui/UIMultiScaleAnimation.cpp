/*
 * Start loads the countdown and sets the pose at progress 0; each update turns the time left into
 * progress and poses the nodes, until CountDown returns false.
 */
#include "ui/UIMultiScaleAnimation.h"

namespace ui {

void UIMultiScaleAnimation::OnStart()
{
    timer = animationTime;
    Pose(0.0f);
}

void UIMultiScaleAnimation::OnUpdate(float deltaTime)
{
    float progress = 0.0f;
    if (!CountDown(timer, animationTime, deltaTime, progress)) {
        Finish();
        return;
    }
    Pose(progress);
}

void UIMultiScaleAnimation::Pose(float progress)
{
    const Vector3 scale(scaleCurve.Evaluate(progress));
    for (const auto& element : elements)
        if (platform::Node* n = element.get())
            n->SetLocalScale(scale);
}

} // namespace ui
