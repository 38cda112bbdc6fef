#pragma once

// The battle's interface: the passive state shown while it is not the player's turn, and the command bar of the
// player's turn with Defence, Magic and Surrender, which owns the spell picker, the surrender question, the squad
// bubble, the message pop-up and the tutorial message. The player commander drives them; they hold no battle rules.

#include "interfaces/MagicScreen.h"
#include "interfaces/MessageDialog.h"
#include "interfaces/SquadInfoView.h"
#include "interfaces/SurrenderScreen.h"
#include "platform/Event.h"
#include "ui/UIBackgroundEffect.h"
#include "ui/UIButton.h"
#include "ui/UIElement.h"
#include "ui/UIMessageDialog.h"
#include "ui/UIScreen.h"

namespace interfaces {

class BattleScreen : public ui::UIScreen
{
    PLATFORM_COMPONENT(BattleScreen)
protected:
    bool handleEscapeButton() override { return false; }
};

class PlayerBattleScreen : public ui::UIScreen
{
    PLATFORM_COMPONENT(PlayerBattleScreen)
public:
    platform::Event<PlayerBattleScreen*> onDefenceButtonClicked;
    platform::Event<PlayerBattleScreen*> onMagicButtonClicked;
    platform::Event<PlayerBattleScreen*> onSurrenderButtonClicked;

    platform::Ref<MagicScreen> magicScreen;
    platform::Ref<SurrenderScreen> surrenderScreen;
    platform::Ref<SquadInfoView> squadInfoView;
    platform::Ref<ui::UIMessageDialog> messageDialog;
    platform::Ref<BattleScreen> battleScreen;
    platform::Ref<MessageDialog> tutorialScreen;
    // The battle's touch layer; wired for the scene, used by no operation here.
    platform::Ref<ui::UIElement> elementsController;
    platform::Ref<ui::UIBackgroundEffect> backgroundEffect;
    platform::Ref<ui::UIButton> magicButton;
    platform::Ref<ui::UIButton> defenceButton;
    platform::Ref<ui::UIButton> surrenderButton;

    template <class V> void fields(V& v)
    {
        v("defenceButton", defenceButton);
        v("magicButton", magicButton);
        v("surrenderButton", surrenderButton);
    }

    // Once, by the commander: the backdrop is set up and the passive state shown.
    void Init();
    // For the whole battle.
    void DisableSurrender(bool value) { isSurrenderDisabled = value; }
    // Defence on, Surrender unless disabled, Magic when a spell can be cast.
    void SetCommandMode(bool castAvailable);
    void ShowCommandMode(bool castAvailable);
    // While a spell's target is chosen only Magic stays on.
    void SetCastMode(const gamedata::MagicScroll* scroll);
    void ShowCastMode(const gamedata::MagicScroll* scroll);
    // Shows the passive state in place of the command bar.
    void Hide();

protected:
    bool handleEscapeButton() override { return false; }
    void Start() override;

private:
    void OnDefence(ui::UIButton*) { onDefenceButtonClicked.Raise(this); }
    void OnMagic(ui::UIButton*) { onMagicButtonClicked.Raise(this); }
    void OnSurrender(ui::UIButton*) { onSurrenderButtonClicked.Raise(this); }
    void OnTutorialClosed(ui::UIScreen*);
    void OnPickerClosed(ui::UIScreen*);
    void ShowIfHidden();

    bool isSurrenderDisabled = false;
};

} // namespace interfaces
