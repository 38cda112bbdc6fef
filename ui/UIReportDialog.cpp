/*
 * Shows a report, counts down and hides it again. Show fills the rows, stops a running disappear
 * animation and plays the appear one, whose callback starts the timer that Update runs down to
 * Hide. The hidden flag holds the logical state, so showing the dialog does not open a closed
 * report.
 */
#include "ui/UIReportDialog.h"

#include "foundation/Localizator.h"
#include "platform/Numbers.h"
#include "platform/Time.h"

namespace ui {

void UIReportDialog::SetShow(bool value)
{
    UIElement::SetShow(value);
    if (UIContainer* v = view.get())
        v->SetShow(!hidden && value);
}

void UIReportDialog::Init()
{
    using foundation::Localizator;
    headerFormat = LocalizedFormat::ValueAfter(Localizator::GetTextByTag("Week"));
    if (UIParamField* field = incomeParam.get())
        field->SetTitle(Localizator::GetTextByTag("Income") + ":");
    if (UIParamField* field = expensesParam.get())
        field->SetTitle(Localizator::GetTextByTag("Expenses") + ":");
    if (UIParamField* field = resultParam.get())
        field->SetTitle(Localizator::GetTextByTag("Total") + ":");
}

void UIReportDialog::Show(int32_t week, int32_t income, int32_t expenses)
{
    if (UIText* header = headerText.get())
        header->SetText(headerFormat.Apply(week));
    SetDynamicParamValue(incomeParam.get(), income);
    // The cast comes before the minus, since negating the lowest int32_t would overflow.
    SetDynamicParamValue(expensesParam.get(), -static_cast<int64_t>(expenses));
    SetDynamicParamValue(resultParam.get(), static_cast<int64_t>(income) - expenses);
    if (UIAnimation* a = disappearAnimation.get(); a && a->isPlaying())
        a->Abort();
    if (UIAnimation* a = appearAnimation.get()) {
        // Stops a countdown left from an earlier report while this one appears; set before Play so
        // that it cannot overwrite the callback's value.
        timer = 0.0f;
        platform::Ref<UIReportDialog> self(this);
        a->Play([self] {
            if (UIReportDialog* d = self.get())
                d->timer = d->autoHideTime;
        });
    } else {
        timer = autoHideTime;
    }
    hidden = false;
    if (UIContainer* v = view.get())
        v->SetShow(show());
}

void UIReportDialog::Hide()
{
    // From here a SetShow on the dialog hides the view at once, even while the disappear animation
    // is still playing.
    hidden = true;
    if (UIAnimation* a = appearAnimation.get(); a && a->isPlaying())
        a->Abort();
    platform::Ref<UIContainer> target = view;
    auto close = [target] {
        if (UIContainer* v = target.get())
            v->SetShow(false);
    };
    if (UIAnimation* a = disappearAnimation.get())
        a->Play(close);
    else
        close();
}

void UIReportDialog::SetDynamicParamValue(UIParamField* field, int64_t value)
{
    if (!field)
        return;
    // Only a positive value needs a sign added: an income of 500 and expenses of 700 give +500,
    // -700 and -200.
    if (value > 0)
        field->SetValue("+" + platform::FormatInt(value), positiveColor);
    else if (value < 0)
        field->SetValue(platform::FormatInt(value), negativeColor);
    else
        field->SetValue(platform::FormatInt(value), defaultColor);
}

void UIReportDialog::Update()
{
    // Zero or less means that no countdown is running, so each countdown calls Hide once, on the
    // frame that uses it up.
    if (timer <= 0.0f)
        return;
    timer -= platform::Time::unscaledDeltaTime();
    if (timer <= 0.0f)
        Hide();
}

} // namespace ui
