/*
 * Asks the surrender question in one of two forms, with a ransom or without. Each Show stores the
 * callback, switches the content to its form, writes that form's text and opens the screen. Cancel
 * closes it, while confirm only runs the callback and hands it the screen.
 */
#include "interfaces/SurrenderScreen.h"

#include <utility>

#include "interfaces/ScreenCalls.h"
#include "interfaces/ScreenConventions.h"
#include "platform/Numbers.h"

namespace interfaces {

void SurrenderScreen::Start()
{
    SetText(headerText, Localizator::GetTextByTag("Surrender"));
    if (ui::UIButton* b = confirmButton.get())
        b->onClicked.Add(this, &SurrenderScreen::OnConfirm);
    if (ui::UIButton* b = cancelButton.get())
        b->onClicked.Add(this, &SurrenderScreen::OnCancel);
    Caption(confirmButton, Localizator::GetTextByTag("Yes"));
    Caption(cancelButton, Localizator::GetTextByTag("No"));
}

void SurrenderScreen::Show(int32_t money, const std::string& text, Callback confirm)
{
    ScreenCalls::Note("SurrenderScreen::Show");
    confirmCallback = std::move(confirm);
    if (ui::UIIndicator* c = content.get())
        c->SetState(MONEY_STATE);
    SetText(texts[MONEY_STATE], text);
    SetMoney(money);
    Show();
}

void SurrenderScreen::Show(const std::string& text, Callback confirm)
{
    ScreenCalls::Note("SurrenderScreen::Show");
    confirmCallback = std::move(confirm);
    if (ui::UIIndicator* c = content.get())
        c->SetState(NO_MONEY_STATE);
    // Only this form's text is written; the sum from an earlier opening stays in moneyText.
    SetText(texts[NO_MONEY_STATE], text);
    Show();
}

void SurrenderScreen::SetMoney(int32_t value)
{
    SetText(moneyText, platform::FormatInt(value));
    // Placed after the number is written, as the icon stands beside the new text.
    PlaceGoldIcon(iconView.get(), moneyText.get(), iconOffset, charOffset);
}

void SurrenderScreen::OnConfirm(ui::UIButton*)
{
    // Nothing is closed here: that is left to the callback. The local copy outlives a replacement
    // of confirmCallback during the call.
    if (Callback run = static_cast<const Callback&>(confirmCallback))
        run(this);
}

} // namespace interfaces
