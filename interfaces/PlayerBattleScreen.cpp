/*
 * Switches the battle interface between the passive screen and the command bar, and sets which of
 * the bar's buttons respond. Button presses leave as events, while the closing of a child screen
 * is handled here and decides which of the two states returns.
 */
#include "interfaces/PlayerBattleScreen.h"

#include "interfaces/ScreenCalls.h"
#include "platform/Renderers.h"
#include "ui/UIManager.h"

namespace interfaces {

void PlayerBattleScreen::Init()
{
    ScreenCalls::Note("PlayerBattleScreen::Init");
    ui::UIManager* manager = ui::UIManager::current();
    if (ui::UIBackgroundEffect* effect = backgroundEffect.get(); effect && manager)
        effect->Init(platform::Camera::main(), manager->uiCamera.get());
    if (BattleScreen* passive = battleScreen.get())
        passive->Show();
}

void PlayerBattleScreen::Start()
{
    if (ui::UIButton* b = defenceButton.get())
        b->onClicked.Add(this, &PlayerBattleScreen::OnDefence);
    if (ui::UIButton* b = magicButton.get())
        b->onClicked.Add(this, &PlayerBattleScreen::OnMagic);
    if (ui::UIButton* b = surrenderButton.get())
        b->onClicked.Add(this, &PlayerBattleScreen::OnSurrender);
    if (MessageDialog* tutorial = tutorialScreen.get())
        tutorial->onClosed.Add(this, &PlayerBattleScreen::OnTutorialClosed);
    if (SurrenderScreen* surrender = surrenderScreen.get())
        surrender->onClosed.Add(this, &PlayerBattleScreen::OnPickerClosed);
    if (MagicScreen* magic = magicScreen.get())
        magic->onClosed.Add(this, &PlayerBattleScreen::OnPickerClosed);
}

// The tutorial gives way to the passive state, not to the command bar.
void PlayerBattleScreen::OnTutorialClosed(ui::UIScreen*)
{
    if (BattleScreen* passive = battleScreen.get())
        passive->Show();
}

// Serves both the spell picker and the surrender question: closing either one brings the command
// bar back.
void PlayerBattleScreen::OnPickerClosed(ui::UIScreen*)
{
    Show();
}

// Sets all three buttons each time, so it also undoes what SetCastMode left. SetDisable takes the
// opposite of availability, hence the negated castAvailable.
void PlayerBattleScreen::SetCommandMode(bool castAvailable)
{
    if (ui::UIButton* b = defenceButton.get())
        b->SetDisable(false);
    if (ui::UIButton* b = surrenderButton.get())
        b->SetDisable(isSurrenderDisabled);
    if (ui::UIButton* b = magicButton.get())
        b->SetDisable(!castAvailable);
}

void PlayerBattleScreen::ShowCommandMode(bool castAvailable)
{
    ScreenCalls::Note("PlayerBattleScreen::ShowCommandMode");
    SetCommandMode(castAvailable);
    ShowIfHidden();
}

// The scroll is not read; the button states are the same for every spell.
void PlayerBattleScreen::SetCastMode(const gamedata::MagicScroll*)
{
    if (ui::UIButton* b = defenceButton.get())
        b->SetDisable(true);
    if (ui::UIButton* b = surrenderButton.get())
        b->SetDisable(true);
    if (ui::UIButton* b = magicButton.get())
        b->SetDisable(false);
}

void PlayerBattleScreen::ShowCastMode(const gamedata::MagicScroll* scroll)
{
    ScreenCalls::Note("PlayerBattleScreen::ShowCastMode");
    SetCastMode(scroll);
    ShowIfHidden();
}

// Skips Show when the bar is already up, so a mode change there only touches the buttons.
void PlayerBattleScreen::ShowIfHidden()
{
    if (!show())
        Show();
}

void PlayerBattleScreen::Hide()
{
    ScreenCalls::Note("PlayerBattleScreen::Hide");
    // Nothing here hides the bar directly; showing the passive screen is what replaces it.
    if (BattleScreen* passive = battleScreen.get())
        passive->Show();
}

} // namespace interfaces
