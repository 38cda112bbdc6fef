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

void UIAnimation::Update()
{
    if (playing)
        OnUpdate(platform::Time::unscaledDeltaTime());
}

} // namespace ui
