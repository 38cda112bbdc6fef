#pragma once

// A look that moves and scales its element while pressed, and marks selection on a two-state background. While
// selected it ignores presses; it has no disabled look.

#include "ui/UIButtonView.h"
#include "ui/UIIndicator.h"

namespace ui {

class UIDynamicTimeButtonView : public UIButtonView
{
    PLATFORM_COMPONENT(UIDynamicTimeButtonView)
public:
    platform::Ref<UIElement> view;
    Vector3 pressedLocation{0.0f};
    Vector3 pressedScale{1.0f};
    // State 1 while selected, 0 otherwise.
    platform::Ref<UIIndicator> background;

    // Puts the element back at scale one at the local origin.
    void Show(bool visible) override;
    void Press(bool pressed) override;
    void Select(bool selected) override;

private:
    void Place(Vector3 scale, Vector3 location);

    bool isVisible = false;
    bool isSelected = false;
};

} // namespace ui
