/*
 * Fills in a message, fits its background if asked, and shows it. Both Show overloads end in the
 * titled one, and OnDone decides what Ok does.
 */
#include "interfaces/MessageDialog.h"

#include <utility>

#include "interfaces/ScreenCalls.h"
#include "interfaces/ScreenConventions.h"

namespace interfaces {

void MessageDialog::Start()
{
    UIScreen::Start();
    if (ui::UIButton* done = doneButton.get())
        done->onClicked.Add(this, &MessageDialog::OnDone);
    Caption(doneButton, Localizator::GetTextByTag("Ok"));
}

void MessageDialog::Show(const std::string& text, Callback done)
{
    ScreenCalls::Note("MessageDialog::Show");
    // MESSAGE is a tag, so it is translated here; the body is passed on as it came.
    Show(Text(MESSAGE), text, std::move(done));
}

void MessageDialog::Show(const std::string& title, const std::string& text, Callback done)
{
    ScreenCalls::Note("MessageDialog::Show");
    SetText(headerText, title);
    SetText(dialogText, text);
    callback = std::move(done);
    // Comes after the texts are set, because the width is fitted to the body now in dialogText.
    if (dynamicBackground)
        FitBackground(view.get(), dialogText.get(), backgroundEditor.get(), backgroundBorder, backgroundMinWidth,
                      backgroundMaxWidth);
    Show();
}

void MessageDialog::OnDone(ui::UIButton*)
{
    // A copy runs: the callback may show the next message, which replaces the stored one.
    if (Callback run = static_cast<const Callback&>(callback))
        run(this);
    else
        Close();
}

} // namespace interfaces
