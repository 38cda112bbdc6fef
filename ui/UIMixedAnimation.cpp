/*
 * Runs any number of scale and move layers side by side, each with its own timer and elements.
 * OnStart puts every layer in its first pose, and OnUpdate advances them until none is still
 * running.
 */
#include "ui/UIMixedAnimation.h"

namespace ui {

void UIMixedAnimation::MoveLayer::Start()
{
    timer = animationTime;
    // Poses at once, so the elements do not wait in their old place for the first update.
    Pose(0.0f);
}

bool UIMixedAnimation::MoveLayer::Update(float deltaTime)
{
    float progress = 0.0f;
    if (!CountDown(timer, animationTime, deltaTime, progress))
        return false;
    Pose(progress);
    return true;
}

void UIMixedAnimation::MoveLayer::Pose(float progress)
{
    // Every element of the layer gets the same local point: from y -100 to y 0, progress 0.25
    // gives -75.
    const Vector3 point = platform::maths::Lerp(startPoint, endPoint, progress);
    for (const auto& element : elements)
        if (platform::Node* n = element.get())
            n->SetLocalPosition(point);
}

void UIMixedAnimation::ScaleLayer::Start()
{
    timer = animationTime;
    Pose(0.0f);
}

bool UIMixedAnimation::ScaleLayer::Update(float deltaTime)
{
    float progress = 0.0f;
    if (!CountDown(timer, animationTime, deltaTime, progress))
        return false;
    Pose(progress);
    return true;
}

void UIMixedAnimation::ScaleLayer::Pose(float progress)
{
    // One curve value scales all three axes, so the first pose is the curve's value at 0, not
    // necessarily 1.
    const Vector3 scale(scaleCurve.Evaluate(progress));
    for (const auto& element : elements)
        if (platform::Node* n = element.get())
            n->SetLocalScale(scale);
}

void UIMixedAnimation::OnStart()
{
    for (ScaleLayer& layer : scaleAnimations)
        layer.Start();
    for (MoveLayer& layer : moveAnimations)
        layer.Start();
}

void UIMixedAnimation::OnUpdate(float deltaTime)
{
    // Every layer runs every frame: no short cut once one reports it ran.
    bool ran = false;
    for (ScaleLayer& layer : scaleAnimations)
        ran = layer.Update(deltaTime) || ran;
    for (MoveLayer& layer : moveAnimations)
        ran = layer.Update(deltaTime) || ran;
    // Layers of different lengths end separately, and the animation finishes only when none ran;
    // with no layers that is the first update.
    if (!ran)
        Finish();
}

} // namespace ui
