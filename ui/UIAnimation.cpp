#include "ui/UIAnimation.h"

#include "platform/Time.h"

namespace ui {

void UIAnimation::Play(std::function<void()> callback)
{
    finishCallback = std::move(callback);
    playing = true;
    OnStart();
}

void UIAnimation::Finish()
{
    playing = false;
    OnFinished();
    platform::InvokeOnce(finishCallback);
    onFinished.Raise(this);
}

bool UIAnimation::CountDown(float& timer, float animationTime, float deltaTime, float& progress)
{
    // A timer above zero means animationTime is too, so the division is safe.
    if (!(timer > 0.0f))
        return false;
    timer -= deltaTime;
    progress = 1.0f - timer / animationTime;
    return true;
}

void UIAnimation::Update()
{
    if (playing)
        OnUpdate(platform::Time::unscaledDeltaTime());
}

} // namespace ui
