/*
 * Turns touch phases into a pressed look and two events. Began sets the focus that release and
 * cancel require, and both of them clear it. State changes are forwarded to the view when there is
 * one, while the flags kept here decide whether a new touch is accepted and whether events are
 * raised.
 */
#include "ui/UIButton.h"

namespace ui {

void UIButton::SetShow(bool value)
{
    UIElement::SetShow(value);
    if (UIButtonView* look = view.get())
        look->Show(value);
}

void UIButton::SetDisable(bool value)
{
    if (UIButtonView* look = view.get())
        look->Disable(value);
    isDisabled = value;
}

void UIButton::SetSelected(bool value)
{
    if (UIButtonView* look = view.get())
        look->Select(value);
    isSelected = value;
}

void UIButton::SetBlink(bool value)
{
    if (UIButtonView* look = view.get())
        look->Blink(value);
}

bool UIButton::Contains(const Ray& ray)
{
    return !isDisabled && show() && InBound(ray);
}

bool UIButton::SetEvent(const UITouch& touch)
{
    switch (touch.phase) {
    case TouchPhase::Began:
        isFocused = true;
        if (UIButtonView* look = view.get())
            look->Press(true);
        if (!isSelected)
            onFocused.Raise(this);
        break;
    case TouchPhase::Moved:
        // Without the focus test, a move arriving after a cancel would press the look again.
        if (UIButtonView* look = view.get(); isFocused && look)
            look->Press(InBound(touch.ray));
        break;
    case TouchPhase::Stationary:
        break;
    case TouchPhase::Ended:
        if (!isFocused)
            break;
        // The look is released before onClicked is raised, so handlers find it unpressed.
        if (UIButtonView* look = view.get())
            look->Press(false);
        if (InBound(touch.ray) && !isSelected)
            onClicked.Raise(this);
        isFocused = false;
        break;
    case TouchPhase::Canceled:
        if (!isFocused)
            break;
        if (UIButtonView* look = view.get())
            look->Press(false);
        isFocused = false;
        break;
    }
    return true;
}

} // namespace ui
