#pragma once

// An element-level pop-up: a view shown and hidden with optional appear and disappear animations, reporting both.
// Its view shows only while the pop-up element itself is shown and the pop-up is not hidden.

#include "platform/Event.h"
#include "ui/UIAnimation.h"
#include "ui/UIElement.h"

namespace ui {

class UIInfoView : public UIElement
{
    PLATFORM_COMPONENT(UIInfoView)
public:
    platform::Event<UIInfoView*> onShowed;
    platform::Event<UIInfoView*> onHide;
    // Required; the animations may be empty.
    platform::Ref<UIElement> view;
    platform::Ref<UIAnimation> appearAnimation;
    platform::Ref<UIAnimation> disappearAnimation;
    // True from Hide to the next Show.
    bool hidden = false;

    void SetShow(bool value) override;
    // Cuts a running disappear animation short, so the view stays up.
    virtual void Show();
    // Ignored while hidden; reports at once, not when the disappear animation ends.
    virtual void Hide();
};

} // namespace ui
