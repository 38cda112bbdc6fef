/*
 * Runs a countdown from animationTime and poses the node by its progress; without a node it still
 * runs its time and finishes.
 */
#include "ui/UIScaleAnimation.h"

namespace ui {

void UIScaleAnimation::OnStart()
{
    timer = animationTime;
    if (platform::Node* n = element.get())
        n->SetLocalScale(Vector3(scaleCurve.Evaluate(0.0f)));
}

void UIScaleAnimation::OnUpdate(float deltaTime)
{
    float progress = 0.0f;
    if (!CountDown(timer, animationTime, deltaTime, progress)) {
        Finish();
        return;
    }
    platform::Node* n = element.get();
    if (!n)
        return;
    n->SetLocalScale(Vector3(scaleCurve.Evaluate(progress)));
    // The position moves evenly along the line; the curve shapes the scale alone.
    if (movingEffect)
        n->SetLocalPosition(platform::maths::Lerp(startPoint, endPoint, progress));
}

} // namespace ui
