/*
 * Turns touches, gestures on field elements and the defence button into orders for the acting
 * squad. A touch on the ground takes the command from None to Move and a touch on a target takes
 * it to Attack; a later event gives the order or falls back to None. What the finger has picked so
 * far lives in the targeting part, so a handler copies the cell it needs, calls Clear and orders
 * the squad last. StartTurn has to set the acting squad before a walk, a strike or a defence can
 * be ordered.
 */
#include "battle/PlayerBattleTurn.h"

#include "battle/PlayerBattleController.h"
#include "battle/SquadController.h"
#include "interfaces/InfoIndicator.h"
#include "interfaces/PlayerBattleScreen.h"
#include "interfaces/SquadInfoView.h"

namespace battle {

using gamedata::Creature;
using Command = PlayerCommand;
using Point = BattleMap::Point;

// Has to run before the other calls, which use side without a null check.
void PlayerBattleTurn::Bind(PlayerBattleController* owner)
{
    side = owner;
}

SquadController* PlayerBattleTurn::activeSquad() const
{
    return active.get();
}

// A null squad is accepted: no reach is lit, and the handlers then order no walk, strike or
// defence.
void PlayerBattleTurn::StartTurn(SquadController* squad)
{
    active = squad;
    commandValue = Command::None;
    chosenScroll.reset();
    if (squad)
        side->targeting().HighlightMap(squad);
    if (interfaces::PlayerBattleScreen* s = side->screen())
        s->ShowCommandMode(side->spellcastsCount() > 0);
}

// ---- leaving a state

void PlayerBattleTurn::Clear()
{
    // The cells go with their highlight: a tap on one while the order plays out, or during the other side's turn,
    // would send the squad off a second time.
    side->targeting().Clear();
    // The acting squad and the chosen scroll survive this; only the lit cells, the command and the
    // screen go.
    commandValue = Command::None;
    if (interfaces::PlayerBattleScreen* s = side->screen())
        s->Hide();
}

void PlayerBattleTurn::HideInfo()
{
    if (interfaces::PlayerBattleScreen* s = side->screen())
        if (interfaces::SquadInfoView* info = s->squadInfoView.get())
            info->Hide();
}

void PlayerBattleTurn::LeaveInfo()
{
    if (commandValue != Command::Info)
        return;
    // No field remembers which state Info was opened from, so the kept scroll tells Cast from the
    // rest. An interrupted Move or Attack does not come back: the player starts again from None.
    commandValue = chosenScroll ? Command::Cast : Command::None;
    HideInfo();
}

void PlayerBattleTurn::BackToCommandMode()
{
    if (SquadController* squad = active.get())
        side->targeting().HighlightMap(squad);
}

// Lighting the targets doubles as the test for having one, so the command changes only after it
// has succeeded.
bool PlayerBattleTurn::EnterCast(MagicSpell* spell)
{
    if (!side->targeting().HighlightMap(spell))
        return false;
    commandValue = Command::Cast;
    return true;
}

// Leaves the screen's mode alone, whereas a cast given up by a touch in OnTouchEnded also shows
// the command bar.
void PlayerBattleTurn::CancelCast()
{
    chosenScroll.reset();
    commandValue = Command::None;
    BackToCommandMode();
}

// ---- the touches

void PlayerBattleTurn::OnTouchBegan(platform::Vector3 point)
{
    if (side->finished())
        return;
    // A touch that OnElementTouch has already made an Attack is no longer None, so a squad under
    // the finger is not taken for ground as well.
    if (commandValue == Command::None) {
        commandValue = Command::Move;
        PlayerBattleTargeting& aim = side->targeting();
        aim.SelectPoint(aim.CellAt(point));
    } else if (commandValue == Command::Info) {
        HideInfo();
    }
}

void PlayerBattleTurn::OnTouchMoved(platform::Vector3 point)
{
    if (side->finished())
        return;
    if (commandValue == Command::Move) {
        PlayerBattleTargeting& aim = side->targeting();
        // Selecting anew on each move lets the finger leave the reachable cells, which drops the
        // selection, and come back to pick another.
        aim.SelectPoint(aim.CellAt(point));
    }
}

void PlayerBattleTurn::OnTouchEnded(platform::Vector3 point)
{
    if (side->finished())
        return;
    PlayerBattleTargeting& aim = side->targeting();
    switch (commandValue) {
    case Command::Move: {
        const std::optional<Point> cell = aim.CellAt(point);
        const std::optional<Point> selected = aim.selectedPoint();
        SquadController* squad = active.get();
        // The finger must lift over the very cell that is selected. Lifting over a neighbouring
        // cell, off the field or where the squad cannot walk gives no order and returns to None.
        if (selected && cell && *selected == *cell && squad) {
            const platform::Vector3 goal = aim.WorldOf(*cell);
            // Cleared before the order, not after it: a walk that cannot start ends the turn
            // inside Move, and a later Clear could wipe what the next turn has set up.
            Clear();
            squad->Move(goal);
        } else {
            aim.SelectPoint(std::nullopt);
            commandValue = Command::None;
        }
        break;
    }
    // A touch that ends while still in Cast gives the spell up: the squad's reach and the command
    // bar return and the scroll is dropped.
    case Command::Cast:
        commandValue = Command::None;
        BackToCommandMode();
        if (interfaces::PlayerBattleScreen* s = side->screen())
            s->ShowCommandMode(side->spellcastsCount() > 0);
        chosenScroll.reset();
        break;
    case Command::Info:
        commandValue = chosenScroll ? Command::Cast : Command::None;
        break;
    default:
        break;
    }
}

void PlayerBattleTurn::OnElementTouch(Element* element)
{
    if (side->finished())
        return;
    PlayerBattleTargeting& aim = side->targeting();
    SquadController* target = aim.AsTarget(element);
    if (!target)
        return;
    SquadController* squad = active.get();
    // Move is accepted because OnTouchBegan may have read the same touch as a step before the
    // element reported it. Attack is accepted so that touching another target aims anew.
    switch (commandValue) {
    case Command::None:
    case Command::Move:
    case Command::Attack:
        commandValue = Command::Attack;
        // attackType() gives Melee for a ranged creature that has no shot at the moment, so such a
        // squad is aimed through a cell to strike from, like other melee squads.
        if (squad && squad->attackType() == Creature::AttackType::Range)
            aim.ShowRangeAttackCursor(squad, target);
        else
            aim.SelectOptimalAttackPoint(squad, target->position(), target);
        break;
    case Command::Cast:
        aim.ShowMagicCastCursor(target);
        break;
    default:
        break;
    }
}

void PlayerBattleTurn::OnElementMoved(Element* element, platform::Vector3 point)
{
    if (side->finished())
        return;
    PlayerBattleTargeting& aim = side->targeting();
    auto* squad = dynamic_cast<SquadController*>(element);
    SquadController* own = active.get();
    if (commandValue == Command::Cast) {
        // Passing nullptr hides the wand once the finger leaves the target's cell; moving back
        // shows it again.
        if (SquadController* target = aim.AsTarget(element))
            aim.ShowMagicCastCursor(aim.CellContains(aim.PointOf(target), point) ? target : nullptr);
    } else if (commandValue == Command::Attack && squad && own) {
        // A shot depends only on the finger being over the target's cell. A melee strike needs the
        // exact point, because where the finger lies decides the cell to strike from.
        if (own->attackType() == Creature::AttackType::Range)
            aim.ShowRangeAttackCursor(own, aim.CellContains(aim.PointOf(squad), point) ? squad : nullptr);
        else
            aim.SelectOptimalAttackPoint(own, point, squad);
    }
}

void PlayerBattleTurn::OnElementTap(Element* element)
{
    if (side->finished())
        return;
    PlayerBattleTargeting& aim = side->targeting();
    SquadController* target = aim.AsTarget(element);
    SquadController* squad = active.get();
    if (commandValue == Command::Cast) {
        // A tap on something the spell cannot act on changes nothing here, so Cast goes on.
        if (target)
            side->CastMagicSpell(target);
        return;
    }
    if (commandValue != Command::Attack || !squad)
        return;
    auto* other = dynamic_cast<SquadController*>(element);
    if (!other)
        return;
    const std::optional<Point> selected = aim.selectedPoint();
    if (squad->attackType() == Creature::AttackType::Range) {
        Clear();
        squad->Attack(other);
    } else if (!selected) {
        // Without a selected cell there is no walk, so the strike is possible only from where the
        // squad stands. From farther away the tap falls back to None.
        if (aim.IsNextTo(squad, other)) {
            Clear();
            squad->Attack(other);
        } else {
            commandValue = Command::None;
        }
    } else {
        const platform::Vector3 from = aim.WorldOf(*selected);
        Clear();
        squad->Attack(other, from);
    }
}

void PlayerBattleTurn::OnElementSwipe(Element* element, platform::Vector3 point)
{
    if (side->finished())
        return;
    PlayerBattleTargeting& aim = side->targeting();
    SquadController* squad = active.get();
    if (commandValue == Command::Cast) {
        // Only a release inside the target's own cell casts; a release elsewhere leaves the Cast
        // state as it is.
        if (SquadController* target = aim.AsTarget(element); target && aim.CellContains(aim.PointOf(target), point))
            side->CastMagicSpell(target);
        return;
    }
    auto* other = dynamic_cast<SquadController*>(element);
    if (commandValue != Command::Attack || !squad || !other)
        return;
    if (squad->attackType() == Creature::AttackType::Range) {
        if (aim.CellContains(aim.PointOf(other), point)) {
            Clear();
            squad->Attack(other);
        } else {
            // Released off the target: the shot is abandoned.
            aim.HideCursor();
            commandValue = Command::None;
        }
        return;
    }
    const std::optional<Point> cell = aim.CellAt(point);
    const std::optional<Point> squadPoint = aim.squadCell();
    const std::optional<Point> selected = aim.selectedPoint();
    // A release over the squad's own cell means striking without a walk, so adjacency is checked
    // here. The selected cell is the other way in, and the squad walks there first.
    if (cell && squadPoint && *cell == *squadPoint && aim.IsNextTo(squad, other)) {
        Clear();
        squad->Attack(other);
    } else if (cell && selected && *cell == *selected) {
        const platform::Vector3 from = aim.WorldOf(*selected);
        Clear();
        squad->Attack(other, from);
    } else {
        aim.HideCursor();
        commandValue = Command::None;
    }
}

// Handles a drag from an enemy that ends on the acting squad as a strike in place, for an adjacent
// melee squad only. Other pairings abandon the aim.
void PlayerBattleTurn::OnElementAssist(Element* element, Element* target)
{
    if (side->finished() || commandValue != Command::Attack)
        return;
    PlayerBattleTargeting& aim = side->targeting();
    SquadController* squad = active.get();
    auto* other = dynamic_cast<SquadController*>(element);
    if (squad && other && target == squad && squad->attackType() == Creature::AttackType::Melee &&
        aim.IsNextTo(squad, other)) {
        Clear();
        squad->Attack(other);
        return;
    }
    aim.HideCursor();
    commandValue = Command::None;
}

void PlayerBattleTurn::OnElementLongTap(Element* element, float progress)
{
    if (side->finished())
        return;
    auto* squad = dynamic_cast<SquadController*>(element);
    if (!squad)
        return;
    interfaces::InfoIndicator* indicator = side->infoIndicator.get();
    // Until the hold is complete only the indicator fills, and details still open from before are
    // closed.
    if (progress < 1.0f) {
        LeaveInfo();
        if (indicator)
            indicator->Show(squad->position(), progress);
        return;
    }
    // Further events at full progress find Info already set and must not reopen the details.
    if (commandValue == Command::Info)
        return;
    PlayerBattleTargeting& aim = side->targeting();
    aim.SelectPoint(std::nullopt);
    aim.HideCursor();
    commandValue = Command::Info;
    if (interfaces::PlayerBattleScreen* s = side->screen())
        if (interfaces::SquadInfoView* info = s->squadInfoView.get()) {
            interfaces::SquadInfoView::Squad shown;
            shown.creature = squad->creature.get();
            // This is what the squad's last, possibly wounded creature has left, not the squad's
            // total.
            shown.health = squad->health();
            shown.morale = squad->morale;
            shown.attack = squad->attack;
            shown.speed = squad->speed();
            shown.position = squad->position();
            if (shown.creature)
                info->Show(shown);
        }
    if (indicator) {
        indicator->SetProgress(1.0f);
        indicator->Hide();
    }
}

void PlayerBattleTurn::OnSelectionCancel()
{
    if (side->finished() || commandValue != Command::Attack)
        return;
    PlayerBattleTargeting& aim = side->targeting();
    // The command stays Attack, so a further OnElementMoved can still pick a cell and bring the
    // cursor back.
    aim.SelectPoint(std::nullopt);
    aim.HideCursor();
}

void PlayerBattleTurn::OnDefenceButtonClicked()
{
    if (side->finished())
        return;
    SquadController* squad = active.get();
    if (!squad || squad->state() != SquadController::State::Active)
        return;
    // Comes before Clear, which resets the command: with Info gone, LeaveInfo would return early
    // and leave the details open.
    LeaveInfo();
    Clear();
    squad->Defense();
}

} // namespace battle
