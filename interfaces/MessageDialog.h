#pragma once

// The general message of every scene, with one Ok button. With a callback Ok runs it and leaves the dialog up for the
// callback to close or replace; without one Ok closes the dialog. The back key never closes it.

#include <functional>
#include <string>

#include "foundation/MeshEditor.h"
#include "ui/UIButton.h"
#include "ui/UIScreen.h"
#include "ui/UIText.h"

namespace interfaces {

class MessageDialog : public ui::UIScreen
{
    PLATFORM_COMPONENT(MessageDialog)
public:
    using Callback = std::function<void(MessageDialog*)>;
    static constexpr const char* MESSAGE = "Message";

    platform::Ref<ui::UIText> headerText;
    platform::Ref<ui::UIText> dialogText;
    platform::Ref<ui::UIButton> doneButton;
    // Fit the background's width to the body text, within the bounds.
    bool dynamicBackground = false;
    platform::Ref<foundation::MeshEditor> backgroundEditor;
    float backgroundBorder = 0.0f;
    float backgroundMinWidth = 0.0f;
    float backgroundMaxWidth = 0.0f;

    template <class V> void fields(V& v)
    {
        v("headerText", headerText);
        v("dialogText", dialogText);
        v("doneButton", doneButton);
        v("dynamicBackground", dynamicBackground);
        v("backgroundEditor", backgroundEditor);
        v("backgroundBorder", backgroundBorder);
        v("backgroundMinWidth", backgroundMinWidth);
        v("backgroundMaxWidth", backgroundMaxWidth);
    }

    // The text comes localised; the header is the localised "Message".
    void Show(const std::string& text, Callback callback);
    void Show(const std::string& title, const std::string& text, Callback callback);

    using ui::UIScreen::Show;

protected:
    bool handleEscapeButton() override { return false; }
    void Start() override;

private:
    void OnDone(ui::UIButton*);

    platform::NotCloned<Callback> callback;
};

} // namespace interfaces
