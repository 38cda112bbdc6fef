#pragma once

// The base of the scaling looks: a press grows one transform from its default scale to the pressed one. The base
// shows and hides nothing; each look built on it draws its own elements after the base's step, from the visible and
// disabled flags kept here.

#include "ui/UIButtonView.h"

namespace ui {

class UIScaleButtonView : public UIButtonView
{
    PLATFORM_COMPONENT(UIScaleButtonView)
public:
    // Required.
    platform::Ref<platform::Node> elementTransform;
    float defaultScale = 1.0f;
    float pressedScale = 1.1f;

    // Each resets the scale to the default.
    void Show(bool visible) override;
    void Disable(bool disabled) override;
    void Press(bool pressed) override;

protected:
    void SetScale(float value);

    bool isVisible = false;
    bool isDisabled = false;
};

} // namespace ui
