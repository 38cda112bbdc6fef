/*
 * Runs a progress ring on a countdown. Show refills timerValue, LateUpdate drains it frame by
 * frame, and Hide is called once it reaches zero.
 */
#include "interfaces/InfoIndicator.h"

#include "interfaces/ScreenCalls.h"
#include "platform/Engine.h"
#include "platform/Time.h"

namespace interfaces {

void InfoIndicator::Show(platform::Vector3 point, float progress)
{
    ScreenCalls::Note("InfoIndicator::Show");
    // Set before the visibility test, so a repeated Show on a visible ring still extends its time.
    timerValue = autoHideDelay;
    SetPosition(point);
    SetProgress(progress);
    ui::ProgressBar* bar = progressBar.get();
    if (!bar || bar->isVisible())
        return;
    if (ui::UIAnimation* a = appearAnimation.get())
        a->Play();
    bar->SetVisible(true);
}

void InfoIndicator::SetProgress(float progress)
{
    ScreenCalls::Note("InfoIndicator::SetProgress");
    if (ui::ProgressBar* bar = progressBar.get())
        bar->SetProgress(progress);
}

void InfoIndicator::Hide()
{
    ScreenCalls::Note("InfoIndicator::Hide");
    // At zero LateUpdate returns early, so the countdown cannot call Hide again.
    timerValue = 0.0f;
    ui::ProgressBar* bar = progressBar.get();
    if (!bar)
        return;
    if (ui::UIAnimation* a = disappearAnimation.get()) {
        // The bar must stay visible while the animation plays, so hiding waits for its end; the
        // callback tests the reference again, as the bar may be gone by then.
        platform::Ref<ui::ProgressBar> target(bar);
        a->Play([target] {
            if (ui::ProgressBar* b = target.get())
                b->SetVisible(false);
        });
        return;
    }
    bar->SetVisible(false);
}

void InfoIndicator::LateUpdate()
{
    if (timerValue <= 0.0f)
        return;
    timerValue -= platform::Time::deltaTime();
    if (timerValue <= 0.0f)
        Hide();
}

InfoIndicator* InfoIndicator::Instantiate(platform::Vector3 position, platform::Quaternion rotation) const
{
    platform::Node* copy = platform::Instantiate(node(), position, rotation);
    if (!copy)
        return nullptr;
    copy->SetName(node()->name());
    return copy->GetComponent<InfoIndicator>();
}

} // namespace interfaces
