/*
 * Switches one element between a resting and a pressed pose and shows selection through the
 * background's state. Show restores the resting pose but leaves the selection as it was.
 */
#include "ui/UIDynamicTimeButtonView.h"

namespace ui {

void UIDynamicTimeButtonView::Place(Vector3 scale, Vector3 location)
{
    if (UIElement* v = view.get()) {
        // Both values are absolute, so repeated presses do not add up.
        v->SetScale(scale);
        v->SetLocalPosition(location);
    }
}

void UIDynamicTimeButtonView::Show(bool visible)
{
    isVisible = visible;
    SetShown(view, visible);
    Place(Vector3(1.0f), Vector3(0.0f));
}

void UIDynamicTimeButtonView::Press(bool pressed)
{
    if (isSelected)
        return;
    if (pressed)
        Place(pressedScale, pressedLocation);
    else
        Place(Vector3(1.0f), Vector3(0.0f));
}

void UIDynamicTimeButtonView::Select(bool selected)
{
    isSelected = selected;
    if (UIIndicator* b = background.get())
        b->SetState(selected ? 1 : 0);
}

} // namespace ui
