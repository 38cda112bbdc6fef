/*
 * Passes each state change on to the slot's look, while hit tests are answered here from the
 * disabled flag, the node's layer and the rectangle. A slot with no look can therefore still be
 * hit.
 */
#include "ui/UIDraggableSlot.h"

namespace ui {

void UIDraggableSlot::SetShow(bool value)
{
    UIElement::SetShow(value);
    if (UIButtonView* look = view.get())
        look->Show(value);
}

void UIDraggableSlot::SetDisable(bool value)
{
    // Stored even with no look, because Contains reads it.
    isDisabled = value;
    if (UIButtonView* look = view.get())
        look->Disable(value);
}

void UIDraggableSlot::SetSelected(bool value)
{
    if (UIButtonView* look = view.get())
        look->Select(value);
}

bool UIDraggableSlot::Contains(const Ray& ray)
{
    return !isDisabled && show() && BoundContains(position(), size, ray);
}

void UIDraggableSlot::Focus(bool value)
{
    if (UIButtonView* look = view.get())
        look->Press(value);
}

void UIDraggableSlot::Release()
{
    if (UIButtonView* look = view.get())
        look->Release();
}

void UIDraggableSlot::Drag(Vector3 point)
{
    if (UIButtonView* look = view.get())
        look->Drag(point);
}

} // namespace ui
