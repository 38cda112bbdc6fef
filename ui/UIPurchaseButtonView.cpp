/*
 * Draws the button from the base's two flags: each override lets the base update them first, then
 * sets the visibility of the elements.
 */
#include "ui/UIPurchaseButtonView.h"

#include "platform/Numbers.h"

namespace ui {

void UIPurchaseButtonView::RedrawBackgrounds()
{
    SetShown(normal, isVisible && !isDisabled);
    SetShown(disabled, isVisible && isDisabled);
}

void UIPurchaseButtonView::Show(bool visible)
{
    UIScaleButtonView::Show(visible);
    RedrawBackgrounds();
    SetShown(iconView, isVisible);
    SetShown(textView, isVisible);
}

void UIPurchaseButtonView::Disable(bool value)
{
    UIScaleButtonView::Disable(value);
    RedrawBackgrounds();
}

void UIPurchaseButtonView::SetParams(int32_t price)
{
    UIText* text = textView.get();
    if (!text)
        return;
    const std::string digits = platform::FormatInt(price);
    text->SetText(digits);
    UIElement* icon = iconView.get();
    if (!dynamicIconPosition || !icon)
        return;
    Vector3 p = icon->localPosition();
    // With iconOffset 10, charOffset 8 and the text at x 100, a price of 250 has 3 digits and puts
    // the icon at 100 - (10 + 24) = 66.
    p.x = text->localPosition().x - (iconOffset + charOffset * static_cast<float>(digits.size()));
    icon->SetLocalPosition(p);
}

} // namespace ui
