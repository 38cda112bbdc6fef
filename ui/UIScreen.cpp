/*
 * Reports showing and closing through events, and tracks one Escape press from key down to key up
 * in isFocused.
 */
#include "ui/UIScreen.h"

#include "platform/Input.h"
#include "ui/UIStatesController.h"

namespace ui {

void UIScreen::Show()
{
    // Under another kind of root, or none, just the event is raised.
    if (auto* states = dynamic_cast<UIStatesController*>(rootControler.get()))
        states->Show(node()->name());
    onShowed.Raise(this);
}

void UIScreen::Close()
{
    onClosed.Raise(this);
}

bool UIScreen::handleEscapeButton()
{
    return !Playing(appearAnimation) && !Playing(disappearAnimation);
}

void UIScreen::Update()
{
    using platform::Input;
    using platform::KeyCode;
    if (!show() || !handleEscapeButton()) {
        isFocused = false;
        return;
    }
    if (Input::GetKeyDown(KeyCode::Escape))
        isFocused = true;
    else if (!isFocused)
        return;
    // Checked in the same frame as the press, so a tap within one frame closes too.
    if (Input::GetKeyUp(KeyCode::Escape)) {
        isFocused = false;
        Close();
    }
}

} // namespace ui
