/*
 * Looks up both label texts once in Init and keeps them as formats, so SetValues only puts the
 * numbers in; a change of language shows after another Init.
 */
#include "ui/UITimeBar.h"

#include "foundation/Localizator.h"

namespace ui {

void UITimeBar::Init()
{
    dayFormat = LocalizedFormat::ValueAfter(foundation::Localizator::GetTextByTag(DAYS));
    daysLeftFormat = LocalizedFormat::ValueBefore(foundation::Localizator::GetTextByTag(DAYS_LEFT));
}

void UITimeBar::SetValues(int32_t day, int32_t daysLeft)
{
    if (UIText* text = dayText.get())
        text->SetText(dayFormat.Apply(day));
    if (UIText* text = daysLeftText.get())
        text->SetText(daysLeftFormat.Apply(daysLeft));
}

} // namespace ui
