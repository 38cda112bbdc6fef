/*
 * Raises a click as soon as a touch begins. The tab never selects itself: a subscriber of
 * onClicked has to call SetSelected, and until then Contains goes on accepting touches.
 */
#include "ui/UITabButton.h"

namespace ui {

void UITabButton::SetShow(bool value)
{
    UIElement::SetShow(value);
    if (UIButtonView* look = view.get())
        look->Show(value);
}

void UITabButton::SetDisable(bool value)
{
    if (UIButtonView* look = view.get())
        look->Disable(value);
    isDisabled = value;
}

void UITabButton::SetSelected(bool value)
{
    if (UIButtonView* look = view.get())
        look->Select(value);
    // Code run by the look's Select still reads the old value from selected().
    isSelected = value;
}

bool UITabButton::Contains(const Ray& ray)
{
    return !isDisabled && !isSelected && show() && BoundContains(position(), size, ray);
}

bool UITabButton::SetEvent(const UITouch& touch)
{
    if (touch.phase == TouchPhase::Began) {
        if (UIButtonView* look = view.get())
            look->Press(true);
        onClicked.Raise(this);
    }
    return true;
}

} // namespace ui
