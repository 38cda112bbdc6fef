#pragma once

// A drag-and-drop surface: slots the player taps or drags, and targets (slots of this panel or of another) a dragged
// slot may be dropped on. The panel moves nothing itself: it hands the touch point to the dragged slot's look and
// reports what happened; the owning screen turns the reports into swaps and moves.
//
// Per touch: a touch that begins on a slot focuses it; leaving the slot starts a drag at once (no distance
// threshold); coming back onto it puts the picture back, and the touch can no longer click. Leaving the drag
// rectangle abandons the drag: the slot is let go at once and the rest of the touch does nothing. Releasing
// outside the slot over a target reports a drop, over no target nothing; releasing on the slot without having left
// it reports a click. A touch that begins on the panel but on no slot is consumed and does nothing.
//
// The first slot in slots order that contains the touch is picked up (disabled and hidden ones are skipped); the
// first target in targets order whose rectangle holds the point is the drop target, disabled and hidden ones
// included.

#include <cstdint>
#include <vector>

#include "platform/Event.h"
#include "ui/UIContainer.h"
#include "ui/UIDraggableSlot.h"
#include "ui/UIEventListener.h"

namespace ui {

class UIDraggablePanel : public UIContainer, public UIEventListener
{
    PLATFORM_COMPONENT(UIDraggablePanel)
public:
    // (panel, index in slots).
    platform::Event<UIDraggablePanel*, int32_t> onSlotClicked;
    // (panel, index in slots, focused): true when a touch starts on a slot, false when it ends, is cancelled or
    // leaves the drag rectangle.
    platform::Event<UIDraggablePanel*, int32_t, bool> onSlotFocused;
    // (panel, index in slots): the touch first left its slot.
    platform::Event<UIDraggablePanel*, int32_t> onSlotDragStarted;
    // (panel, index in slots, index in targets): a drop.
    platform::Event<UIDraggablePanel*, int32_t, int32_t> onSlotDragged;
    Vector2 size{0.0f};
    // Centre relative to the panel; the extents are the full width and height of the drag rectangle, not halves.
    platform::Bounds draggableArea;
    std::vector<platform::Ref<UIDraggableSlot>> slots;
    // The owner may change this list during a drag; a drop on a target no longer in it is not reported.
    std::vector<platform::Ref<UIDraggableSlot>> targets;

    platform::Rect bound() { return BoundAround(position(), size); }
    platform::Rect draggableBound();

    int32_t order() override { return depth(); }
    bool Contains(const Ray& ray) override;
    // Always true, so the panel keeps the capture of every touch it is given.
    bool SetEvent(const UITouch& touch) override;

private:
    void Began(const UITouch& touch);
    void Moved(const UITouch& touch);
    void Ended(const UITouch& touch);
    void Canceled();
    void DropTarget();

    platform::Ref<UIDraggableSlot> selectedSlot;
    int32_t selectedIndex = -1;
    platform::Ref<UIDraggableSlot> targetSlot;
    bool isFocused = false;
    bool isDragging = false;
};

} // namespace ui
