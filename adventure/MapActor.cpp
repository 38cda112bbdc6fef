/*
 * Gives map actors their shared behaviour: placement on a free cell, reactions to the hero's
 * spawn, the game speed and step starts, army upkeep, and the choice of a route to the hero. Bind
 * comes first, since placement, routes and the army read the map and the army rules it stores.
 * Each subscribing method remembers its source in a Ref, through which UnsubscribeActor later
 * detaches. Derived classes supply the record, the first army and the view through virtual
 * methods.
 */
#include "adventure/MapActor.h"

#include <algorithm>
#include <limits>

#include "adventure/Hero.h"
#include "adventure/PlayerController.h"
#include "adventure/Scenario.h"
#include "foundation/Game.h"

namespace adventure {

using platform::Vector3;

platform::Vector3 NearestFreePoint(worldmap::WorldMap& map, Vector3 point, grid::Movement::Type type,
                                   const grid::Movement* self, int32_t range)
{
    grid::MovementManager* manager = grid::MovementManager::Find();
    const worldmap::WorldMap::Point center = map.WorldToMapPoint(point);
    // The bounds test comes first, so the later tests see only cells on the map. Without a
    // movement manager no cell counts as held.
    auto free = [&](worldmap::WorldMap::Point cell) {
        if (!map.Contains(cell.x, cell.y))
            return false;
        const Vector3 at = map.MapToWorldPoint(cell, true);
        if (!map.CheckPoint(at, type))
            return false;
        const grid::Movement* holder = manager ? manager->GetAgent(cell) : nullptr;
        return !holder || holder == self;
    };
    if (free(center))
        return map.MapToWorldPoint(center, true);
    for (int32_t r = 1; r <= range; ++r)
        for (int32_t dy = -r; dy <= r; ++dy)
            for (int32_t dx = -r; dx <= r; ++dx) {
                // Skips the inside of the square, which smaller rings have already covered. For r
                // = 2 the offset (1, -1) has a maximum of 1 and is skipped, while (2, 0) is
                // tested. With range 3 the rings hold 8, 16 and 24 cells, so at most 49 are tested
                // with the centre.
                if (std::max(std::abs(dx), std::abs(dy)) != r)
                    continue;
                const worldmap::WorldMap::Point cell{center.x + dx, center.y + dy};
                if (free(cell))
                    return map.MapToWorldPoint(cell, true);
            }
    // The caller gets no sign that the search failed: the point comes back unchanged, even if its
    // cell is held or cannot be stood on.
    return point;
}

worldmap::WorldMap* MapActor::Bind(Scenario* owner)
{
    scenario = owner;
    worldmap::WorldMap* world = owner ? owner->worldMap() : nullptr;
    map = world;
    // scenario and map are overwritten on every call, but armySystem keeps its earlier value when
    // there is no owner or no holder.
    if (gamedata::ScenarioResources* holder = owner ? owner->holder() : nullptr)
        armySystem = holder->armySystem;
    return world;
}

gamedata::ScenarioResources* MapActor::records() const
{
    Scenario* owner = scenario.get();
    return owner ? owner->holder() : nullptr;
}

void MapActor::StandNear(Vector3 point)
{
    worldmap::WorldMap* world = map.get();
    if (!world)
        return;
    const grid::Movement* mover = movement.get();
    // Passing the actor's own mover lets it stay on a cell it already holds. Without a mover the
    // cell is tested for Land, and any holder blocks it.
    SetPosition(NearestFreePoint(*world, point, mover ? mover->type : grid::Movement::Type::Land, mover));
}

// player must not be null. One player is remembered, the one UnsubscribeActor detaches from.
void MapActor::ListenForHero(PlayerController* player)
{
    player->onHeroSpawned.Add(this, &MapActor::OnHeroSpawned);
    subscribedPlayer = player;
}

void MapActor::FollowSpeed(foundation::GameplaySetting* setting)
{
    setting->AddSpeedListener(this, &MapActor::OnSpeedUpdated);
    subscribedSetting = setting;
}

void MapActor::CountSteps(grid::Movement* mover)
{
    mover->onTurnStart.Add(this, &MapActor::OnTurnStart);
    subscribedMover = mover;
}

void MapActor::UnsubscribeActor()
{
    if (PlayerController* player = subscribedPlayer.get())
        player->onHeroSpawned.Remove(this, &MapActor::OnHeroSpawned);
    if (foundation::GameplaySetting* setting = subscribedSetting.get())
        setting->RemoveSpeedListener(this, &MapActor::OnSpeedUpdated);
    if (grid::Movement* mover = subscribedMover.get())
        mover->onTurnStart.Remove(this, &MapActor::OnTurnStart);
}

void MapActor::OnHeroSpawned(PlayerController*, Hero* spawned)
{
    heroReference = spawned;
}

void MapActor::OnSpeedUpdated(foundation::GameplaySetting*, int speed)
{
    // Out-of-range speeds use the nearest entry: with the default table -1 gives 1.0 and 5 gives
    // 1.5.
    SetAnimationSpeed(animationsSpeeds[static_cast<size_t>(std::clamp(speed, 0, 2))]);
}

void MapActor::SetAnimationSpeed(float value)
{
    if (ActorView* model = actorView())
        model->SetSpeed(value);
    Unit::SetAnimationSpeed(value);
}

void MapActor::OnTurnStart(grid::Movement*)
{
    // There is no floor, so a step started at 0 leaves -1.
    --actionPoints;
}

void MapActor::StopOnNextCell(grid::Movement& mover)
{
    // The destination has to be rewritten before the interrupt. Without a map the mover is
    // interrupted with its destination as it was.
    if (worldmap::WorldMap* world = map.get())
        mover.UpdateDestination(world->GetMapPosition(mover.destination()));
    mover.Interrupt();
}

void MapActor::GrowArmy()
{
    if (gamedata::ScenarioData::MilitantMapElementData* record = armyRecord())
        record->AddResources(weeklyArmyGrowth);
}

// An empty squad list counts as not yet generated. Without army rules the squads are returned as
// they stand, possibly empty. The pointer leads into the record, so it must not be kept beyond the
// record's life.
std::vector<gamedata::Squad>* MapActor::GetSquads()
{
    gamedata::ScenarioData::MilitantMapElementData* record = armyRecord();
    const gamedata::ArmySystem* army = armySystem.get();
    if (!record)
        return nullptr;
    if (army) {
        if (record->squads.empty())
            record->InitSquads(GenerateArmy(*army, record->GetResources()));
        else if (record->resources > 0)
            army->UpgradeArmy(record->squads, record->GetResources());
    }
    return &record->squads;
}

// The hero, the map and the movement must all be present. The limit applies only to the search
// along a moving hero's path; a standing hero is searched for without it.
std::vector<Vector3> MapActor::GetOptimalPathToHero(std::optional<float> limit)
{
    Hero* target = hero();
    worldmap::WorldMap* world = map.get();
    const grid::Movement::Type type = movement->type;
    if (!target->isMoving())
        return world->GetPath(position(), target, type);
    std::vector<Vector3> best;
    const std::shared_ptr<grid::Movement::Path> heroPath = target->path();
    if (!heroPath)
        return best;
    int32_t bestCost = std::numeric_limits<int32_t>::max();
    // Runs from the last index down to 0. The test compares before it decrements, so the unsigned
    // index is never used after wrapping and an empty path skips the loop.
    for (size_t i = heroPath->size(); i-- > 0;) {
        // One buffer serves all candidates. It is cleared so that the size counted below belongs
        // to this candidate alone.
        sharedPath.clear();
        const bool found = limit ? world->GetPath(position(), (*heroPath)[i], type, sharedPath, *limit)
                                 : world->GetPath(position(), (*heroPath)[i], type, sharedPath);
        if (!found)
            continue;
        // The hero's steps to the point plus the actor's own. Index 4 with an own path of 3 points
        // costs 7; index 2 with 6 points costs 8 and loses; index 1 with 6 points also costs 7 and
        // does not replace index 4.
        const int32_t cost = static_cast<int32_t>(i) + static_cast<int32_t>(sharedPath.size());
        // Strictly cheaper only: on a tie the meeting point farther along the hero's way is kept.
        if (cost < bestCost) {
            bestCost = cost;
            best = sharedPath;
        }
    }
    // Empty when no point of the hero's path could be reached.
    return best;
}

} // namespace adventure
