/*
 * Fills the dialog's texts, stores the two callbacks and shows it, then routes each button click
 * to the matching callback. Both text overloads end in the four-argument Show, which calls the
 * inherited Show last, when content and callbacks are in place. The callbacks receive the dialog
 * itself, so they can close it or ask again.
 */
#include "interfaces/ConfirmDialog.h"

#include <utility>

#include "interfaces/ScreenCalls.h"
#include "interfaces/ScreenConventions.h"

namespace interfaces {

void ConfirmDialog::Start()
{
    UIScreen::Start();
    if (ui::UIButton* yes = confirmButton.get())
        yes->onClicked.Add(this, &ConfirmDialog::OnConfirm);
    if (ui::UIButton* no = cancelButton.get())
        no->onClicked.Add(this, &ConfirmDialog::OnCancel);
    Caption(confirmButton, Localizator::GetTextByTag("Yes"));
    Caption(cancelButton, Localizator::GetTextByTag("No"));
}

void ConfirmDialog::Show(const std::string& title, const std::string& text, Callback confirm)
{
    ScreenCalls::Note("ConfirmDialog::Show");
    // The empty cancel callback also clears one left by the previous question, so No closes the
    // dialog again.
    Show(title, text, std::move(confirm), Callback());
}

void ConfirmDialog::Show(const std::string& title, const std::string& text, Callback confirm, Callback cancel)
{
    ScreenCalls::Note("ConfirmDialog::Show");
    SetText(headerText, title);
    SetText(textView, text);
    if (dynamicBackground)
        FitBackground(view.get(), textView.get(), backgroundEditor.get(), backgroundBorder, backgroundMinWidth,
                      backgroundMaxWidth);
    confirmCallback = std::move(confirm);
    cancelCallback = std::move(cancel);
    Show();
}

void ConfirmDialog::OnConfirm(ui::UIButton*)
{
    // A copy runs: the callback may ask the next question, which replaces the stored one.
    if (Callback run = static_cast<const Callback&>(confirmCallback))
        run(this);
}

void ConfirmDialog::OnCancel(ui::UIButton*)
{
    // Copied for the same reason as in OnConfirm; an empty callback tests false and leads to
    // Close.
    if (Callback run = static_cast<const Callback&>(cancelCallback))
        run(this);
    else
        Close();
}

} // namespace interfaces
