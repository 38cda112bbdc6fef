#pragma once
// The player's command machine over one turn of one of the player's squads: the touch layer's events and the
// defence button, read by the state the turn is in, become the squad's orders. Targeting tells what a touch lands
// on; the controller's spells enter and leave the Cast state through here.
//
// Once the battle has finished it takes no more commands.
#include <cstdint>
#include <memory>
#include <optional>

#include "gamedata/InteractiveElement.h"
#include "gamedata/MagicScroll.h"
#include "platform/Maths.h"
#include "platform/Object.h"

namespace battle {

class MagicSpell;
class PlayerBattleController;
class SquadController;

// Select is never entered.
enum class PlayerCommand : int32_t
{
    None = 0,
    Move = 1,
    Select = 2,
    Attack = 3,
    Cast = 4,
    Info = 5
};

class PlayerBattleTurn
{
public:
    using Element = gamedata::InteractiveElement;

    // The side whose turns this part runs; the controller binds its own parts once it is made.
    void Bind(PlayerBattleController* owner);

    // The squad's turn begins: no command, no scroll, its reach lit and the command bar shown.
    void StartTurn(SquadController* squad);

    void OnTouchBegan(platform::Vector3 point);
    void OnTouchMoved(platform::Vector3 point);
    void OnTouchEnded(platform::Vector3 point);
    void OnElementTouch(Element* element);
    void OnElementTap(Element* element);
    void OnElementMoved(Element* element, platform::Vector3 point);
    void OnElementSwipe(Element* element, platform::Vector3 point);
    void OnElementAssist(Element* element, Element* target);
    void OnElementLongTap(Element* element, float progress);
    void OnSelectionCancel();
    void OnDefenceButtonClicked();

    // The scroll picked on the spell screen, kept until it is cast or given up.
    void ChooseScroll(std::shared_ptr<const gamedata::MagicScroll> scroll) { chosenScroll = std::move(scroll); }
    void DropScroll() { chosenScroll.reset(); }
    // Cast mode for the spell: false, in the state it was, when the spell has no valid target.
    bool EnterCast(MagicSpell* spell);
    // The spell screen closed without a choice.
    void CancelCast();

    // The order is given (or the battle over): nothing lit, no command, the passive screen.
    void Clear();
    // Out of the squad's details, back to the state under them.
    void LeaveInfo();
    // The acting squad's reach lit again.
    void BackToCommandMode();

    PlayerCommand command() const { return commandValue; }
    SquadController* activeSquad() const;
    const std::shared_ptr<const gamedata::MagicScroll>& magicScroll() const { return chosenScroll; }

private:
    void HideInfo();

    // The controller that holds this part by value; a Ref, so that a cloned controller's part reads the clone.
    platform::Ref<PlayerBattleController> side;
    platform::Ref<SquadController> active;
    std::shared_ptr<const gamedata::MagicScroll> chosenScroll;
    PlayerCommand commandValue = PlayerCommand::None;
};

} // namespace battle
