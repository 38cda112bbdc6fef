#pragma once

// The push button: a hit rectangle centred on the node, three flags and two events, with its look kept apart.
//
// A touch that begins on the button focuses it (onFocused) and one that ends inside it clicks it (onClicked); the
// pressed look follows the finger out of and back into the rectangle. A selected button shows the press but raises
// neither event. Disabled and hidden buttons take no new touch, but a touch that began before the button was
// disabled runs to its end and may still click: the handlers re-check what the click pays for.

#include "platform/Event.h"
#include "ui/UIButtonView.h"
#include "ui/UIElement.h"
#include "ui/UIEventListener.h"

namespace ui {

class UIButton : public UIElement, public UIEventListener
{
    PLATFORM_COMPONENT(UIButton)
public:
    platform::Event<UIButton*> onFocused;
    platform::Event<UIButton*> onClicked;
    // May be empty: the button then works as a bare hit area.
    platform::Ref<UIButtonView> view;
    Vector2 size{0.0f};

    // Sets the node's layer, then the look's Show.
    void SetShow(bool value) override;
    bool disable() const { return isDisabled; }
    // The look first, then the flag.
    void SetDisable(bool value);
    void SetSelected(bool value);
    void SetBlink(bool value);

    int32_t order() override { return depth(); }
    bool Contains(const Ray& ray) override;
    // Consumes every phase; does not look at the disabled flag.
    bool SetEvent(const UITouch& touch) override;

private:
    bool InBound(const Ray& ray) { return BoundContains(position(), size, ray); }

    bool isFocused = false;
    bool isDisabled = false;
    bool isSelected = false;
};

} // namespace ui
