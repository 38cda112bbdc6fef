#pragma once

// One slot of a draggable panel: a hit rectangle centred on the node and a look. The panel drives it; the slot only
// forwards to its look, which draws the pressed, dragged and released pictures.

#include "ui/UIButtonView.h"
#include "ui/UIElement.h"
#include "ui/UITouch.h"

namespace ui {

class UIDraggableSlot : public UIElement
{
    PLATFORM_COMPONENT(UIDraggableSlot)
public:
    Vector2 size{0.0f};
    // May be empty: every forwarding then does nothing.
    platform::Ref<UIButtonView> view;

    // Sets the node's layer, then the look's Show.
    void SetShow(bool value) override;
    bool disable() const { return isDisabled; }
    // The flag first, then the look.
    void SetDisable(bool value);
    // The slot keeps no selected flag of its own.
    void SetSelected(bool value);

    platform::Rect bound() { return BoundAround(position(), size); }
    // False while disabled or hidden.
    bool Contains(const Ray& ray);
    void Focus(bool value);
    void Release();
    void Drag(Vector3 point);

private:
    bool isDisabled = false;
};

} // namespace ui
