/*
 * Button looks that turn the visible, disabled and selected flags into which child elements are
 * shown. Show and Disable first call the scale base, which keeps the first two flags, and then
 * work out the children again from both, so the two calls may come in either order. The SetParams
 * overloads hand content to a child and leave visibility alone.
 */
#include "ui/UIDynamicButtonView.h"

namespace ui {

void UIDynamicButtonView::Redraw()
{
    SetShown(normal, isVisible && !isDisabled);
    SetShown(disabled, isVisible && isDisabled);
}

void UIDynamicButtonView::Show(bool visible)
{
    UIScaleButtonView::Show(visible);
    Redraw();
}

void UIDynamicButtonView::Disable(bool value)
{
    UIScaleButtonView::Disable(value);
    Redraw();
}

void UIDynamicIconButtonView::Redraw()
{
    SetShown(normal, isVisible && !isDisabled);
    // Without a disabled element the icon follows the normal background. With one, the icon is
    // left untouched here, which is why Show sets it before calling this.
    if (disabled)
        SetShown(disabled, isVisible && isDisabled);
    else
        SetShown(icon, isVisible && !isDisabled);
}

void UIDynamicIconButtonView::Show(bool visible)
{
    UIScaleButtonView::Show(visible);
    // For a disabled button with no disabled element this turns the icon on, and Redraw then turns
    // it off again.
    SetShown(icon, isVisible);
    Redraw();
}

void UIDynamicIconButtonView::Disable(bool value)
{
    UIScaleButtonView::Disable(value);
    Redraw();
}

void UIDynamicIndicatorButton::Show(bool visible)
{
    UIScaleButtonView::Show(visible);
    SetShown(content, isVisible && !isDisabled);
}

void UIDynamicIndicatorButton::Disable(bool value)
{
    UIScaleButtonView::Disable(value);
    SetShown(content, isVisible && !isDisabled);
}

void UIDynamicIndicatorButton::SetParams(int32_t value)
{
    if (UIIndicator* c = content.get())
        c->SetState(value);
}

void UIDynamicMenuButtonView::Show(bool visible)
{
    UIScaleButtonView::Show(visible);
    SetShown(view, isVisible);
}

void UIDynamicMenuButtonView::SetParams(TexturePointer texture)
{
    if (UIView* v = view.get())
        v->SetTexture(std::move(texture));
}

void UIDynamicTextButtonView::Redraw()
{
    SetShown(normal, isVisible && !isDisabled);
    SetShown(disabled, isVisible && isDisabled);
    // With hideOnDisable false the caption stays over the disabled background.
    SetShown(textView, isVisible && (!hideOnDisable || !isDisabled));
}

void UIDynamicTextButtonView::Show(bool visible)
{
    UIScaleButtonView::Show(visible);
    Redraw();
}

void UIDynamicTextButtonView::Disable(bool value)
{
    UIScaleButtonView::Disable(value);
    Redraw();
}

void UIDynamicTextButtonView::SetParams(const std::string& text)
{
    if (UIText* t = textView.get())
        t->SetText(text);
}

void UIDynamicToggleButton::RedrawBackgrounds()
{
    // At most one of the two backgrounds shows, and neither does while disabled. A selection made
    // while disabled is remembered and appears once Disable(false) redraws.
    SetShown(normal, isVisible && !isDisabled && !isSelected);
    SetShown(selected, isVisible && !isDisabled && isSelected);
}

void UIDynamicToggleButton::Show(bool visible)
{
    UIScaleButtonView::Show(visible);
    RedrawBackgrounds();
    SetShown(icon, isVisible && !isDisabled);
}

void UIDynamicToggleButton::Disable(bool value)
{
    UIScaleButtonView::Disable(value);
    RedrawBackgrounds();
    SetShown(icon, isVisible && !isDisabled);
}

void UIDynamicToggleButton::Select(bool value)
{
    isSelected = value;
    RedrawBackgrounds();
}

void UIDynamicToggleButton::Press(bool pressed)
{
    if (!isSelected || scaleOnSelected)
        UIScaleButtonView::Press(pressed);
}

} // namespace ui
