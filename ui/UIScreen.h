#pragma once

// A controller that can be shown and closed, reports both, and closes on the Escape key. Show asks the root states
// controller for the state named like the screen's node; Close only reports: what shows next is its owner's choice.
//
// Escape: a screen closes on the release of an Escape press that began while it was shown and accepting Escape. A
// press that began elsewhere, or while an animation ran, is ignored. Every such screen decides on its own, so all
// of them close on the same release.

#include "platform/Event.h"
#include "ui/UIController.h"

namespace ui {

class UIScreen : public UIController
{
    PLATFORM_COMPONENT(UIScreen)
public:
    platform::Event<UIScreen*> onClosed;
    platform::Event<UIScreen*> onShowed;

    virtual void Show();
    virtual void Close();

protected:
    // True unless the appear or the disappear animation is playing.
    virtual bool handleEscapeButton();
    void Update() override;

    bool isFocused = false;
};

} // namespace ui
