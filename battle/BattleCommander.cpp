/*
 * Keeps one side's living squads and answers the battle rules both sides share. Squads come in
 * through AddSquad and leave through their destroyed event, so the checks see only those still
 * listed. Melee, shooting and held-cell checks turn positions into map cells, while the line of
 * fire is measured between cell positions in world space. Losses compare the scenario's army, slot
 * by slot, with the squads left. Init has to come first: without a scenario there is no army and
 * the round bound is not applied.
 */
#include "battle/BattleCommander.h"

#include <algorithm>
#include <optional>

#include "battle/BattleMap.h"
#include "battle/BattlefieldCell.h"
#include "battle/BattlefieldGenerator.h"
#include "battle/SquadController.h"
#include "foundation/Saturating.h"
#include "foundation/Utils.h"
#include "gamedata/ArmySystem.h"
#include "gamedata/ScenarioResources.h"

namespace battle {

namespace {

// The position the line of fire is measured at: the cell object's when the field has one, else the cell's centre.
platform::Vector3 CellPosition(BattleMap* field, platform::Vector3 point)
{
    if (BattlefieldCell* cell = field->GetCell(point))
        return cell->position();
    const BattleMap::Point p = field->WorldToMapPoint(point);
    return field->MapToWorldPoint(p.x, p.y, true);
}

} // namespace

void BattleCommander::Init(BattleScenario* value)
{
    scenario = value;
    if (BattleCommander* other = opponent.get())
        enemy = other;
}

gamedata::Creature::Morale BattleCommander::GetMorale(const gamedata::Creature& creature)
{
    using gamedata::Creature;
    const BattleScenario* s = battleScenario();
    const gamedata::ScenarioResources* records = s ? s->resources() : nullptr;
    const gamedata::ArmySystem* armySystem = records ? records->armySystem.get() : nullptr;
    const int32_t harmony = armySystem && s ? static_cast<int32_t>(armySystem->CalculateMorale(creature.kind, *army()))
                                            : static_cast<int32_t>(Creature::Morale::Med);
    // The sum saturates before it is clamped, so an extreme morale cannot wrap round: harmony 2
    // with morale -1 gives 1, harmony 0 with morale 5 gives 2.
    return static_cast<Creature::Morale>(std::clamp(foundation::SaturatingAdd(harmony, morale), 0, 2));
}

void BattleCommander::StartRound(int32_t round)
{
    CheckRoundLimit(round);
    // Set, not added: a cast left over from the last round is lost.
    castsLeft = DEFAULT_CASTS_COUNT;
}

gamedata::BattleData::Setting BattleCommander::battleSetting() const
{
    const BattleScenario* s = scenario.get();
    return s ? s->setting() : gamedata::BattleData::Setting::Forest;
}

// The scenario's map comes first, then the one found on the scene. The result may be null, and the
// adjacency, line-of-fire and held-cell checks need a map.
BattleMap* BattleCommander::map() const
{
    const BattleScenario* s = scenario.get();
    if (s && s->map)
        return s->map.get();
    return dynamic_cast<BattleMap*>(grid::Map::Find());
}

void BattleCommander::AddSquad(SquadController* squad)
{
    squad->onDestroyed.Add(this, &BattleCommander::OnSquadDestroyed);
    squad->node()->SetParent(node(), true);
    squads.push_back(squad);
    // Raised after the squad is in the list, so subscribers already find it there.
    onSquadAdded(this, squad);
}

void BattleCommander::OnSquadDestroyed(SquadController* squad)
{
    squad->onDestroyed.Remove(this, &BattleCommander::OnSquadDestroyed);
    const auto found = std::find(squads.begin(), squads.end(), static_cast<BattleSquad*>(squad));
    // A squad that is not listed raises no onSquadRemoved.
    if (found == squads.end())
        return;
    squads.erase(found);
    onSquadRemoved(this, squad);
}

std::vector<SquadController*> BattleCommander::squadsControllers() const
{
    std::vector<SquadController*> list;
    list.reserve(squads.size());
    for (BattleSquad* s : squads)
        list.push_back(static_cast<SquadController*>(s));
    return list;
}

std::vector<SquadController*> BattleCommander::enemySquads() const
{
    std::vector<SquadController*> list;
    if (!enemy)
        return list;
    list.reserve(enemy->squads.size());
    for (BattleSquad* s : enemy->squads)
        list.push_back(static_cast<SquadController*>(s));
    return list;
}

bool BattleCommander::CheckMeleeAttack(SquadController* squadA, SquadController* squadB)
{
    return map()->IsPointsConnected(squadA->position(), squadB->position());
}

// One adjacent enemy squad is enough to stop the shot; without an opposing side nothing does.
bool BattleCommander::IsAvailableRangeAttack(SquadController* squad)
{
    BattleMap* field = map();
    if (!enemy)
        return true;
    for (BattleSquad* s : enemy->squads)
        if (field->IsPointsConnected(squad->position(), static_cast<SquadController*>(s)->position()))
            return false;
    return true;
}

// Candidates are projected onto the line from shooter to target and sorted by distance, and the
// first one near enough to the line is returned.
std::optional<platform::Vector3> BattleCommander::Blocker(SquadController* squad, SquadController* target)
{
    BattleMap* field = map();
    const platform::Vector3 from = CellPosition(field, squad->position());
    const platform::Vector3 to = CellPosition(field, target->position());
    const float dist = glm::length(to - from);
    // Both at one place: there is no direction to work out, and the division below would be by
    // zero.
    if (dist <= 0.0f)
        return std::nullopt;
    const platform::Vector3 dir = (to - from) / dist;

    std::vector<platform::Vector3> blockers;
    // An owner that is not a BattleSide adds no squads; the obstacles still count.
    if (const auto* side = dynamic_cast<const BattleSide*>(target->commander()))
        for (BattleSquad* s : side->squads)
            if (s != target)
                blockers.push_back(CellPosition(field, static_cast<SquadController*>(s)->position()));
    // BattleCastle takes fallen walls out of this list, and so they stop blocking.
    for (const platform::Ref<MapObstacle>& obstacle : field->obstacles())
        if (MapObstacle* o = obstacle.get())
            blockers.push_back(CellPosition(field, o->position()));

    std::vector<platform::Vector3> between;
    for (const platform::Vector3& c : blockers) {
        // How far along the line the cell lies: with the target 10 away, 4 counts, while -2
        // (behind the shooter) and 10 (level with the target) do not.
        const float p = glm::dot(dir, c - from);
        if (p > 0.0f && p < dist)
            between.push_back(c);
    }
    // Nearest first; equal distances keep their order.
    std::stable_sort(between.begin(), between.end(), [&](const platform::Vector3& a, const platform::Vector3& b) {
        return glm::dot(a - from, a - from) < glm::dot(b - from, b - from);
    });
    const platform::Ray line{from, dir};
    for (const platform::Vector3& c : between)
        if (foundation::Utils::DistanceToLine(line, c) < BattleMap::HEX_RADIUS)
            return c;
    return std::nullopt;
}

BattlefieldCell* BattleCommander::GetObstacles(SquadController* squad, SquadController* target)
{
    const std::optional<platform::Vector3> blocker = Blocker(squad, target);
    // Null also when the field has no cell object there, which is why CheckObstacles asks Blocker
    // itself.
    return blocker ? map()->GetCell(*blocker) : nullptr;
}

bool BattleCommander::CheckObstacles(SquadController* squad, SquadController* target)
{
    return Blocker(squad, target).has_value();
}

const std::vector<gamedata::Squad>* BattleCommander::army() const
{
    const BattleScenario* s = scenario.get();
    if (!s)
        return nullptr;
    // The comparison is made on one common base, as the bases of this class can have different
    // addresses. A side that is not the player's gets the enemy army.
    return s->playerCommander() == static_cast<const BattleScenarioCommander*>(this) ? &s->playerSquads()
                                                                                     : &s->enemySquads();
}

void BattleCommander::CheckRoundLimit(int32_t round)
{
    BattleScenario* s = scenario.get();
    // Round 100 is still fought; the start of round 101 ends the battle, unless it is already
    // finished.
    if (!s || s->finished() || round <= MAX_ROUNDS)
        return;
    auto strength = [](const BattleSide* side) {
        float total = 0.0f;
        if (side)
            for (BattleSquad* squad : side->squads)
                total += static_cast<SquadController*>(squad)->hitpoints;
        return total;
    };
    const BattleSide* player = s->playerCommander();
    const BattleSide* other = s->enemyCommander();
    // A missing side counts as 0, and a tie, say 40 to 40, is a surrender.
    if (strength(player) > strength(other))
        s->Dominate();
    else
        s->Surrender();
}

bool BattleCommander::IsHeld(grid::Pathfinder::Point cell, const SquadController* except) const
{
    BattleMap* field = map();
    for (const BattleSide* side : {static_cast<const BattleSide*>(this), static_cast<const BattleSide*>(enemy)}) {
        if (!side)
            continue;
        for (BattleSquad* s : side->squads) {
            auto* other = static_cast<SquadController*>(s);
            if (other != except && field->WorldToMapPoint(other->position()).Equals(cell))
                return true;
        }
    }
    return false;
}

void BattleCommander::UpdateSquadLosses(std::vector<gamedata::Squad>& list)
{
    // Each slot's loss is read before that slot is reduced, so list may be the scenario's own
    // army: 20 creatures with 13 left lose 7 and become 13.
    for (size_t slot = 0; slot < list.size(); ++slot)
        if (!list[slot].isEmpty())
            list[slot].amount = foundation::SaturatingSub(list[slot].amount, GetLosses(static_cast<int32_t>(slot)));
}

int32_t BattleCommander::GetLosses(int32_t slot)
{
    const std::vector<gamedata::Squad>* list = army();
    if (!list || slot < 0 || slot >= static_cast<int32_t>(list->size()))
        return 0;
    const gamedata::Squad& entry = (*list)[static_cast<size_t>(slot)];
    for (BattleSquad* s : squads) {
        const auto* squad = static_cast<SquadController*>(s);
        if (squad->slot == slot)
            // Never below 0: a squad's amount comes back from float hit points, which may round above the slot's.
            return std::max(0, foundation::SaturatingSub(entry.amount, squad->amount()));
    }
    // No living squad has this slot, so the whole entry is lost.
    return entry.amount;
}

} // namespace battle
