/*
 * Connects the hero sheet and its creature dialog to the callbacks handed in at opening. Each Show
 * stores its callbacks before calling the base Show, and the clicks wired in Start later run them.
 * Closing the dialog passes through its own Close, whereas dismissing only reports and leaves the
 * dialog open.
 */
#include "screens/interfaces/HeroScreen.h"

#include <utility>

#include "screens/interfaces/ScreenConventions.h"

namespace screens {

void CreatureDialog::Start()
{
    if (ui::UIButton* b = closeButton.get())
        b->onClicked.Add(this, &CreatureDialog::OnClose);
    if (ui::UIButton* b = dismissButton.get())
        b->onClicked.Add(this, &CreatureDialog::OnDismiss);
    Caption(dismissButton, Localizator::GetTextByTag("Dismiss"));
}

void CreatureDialog::Show(const gamedata::SquadInfo& info, Callback onClose, Callback onDismiss)
{
    onCloseCallback = std::move(onClose);
    onDismissCallback = std::move(onDismiss);
    if (ui::UIButton* b = dismissButton.get())
        b->SetDisable(!info.dismissible);
    Show();
}

void CreatureDialog::Close()
{
    // The local copy keeps the function alive if the callback stores a new one in the field while
    // running. It runs ahead of the base Close, so the callback sees the dialog before its close
    // is reported.
    if (Callback run = static_cast<const Callback&>(onCloseCallback))
        run(this);
    UIScreen::Close();
}

void CreatureDialog::OnDismiss(ui::UIButton*)
{
    if (Callback run = static_cast<const Callback&>(onDismissCallback))
        run(this);
}

void HeroScreen::Start()
{
    if (ui::UIButton* b = closeButton.get())
        b->onClicked.Add(this, &HeroScreen::OnClose);
}

void HeroScreen::Show(gamedata::PlayerDataProvider* dataProvider, UnitsCallback onUnitsSwitched,
                      EquipCallback onArtifactEquipped, SlotCallback onArtifactUnequipped, SlotCallback onUnitDismissed)
{
    provider = dataProvider;
    onUnitsReplacedCallback = std::move(onUnitsSwitched);
    onArtifactEquippedCallback = std::move(onArtifactEquipped);
    onArtifactUnequippedCallback = std::move(onArtifactUnequipped);
    onUnitDismissedCallback = std::move(onUnitDismissed);
    Show();
}

bool HeroScreen::handleEscapeButton()
{
    const CreatureDialog* dialog = creatureDialog.get();
    // A missing or hidden dialog leaves the press to the base class.
    return !(dialog && dialog->show()) && UIScreen::handleEscapeButton();
}

} // namespace screens
