#pragma once

// The general Yes/No question of every scene. Yes runs the confirm callback and nothing else: the callback ends the
// dialog. No runs the cancel callback, or closes the dialog without one. The back key does what No does, but only
// for a question asked without a cancel callback.

#include <functional>
#include <string>

#include "foundation/MeshEditor.h"
#include "ui/UIButton.h"
#include "ui/UIScreen.h"
#include "ui/UIText.h"

namespace interfaces {

class ConfirmDialog : public ui::UIScreen
{
    PLATFORM_COMPONENT(ConfirmDialog)
public:
    using Callback = std::function<void(ConfirmDialog*)>;

    platform::Ref<ui::UIText> headerText;
    platform::Ref<ui::UIButton> confirmButton;
    platform::Ref<ui::UIButton> cancelButton;
    platform::Ref<ui::UIText> textView;
    bool dynamicBackground = false;
    platform::Ref<foundation::MeshEditor> backgroundEditor;
    float backgroundBorder = 0.0f;
    float backgroundMinWidth = 0.0f;
    float backgroundMaxWidth = 0.0f;

    template <class V> void fields(V& v)
    {
        v("headerText", headerText);
        v("textView", textView);
        v("confirmButton", confirmButton);
        v("cancelButton", cancelButton);
        v("dynamicBackground", dynamicBackground);
        v("backgroundEditor", backgroundEditor);
        v("backgroundBorder", backgroundBorder);
        v("backgroundMinWidth", backgroundMinWidth);
        v("backgroundMaxWidth", backgroundMaxWidth);
    }

    void Show(const std::string& title, const std::string& text, Callback confirmCallback);
    // Replaces both callbacks of the previous question.
    void Show(const std::string& title, const std::string& text, Callback confirmCallback, Callback cancelCallback);

    using ui::UIScreen::Show;

protected:
    // Unlike the inherited rule, the animations are not looked at.
    bool handleEscapeButton() override { return !cancelCallback; }
    void Start() override;

private:
    void OnConfirm(ui::UIButton*);
    void OnCancel(ui::UIButton*);

    platform::NotCloned<Callback> confirmCallback;
    platform::NotCloned<Callback> cancelCallback;
};

} // namespace interfaces
