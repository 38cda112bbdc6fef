#pragma once

// A tap area: a touch that begins on it and ends on it without sliding off reports where it ended, from -1 to 1
// across the pad with 0 at its centre. It consumes every touch it is offered.

#include <cstdint>

#include "platform/Event.h"
#include "ui/UIElement.h"
#include "ui/UIEventListener.h"

namespace ui {

class UITouchPad : public UIElement, public UIEventListener
{
    PLATFORM_COMPONENT(UITouchPad)
public:
    platform::Event<UITouchPad*, Vector2> onClicked;
    Vector2 size{0.0f};

    int32_t order() override { return depth(); }
    bool Contains(const Ray& ray) override;
    bool SetEvent(const UITouch& touch) override;

private:
    bool isFocused = false;
};

} // namespace ui
