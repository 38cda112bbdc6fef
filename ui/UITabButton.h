#pragma once

// A tab of a tab strip: it reacts the moment a touch begins on it, and once selected it takes no touch until it is
// deselected. The screen that owns the strip keeps one tab selected; touching that tab therefore does nothing.

#include "platform/Event.h"
#include "ui/UIButtonView.h"
#include "ui/UIElement.h"
#include "ui/UIEventListener.h"

namespace ui {

class UITabButton : public UIElement, public UIEventListener
{
    PLATFORM_COMPONENT(UITabButton)
public:
    platform::Event<UITabButton*> onClicked;
    // May be empty.
    platform::Ref<UIButtonView> view;
    Vector2 size{0.0f};

    // Sets the node's layer, then the look's Show.
    void SetShow(bool value) override;
    bool disable() const { return isDisabled; }
    // Each tells the look first, then stores the flag.
    void SetDisable(bool value);
    bool selected() const { return isSelected; }
    void SetSelected(bool value);

    int32_t order() override { return depth(); }
    // False while disabled, selected or hidden.
    bool Contains(const Ray& ray) override;
    // Clicks on the touch's Began only (pressing the look, which tab looks ignore); consumes every phase.
    bool SetEvent(const UITouch& touch) override;

private:
    bool isSelected = false;
    bool isDisabled = false;
};

} // namespace ui
