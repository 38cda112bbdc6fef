#pragma once
// What a touch on the field means to the player's side: the cells the acting squad can reach and the squads it (or
// a spell) can act on, lit on the field; the cell under a touch; the cell a strike would start from; and the cursor
// that shows which way a strike, a shot or a spell goes. It decides nothing about the turn: the command machine
// (PlayerBattleTurn) asks it and gives the orders.
#include <optional>
#include <vector>

#include "battle/BattleMap.h"
#include "battle/BattlefieldCell.h"
#include "gamedata/InteractiveElement.h"
#include "platform/Maths.h"
#include "platform/Object.h"

namespace battle {

class BattleCursor;
class MagicSpell;
class PlayerBattleController;
class SquadController;

class PlayerBattleTargeting
{
public:
    using Point = BattleMap::Point;

    // The side whose squads and cursor this part reads; the controller binds its own parts once it is made.
    void Bind(PlayerBattleController* owner);

    Point PointOf(SquadController* squad) const;
    platform::Vector3 WorldOf(Point point) const;
    // The cell under the point, when the point lies inside it.
    std::optional<Point> CellAt(platform::Vector3 point) const;
    bool CellContains(Point cell, platform::Vector3 point) const;
    bool IsNextTo(SquadController* a, SquadController* b) const;
    // The element as one of the squads the command may act on; nullptr otherwise.
    SquadController* AsTarget(gamedata::InteractiveElement* element) const;

    // The acting squad's cell, the cells it can walk to and the enemies it can strike.
    void HighlightMap(SquadController* squad);
    // The squads the spell may be cast on; false, lighting nothing, when there is none.
    bool HighlightMap(MagicSpell* spell);
    // The highlight a cell shows; None off the field or without cell objects.
    BattlefieldCell::Highlight HighlightOf(Point point) const;
    // Selects the point when the squad can walk there, else nothing.
    void SelectPoint(std::optional<Point> point);
    // Nothing lit, nothing offered, nothing selected, no cursor.
    void Clear();

    // The cell a melee strike on target would start from, for a touch at point, and its sword cursor.
    void SelectOptimalAttackPoint(SquadController* squad, platform::Vector3 point, SquadController* target);
    // The arrow (broken where the line of fire is blocked) from the squad to target; hidden without a target.
    void ShowRangeAttackCursor(SquadController* squad, SquadController* target);
    // The wand over target; hidden without one.
    void ShowMagicCastCursor(SquadController* target);
    void HideCursor();

    std::optional<Point> selectedPoint() const { return selected; }
    std::optional<Point> squadCell() const { return squadPoint; }
    const std::vector<Point>& movePoints() const { return moves; }
    std::vector<SquadController*> targets() const;

private:
    BattleMap* map() const;
    void SetHighlight(Point point, BattlefieldCell::Highlight highlight);
    void ClearHighlights();
    // Cells a walk may end on: a flyer is never offered a cell another squad holds.
    std::vector<Point> Reachable(std::vector<Point> points, SquadController* mover) const;
    std::vector<Point> AttackPoints(SquadController* squad, SquadController* target) const;
    void SelectMeleeAttackPoint(std::optional<Point> point, std::optional<Point> target);
    // The scene's cursor when something is aimed at; hidden, and nullptr, when nothing is.
    BattleCursor* CursorToShow(bool aimed) const;

    // The controller that holds this part by value; a Ref, so that a cloned controller's part reads the clone.
    platform::Ref<PlayerBattleController> side;
    std::vector<Point> moves;
    std::vector<platform::Ref<SquadController>> targetsList;
    std::optional<Point> selected;
    std::optional<Point> squadPoint;
    // Up turned by 60 degrees about the view axis.
    platform::Vector3 magicCastDirection{-0.8660254f, 0.5f, 0.0f};
};

} // namespace battle
