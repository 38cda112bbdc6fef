/*
 * Draws a slot from the base's flags: Show and Disable let the base update them, then Redraw
 * derives the visibility of the elements from both. The SetParams overloads change content and
 * colour and leave visibility alone.
 */
#include "ui/UIScrollButtonView.h"

#include "platform/Numbers.h"

namespace ui {

void UIScrollButtonView::Redraw()
{
    SetShown(countText, isVisible && !isDisabled);
    SetShown(titleText, isVisible && !isDisabled);
    SetShown(iconView, isVisible && !isDisabled);
    SetShown(backgroundView, isVisible);
}

void UIScrollButtonView::Show(bool visible)
{
    UIScaleButtonView::Show(visible);
    Redraw();
}

void UIScrollButtonView::Disable(bool value)
{
    UIScaleButtonView::Disable(value);
    Redraw();
    // Only disabling resets the tint; enabling again leaves the background's colour as it is.
    if (UIView* b = backgroundView.get(); b && isDisabled)
        b->SetColor(defaultColor);
}

void UIScrollButtonView::SetParams(const std::string& title, int32_t count, TexturePointer icon)
{
    if (UIText* t = titleText.get())
        t->SetText(title);
    if (UIText* c = countText.get())
        c->SetText(platform::FormatInt(count));
    if (UIView* i = iconView.get())
        i->SetTexture(std::move(icon));
}

void UIScrollButtonView::SetParams(Color color)
{
    if (UIView* b = backgroundView.get())
        b->SetColor(color);
}

} // namespace ui
