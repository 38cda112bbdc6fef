/*
 * Works out which cells and squads a touch can mean, and shows them with highlights and the
 * cursor. HighlightMap for a squad sets squadPoint, moves and targetsList, which selection and
 * aiming then read, so it has to run before them; the spell overload replaces only the targets. In
 * melee a touch goes through CellAt and SelectOptimalAttackPoint to SelectMeleeAttackPoint, which
 * moves the selected cell and the cursor together. Bind must precede everything, as side is used
 * unchecked.
 */
#include "battle/PlayerBattleTargeting.h"

#include <algorithm>
#include <limits>

#include "battle/BattleCursor.h"
#include "battle/MagicSpell.h"
#include "battle/PlayerBattleController.h"
#include "battle/SquadController.h"

namespace battle {

using gamedata::Creature;
using Highlight = BattlefieldCell::Highlight;

void PlayerBattleTargeting::Bind(PlayerBattleController* owner)
{
    side = owner;
}

BattleMap* PlayerBattleTargeting::map() const
{
    return side->map();
}

// ---- geometry

BattleMap::Point PlayerBattleTargeting::PointOf(SquadController* squad) const
{
    return map()->WorldToMapPoint(squad->position());
}

platform::Vector3 PlayerBattleTargeting::WorldOf(Point point) const
{
    return map()->MapToWorldPoint(point.x, point.y, true);
}

bool PlayerBattleTargeting::CellContains(Point cell, platform::Vector3 point) const
{
    BattleMap* field = map();
    // The cell object's own shape decides when there is one. Without it the cell is a circle of
    // HEX_RADIUS round its centre, compared in squares to spare the root; a point exactly on the
    // circle is outside.
    if (BattlefieldCell* object = field->GetCell(cell))
        return object->Contains(point);
    const platform::Vector3 centre = field->MapToWorldPoint(cell.x, cell.y, false);
    const float dx = point.x - centre.x;
    const float dy = point.y - centre.y;
    return dx * dx + dy * dy < BattleMap::HEX_RADIUS * BattleMap::HEX_RADIUS;
}

std::optional<BattleMap::Point> PlayerBattleTargeting::CellAt(platform::Vector3 point) const
{
    const Point cell = map()->WorldToMapPoint(point);
    // The map's conversion alone doesn't prove a hit, so a point that its cell doesn't contain
    // counts as no cell.
    if (!CellContains(cell, point))
        return std::nullopt;
    return cell;
}

bool PlayerBattleTargeting::IsNextTo(SquadController* a, SquadController* b) const
{
    return map()->IsPointsConnected(a->position(), b->position());
}

std::vector<BattleMap::Point> PlayerBattleTargeting::Reachable(std::vector<Point> points, SquadController* mover) const
{
    // Only air movement is filtered here: cells already held are taken out, so that a flyer isn't
    // offered one to land on. Other movers get their points back unchanged.
    if (mover->movementType() != grid::Movement::Type::Air)
        return points;
    std::erase_if(points, [&](const Point& p) { return side->IsHeld(p, nullptr); });
    return points;
}

std::vector<BattleMap::Point> PlayerBattleTargeting::AttackPoints(SquadController* squad,
                                                                  SquadController* target) const
{
    // A missing squad has no attack points, but the target must not be null.
    if (!squad)
        return {};
    std::vector<Point> points =
        map()->GetAttackPoints(squad->position(), target->position(), squad->speed(), squad->movementType());
    return Reachable(std::move(points), squad);
}

// Gives the squad only if the last HighlightMap listed it; null, other elements and squads that
// are no targets give null.
SquadController* PlayerBattleTargeting::AsTarget(gamedata::InteractiveElement* element) const
{
    auto* squad = dynamic_cast<SquadController*>(element);
    if (!squad)
        return nullptr;
    const auto listed = [squad](const platform::Ref<SquadController>& t) { return t == squad; };
    return std::any_of(targetsList.begin(), targetsList.end(), listed) ? squad : nullptr;
}

std::vector<SquadController*> PlayerBattleTargeting::targets() const
{
    std::vector<SquadController*> list;
    list.reserve(targetsList.size());
    // References whose squad is gone are skipped, so the result may be shorter than targetsList.
    for (const platform::Ref<SquadController>& t : targetsList)
        if (SquadController* squad = t.get())
            list.push_back(squad);
    return list;
}

// ---- highlights

BattlefieldCell::Highlight PlayerBattleTargeting::HighlightOf(Point point) const
{
    BattlefieldCell* cell = map()->GetCell(point);
    return cell ? cell->highlight() : Highlight::None;
}

void PlayerBattleTargeting::SetHighlight(Point point, Highlight highlight)
{
    if (BattlefieldCell* cell = map()->GetCell(point))
        cell->SetHighlight(highlight);
}

void PlayerBattleTargeting::ClearHighlights()
{
    if (BattleMap* field = map())
        field->ClearCells();
}

void PlayerBattleTargeting::HighlightMap(SquadController* squad)
{
    ClearHighlights();
    targetsList.clear();
    // Forgotten along with the highlights, or the next SelectPoint would paint the old cell as a
    // move point of the new squad.
    selected.reset();
    squadPoint = PointOf(squad);
    SetHighlight(*squadPoint, Highlight::Element);
    std::vector<Point> points = map()->GetMovePoints(squad->position(), squad->speed(), squad->movementType());
    // The squad's own cell is no move, and leaving it in would repaint it from Element to Point.
    std::erase(points, *squadPoint);
    moves = Reachable(std::move(points), squad);
    for (const Point& p : moves)
        SetHighlight(p, Highlight::Point);
    // A shooter may target each enemy at any distance. Others need the enemy next to them or at
    // least one cell within reach to strike from, and the costlier AttackPoints is asked last.
    const bool shooter = squad->attackType() == Creature::AttackType::Range;
    for (SquadController* e : side->enemySquads())
        if (shooter || IsNextTo(squad, e) || !AttackPoints(squad, e).empty()) {
            targetsList.emplace_back(e);
            SetHighlight(PointOf(e), Highlight::Target);
        }
}

bool PlayerBattleTargeting::HighlightMap(MagicSpell* spell)
{
    ClearHighlights();
    targetsList.clear();
    const bool hostile = spell->target == MagicSpell::Target::Enemy;
    for (SquadController* squad : hostile ? side->enemySquads() : side->squadsControllers())
        if (spell->CheckSpell(squad))
            targetsList.emplace_back(squad);
    // By now the old highlights and targets are gone; on false, OnMagicScrollSelected goes back to
    // command mode.
    if (targetsList.empty())
        return false;
    for (SquadController* squad : targets())
        SetHighlight(PointOf(squad), hostile ? Highlight::Target : Highlight::Element);
    return true;
}

void PlayerBattleTargeting::SelectPoint(std::optional<Point> point)
{
    if (point == selected)
        return;
    // A selected cell comes from moves, so Point is the highlight it had before.
    if (selected)
        SetHighlight(*selected, Highlight::Point);
    // A point outside moves only clears the selection, so selected is either empty or a cell the
    // squad can move to.
    if (point && std::find(moves.begin(), moves.end(), *point) != moves.end()) {
        selected = point;
        SetHighlight(*point, Highlight::Select);
    } else {
        selected.reset();
    }
}

// squadPoint is kept; the next HighlightMap for a squad overwrites it.
void PlayerBattleTargeting::Clear()
{
    moves.clear();
    targetsList.clear();
    ClearHighlights();
    selected.reset();
    HideCursor();
}

// ---- cursors

void PlayerBattleTargeting::HideCursor()
{
    if (BattleCursor* cursor = side->battleCursor.get())
        cursor->Hide();
}

// Hides the cursor and gives null when there is nothing to aim at, so callers need only one check
// before Show.
BattleCursor* PlayerBattleTargeting::CursorToShow(bool aimed) const
{
    BattleCursor* cursor = side->battleCursor.get();
    if (cursor && !aimed) {
        cursor->Hide();
        return nullptr;
    }
    return cursor;
}

void PlayerBattleTargeting::SelectMeleeAttackPoint(std::optional<Point> point, std::optional<Point> target)
{
    SelectPoint(point);
    // Without a cell to move to, the sword starts from the squad's own cell. Reading target here
    // is sound because CursorToShow gives null when it is empty.
    if (BattleCursor* cursor = CursorToShow(target.has_value()))
        cursor->Show(point ? *point : squadPoint.value_or(*target), *target, BattleCursor::Type::Sword);
}

void PlayerBattleTargeting::SelectOptimalAttackPoint(SquadController* squad, platform::Vector3 point,
                                                     SquadController* target)
{
    const std::optional<Point> cell = CellAt(point);
    if (!squad || !cell) {
        SelectMeleeAttackPoint(std::nullopt, std::nullopt);
        return;
    }
    const Point targetCell = PointOf(target);
    // The touch is on the target itself, so the cell to strike from is chosen for the player. A
    // neighbour strikes from where it stands, hence no move point.
    if (CellContains(*cell, target->position())) {
        if (IsNextTo(squad, target)) {
            SelectMeleeAttackPoint(std::nullopt, targetCell);
            return;
        }
        // The free neighbour of the target nearest to the squad, the first of equals.
        std::optional<Point> best;
        float bestDistance = std::numeric_limits<float>::max();
        const platform::Vector3 from = squad->position();
        for (const Point& p : AttackPoints(squad, target)) {
            const float d = glm::length(WorldOf(p) - from);
            if (d < bestDistance) {
                bestDistance = d;
                best = p;
            }
        }
        // With no cell to strike from, both are empty and the cursor is hidden.
        SelectMeleeAttackPoint(best, best ? std::optional<Point>(targetCell) : std::nullopt);
        return;
    }
    // The touch is on the squad's own cell: it strikes without moving, which works only against a
    // neighbour.
    if (squadPoint && *cell == *squadPoint) {
        SelectMeleeAttackPoint(std::nullopt, IsNextTo(squad, target) ? std::optional<Point>(targetCell) : std::nullopt);
        return;
    }
    // Any other cell is the player's own choice and counts only if the target can be struck from
    // it.
    const std::vector<Point> points = AttackPoints(squad, target);
    if (std::find(points.begin(), points.end(), *cell) != points.end())
        SelectMeleeAttackPoint(cell, targetCell);
    else
        SelectMeleeAttackPoint(std::nullopt, std::nullopt);
}

void PlayerBattleTargeting::ShowRangeAttackCursor(SquadController* squad, SquadController* target)
{
    BattleCursor* cursor = CursorToShow(target && squad && squadPoint);
    if (!cursor)
        return;
    const Point cell = PointOf(target);
    // Points from the target towards the squad: a squad at (0, 0) and a target at (3, 4) give (-3,
    // -4), normalized to (-0.6, -0.8).
    platform::Vector3 d =
        map()->MapToWorldPoint(squadPoint->x, squadPoint->y, false) - map()->MapToWorldPoint(cell.x, cell.y, false);
    // A zero vector cannot be normalized, so coinciding centres get a fixed direction.
    d = glm::length(d) > 0.0f ? glm::normalize(d) : platform::Vector3(-1.0f, 0.0f, 0.0f);
    cursor->Show(cell, d,
                 side->CheckObstacles(squad, target) ? BattleCursor::Type::BrokenArrow : BattleCursor::Type::Arrow);
}

void PlayerBattleTargeting::ShowMagicCastCursor(SquadController* target)
{
    // Unlike the arrow, the wand has the same direction wherever the caster stands.
    if (BattleCursor* cursor = CursorToShow(target != nullptr))
        cursor->Show(PointOf(target), magicCastDirection, BattleCursor::Type::Wand);
}

} // namespace battle
