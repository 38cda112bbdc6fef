/*
 * Runs one drag gesture from a slot to a target. Began picks the first slot under the touch, Moved
 * drags it and keeps at most one target focused, Ended raises a drop or a click, and Canceled
 * undoes the focus without either. Event handlers may clear the selected slot, so it is read again
 * after an event before it is used.
 */
#include "ui/UIDraggablePanel.h"

namespace ui {

namespace {

Vector2 XY(Vector3 p)
{
    return Vector2(p.x, p.y);
}

int32_t IndexOf(const std::vector<platform::Ref<UIDraggableSlot>>& list, const UIDraggableSlot* slot)
{
    // A null slot would match the first empty entry, so the caller checks its target before
    // asking.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == slot)
            return static_cast<int32_t>(i);
    return -1;
}

} // namespace

platform::Rect UIDraggablePanel::draggableBound()
{
    const Vector3 p = position();
    // The area's centre is an offset from the panel, so the bound moves with the panel.
    const Vector3 c = draggableArea.center;
    return BoundAround(Vector3(p.x + c.x, p.y + c.y, 0.0f), Vector2(draggableArea.extents.x, draggableArea.extents.y));
}

bool UIDraggablePanel::Contains(const Ray& ray)
{
    return show() && BoundContains(position(), size, ray);
}

bool UIDraggablePanel::SetEvent(const UITouch& touch)
{
    switch (touch.phase) {
    case TouchPhase::Began:
        Began(touch);
        break;
    case TouchPhase::Moved:
        Moved(touch);
        break;
    case TouchPhase::Stationary:
        break;
    case TouchPhase::Ended:
        Ended(touch);
        break;
    case TouchPhase::Canceled:
        Canceled();
        break;
    }
    return true;
}

void UIDraggablePanel::DropTarget()
{
    if (UIDraggableSlot* target = targetSlot.get())
        target->Focus(false);
    targetSlot.reset();
}

void UIDraggablePanel::Began(const UITouch& touch)
{
    // Set even when no slot is hit; the later phases then stop at the missing slot.
    isFocused = true;
    isDragging = false;
    selectedSlot.reset();
    selectedIndex = -1;
    targetSlot.reset();
    for (size_t i = 0; i < slots.size(); ++i) {
        UIDraggableSlot* slot = slots[i].get();
        if (slot && slot->Contains(touch.ray)) {
            selectedSlot = slot;
            selectedIndex = static_cast<int32_t>(i);
            slot->Focus(true);
            onSlotFocused.Raise(this, selectedIndex, true);
            return;
        }
    }
}

void UIDraggablePanel::Moved(const UITouch& touch)
{
    UIDraggableSlot* slot = selectedSlot.get();
    if (!isFocused || !slot)
        return;
    const Vector3 p = touch.ray.origin;
    if (slot->Contains(touch.ray)) {
        // Back over its own slot the picture is released, but isDragging stays set, so ending the
        // touch here counts neither as a drop nor as a click.
        slot->Release();
        DropTarget();
        return;
    }
    if (!isDragging) {
        isDragging = true;
        onSlotDragStarted.Raise(this, selectedIndex);
        // The handler may have ended the touch's slot.
        if (!(slot = selectedSlot.get()))
            return;
    }
    if (draggableBound().Contains(XY(p))) {
        // The current target is kept until the touch leaves it, so overlapping targets do not
        // trade focus. After that the first match in list order wins.
        if (UIDraggableSlot* target = targetSlot.get(); target && !target->bound().Contains(XY(p)))
            DropTarget();
        if (!targetSlot.get()) {
            for (const auto& entry : targets) {
                UIDraggableSlot* target = entry.get();
                if (target && target->bound().Contains(XY(p))) {
                    targetSlot = target;
                    target->Focus(true);
                    break;
                }
            }
        }
        slot->Drag(p);
        return;
    }
    // Leaving the bound ends the drag for good: with the slot cleared below, coming back does
    // nothing and Ended raises no event.
    onSlotFocused.Raise(this, selectedIndex, false);
    if ((slot = selectedSlot.get())) {
        slot->Focus(false);
        slot->Release();
    }
    DropTarget();
    selectedSlot.reset();
}

void UIDraggablePanel::Ended(const UITouch& touch)
{
    if (!isFocused)
        return;
    // Cleared before any event is raised, so a cancel sent from a handler returns at once.
    isFocused = false;
    UIDraggableSlot* slot = selectedSlot.get();
    if (!slot)
        return;
    if (!slot->Contains(touch.ray)) {
        slot->Release();
        if (UIDraggableSlot* target = targetSlot.get()) {
            // Handlers receive a position in targets. If the list no longer holds the target, the
            // index is -1 and no drop is raised.
            const int32_t targetIndex = IndexOf(targets, target);
            if (targetIndex >= 0)
                onSlotDragged.Raise(this, selectedIndex, targetIndex);
            DropTarget();
        }
    } else if (!isDragging) {
        onSlotClicked.Raise(this, selectedIndex);
    }
    onSlotFocused.Raise(this, selectedIndex, false);
    if ((slot = selectedSlot.get()))
        slot->Focus(false);
    selectedSlot.reset();
}

void UIDraggablePanel::Canceled()
{
    if (!isFocused)
        return;
    isFocused = false;
    if (selectedSlot.get()) {
        onSlotFocused.Raise(this, selectedIndex, false);
        if (UIDraggableSlot* slot = selectedSlot.get()) {
            slot->Release();
            slot->Focus(false);
        }
        selectedSlot.reset();
    }
    DropTarget();
}

} // namespace ui
