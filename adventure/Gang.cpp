/*
 * Runs a gang's life on the world map: it stands at its spawn cell, weighs its army against the
 * hero's, and then attacks, chases or walks home. Init copies the tunables, binds the record and
 * subscribes to the clock and the mover; Unsubscribe undoes this on destruction. On a world turn
 * OnNextTurn refills the action points, then calls Decide and Move in that order, because Move
 * acts on the state Decide leaves. OnTurnEnded checks again for a neighbouring hero while the gang
 * walks. The army ratio is kept in armyRate between turns, and sharedPath is scratch space for the
 * route searches.
 */
#include "adventure/Gang.h"

#include <algorithm>
#include <limits>

#include "adventure/Hero.h"
#include "adventure/PersonsManager.h"
#include "adventure/PlayerController.h"
#include "adventure/Scenario.h"
#include "foundation/Game.h"
#include "foundation/Utils.h"
#include "platform/Random.h"
#include "worldmap/WorldTimeEngine.h"

namespace adventure {

using gamedata::ScenarioData;
using platform::Vector3;

// ---- BanditView --------------------------------------------------------------------------------------------------

void BanditView::OnStepAnimation()
{
    platform::Renderer* renderer = banditRenderer.get();
    platform::AudioSource* source = audioSource.get();
    // A hidden model stays silent and keeps its clip index. The check for an empty list also
    // protects the modulo below from dividing by zero.
    if (!renderer || !renderer->isVisible() || !source || stepsClips.empty())
        return;
    const int32_t count = static_cast<int32_t>(stepsClips.size());
    // Never the same clip twice running where there is another.
    const int32_t offset = platform::Random::Range(1, std::max(1, count - 1));
    // The step is added to the old index and wrapped. With four clips, index 3 and offset 1 give
    // (3 + 1) % 4 = 0; with a single clip the result is 0 whatever the offset.
    stepsClipIndex = (stepsClipIndex % count + offset) % count;
    source->clip = stepsClips[static_cast<size_t>(stepsClipIndex)];
    source->pitch = platform::Random::Range(minPitch, maxPitch);
    source->Play();
}

// ---- Gang --------------------------------------------------------------------------------------------------------

void Gang::Init(Scenario* owner, const ScenarioData::Gang& record)
{
    // The class's authored tunables, by the template's name, which its clones keep.
    if (const PersonsManager* persons = PersonsManager::Find())
        if (const GangTunables* tunables = persons->GetGangTunables(node()->name())) {
            // These values must be in place before the subscriptions below, since aggressive
            // decides which of them are made.
            aggressive = tunables->aggressive;
            aggressiveRate = tunables->aggressiveRate;
            visibleRange = tunables->visibleRange;
            activeRange = tunables->activeRange;
            weeklyArmyGrowth = tunables->weeklyArmyGrowth;
        }
    // data() finds the saved record through this id, so it has to be set before anything asks for
    // the record.
    SetId(record.id);
    worldmap::WorldMap* world = Bind(owner);
    if (world) {
        // Both the walk home and the limit of a chase are measured from this point, not from
        // wherever the gang happens to stand.
        spawn = world->MapToWorldPoint(record.x, record.y, true);
        // A gang put back on a cell another mover holds could never reach the hero standing there.
        StandNear(spawn);
    }
    if (aggressive && owner) {
        if (PlayerController* player = owner->playerController.get()) {
            // The hero may already exist when the gang is set up, so it is also taken directly
            // below.
            ListenForHero(player);
            if (Hero* spawned = player->hero())
                heroReference = spawned;
        }
    }
    if (worldmap::WorldTimeEngine* clock = owner ? owner->clock() : nullptr) {
        // A gang that is not aggressive gets no world turns and so never decides or moves, but its
        // army still grows weekly.
        if (aggressive)
            clock->onNextTurn.Add(this, &Gang::OnNextTurn);
        clock->onNextWeek.Add(this, &Gang::OnNextWeek);
        // Kept so that Unsubscribe can reach the same clock without going through the scenario.
        subscribedClock = clock;
    }
    if (foundation::GameplaySetting* setting = owner ? owner->gameplaySetting.get() : nullptr)
        FollowSpeed(setting);
    // The current speed is applied at once, even when there is no setting to follow.
    OnSpeedUpdated(nullptr, foundation::GameplaySetting::speed());
    if (grid::Movement* mover = movement.get()) {
        CountSteps(mover);
        mover->onTurnEnded.Add(this, &Gang::OnTurnEnded);
    }
    Unit::Init();
}

void Gang::OnDestroy()
{
    Unsubscribe();
}

// The clock and the mover are each checked because either may be gone by now. The aggressive flag
// is not consulted, so the result does not depend on its value having stayed the same since Init.
void Gang::Unsubscribe()
{
    if (worldmap::WorldTimeEngine* clock = subscribedClock.get()) {
        clock->onNextTurn.Remove(this, &Gang::OnNextTurn);
        clock->onNextWeek.Remove(this, &Gang::OnNextWeek);
    }
    if (grid::Movement* mover = subscribedMover.get())
        mover->onTurnEnded.Remove(this, &Gang::OnTurnEnded);
    UnsubscribeActor();
}

ScenarioData::Gang* Gang::data() const
{
    gamedata::ScenarioResources* holder = records();
    return holder ? holder->scenarioData.GetGang(id()) : nullptr;
}

void Gang::Interact(gamedata::InteractiveElement* source)
{
    if (BanditView* model = view.get(); model && source)
        model->Action(source->position());
}

// Returns the gang's army price divided by the hero's, or UNKNOWN when the army system, the record
// or the hero is missing.
float Gang::ComputeArmyRate()
{
    const gamedata::ArmySystem* army = armySystem.get();
    const ScenarioData::Gang* record = data();
    Hero* target = hero();
    if (!army || !record || !target)
        return UNKNOWN;
    const int32_t own = army->GetArmyPrice(record->level, Scenario::difficulty(), record->resources);
    const std::vector<gamedata::Squad>* squads = target->squads();
    // Missing squads count the same as an army worth nothing.
    const int32_t theirs = squads ? army->GetArmyPrice(*squads) : 0;
    // A hero without an army is worth nothing: any gang that sees it fancies its chances.
    if (theirs <= 0)
        return std::numeric_limits<float>::infinity();
    return static_cast<float>(own) / static_cast<float>(theirs);
}

Gang::State Gang::Decide()
{
    Hero* target = hero();
    const grid::Movement* mover = movement.get();
    // The hero's type is that of whatever carries it, so a land gang loses interest once the hero
    // boards a ship.
    if (!target || !mover || target->movementType() != mover->type ||
        !foundation::Utils::IsRangeLow(position(), target->position(), visibleRange)) {
        // Forgetting the estimate here makes the next sighting weigh both armies afresh.
        armyRate = UNKNOWN;
        return State::Passive;
    }
    // While the hero stays in sight the first estimate is reused, so a change in the hero's army
    // does not alter the decision until sight is lost or a new week begins.
    if (armyRate == UNKNOWN)
        armyRate = ComputeArmyRate();
    // The threshold itself is not enough: with a rate of 1.5, armies worth 3000 and 2000 give
    // exactly 1.5 and the gang stays passive.
    return armyRate > aggressiveRate ? State::Aggressive : State::Passive;
}

void Gang::OnNextTurn(worldmap::WorldTimeEngine*, int32_t)
{
    actionPoints = 1;
    state = Decide();
    Move();
}

void Gang::Move()
{
    grid::Movement* mover = movement.get();
    worldmap::WorldMap* world = map.get();
    if (!mover || !world || mover->isMoving())
        return;
    if (state == State::Aggressive) {
        Hero* target = hero();
        if (target && world->IsPointsConnected(position(), target->position())) {
            Attack();
            return;
        }
        // The chase is measured from the spawn cell. When no path is found the gang stays where it
        // is and does not turn back this turn.
        if (GetPathToHero(spawn, activeRange))
            mover->Move();
        return;
    }
    if (worldmap::WorldMap::CheckLocation(position(), spawn))
        return;
    sharedPath.clear();
    if (!world->GetPath(position(), spawn, mover->type, sharedPath))
        return;
    // The optimized route is written into the mover's own emptied path, which Move() without
    // arguments then follows.
    if (worldmap::WorldMap::GetOptimizedPath(position(), sharedPath, *mover->GetCleanedPath()))
        mover->Move();
}

// The gang's own walk is stopped before the hero is told, so listeners to the hero's event find it
// already interrupted.
void Gang::Attack()
{
    if (grid::Movement* mover = movement.get())
        mover->Interrupt();
    if (Hero* target = hero())
        target->OnAttacked(this);
}

bool Gang::GetPathToHero(Vector3 pivot, int32_t range)
{
    Hero* target = hero();
    worldmap::WorldMap* world = map.get();
    grid::Movement* mover = movement.get();
    if (!target || !world || !mover)
        return false;
    // The gang already stands next to the cell the hero is heading for, so it waits there.
    if (world->IsPointsConnected(position(), target->destination()))
        return false;
    const std::vector<Vector3> optimal = GetOptimalPathToHero(visibleRange);
    if (optimal.empty())
        return false;
    sharedPath.clear();
    for (const Vector3& point : optimal) {
        // The route is cut at the first point out of range, and later points are dropped even if
        // they come back inside, which keeps the path unbroken. With range 1 and distances 0, 1,
        // 2, 1 only the first two points stay.
        if (!foundation::Utils::IsRangeLEqual(point, pivot, range))
            break;
        sharedPath.push_back(point);
    }
    return worldmap::WorldMap::GetOptimizedPath(position(), sharedPath, *mover->GetCleanedPath());
}

void Gang::OnTurnEnded(grid::Movement* mover)
{
    worldmap::WorldMap* world = map.get();
    Hero* target = hero();
    if (!world)
        return;
    // Checked before the action points, so a gang that has used them up still attacks a hero
    // beside it.
    if (target && world->IsPointsConnected(position(), target->position())) {
        Attack();
        return;
    }
    // Exactly 0 points does not stop the walk; only a negative count does.
    if (actionPoints < 0)
        StopOnNextCell(*mover);
}

void Gang::OnNextWeek(gamedata::WorldClock*)
{
    // The growth below changes the gang's worth, so the old ratio must not survive the week.
    armyRate = UNKNOWN;
    GrowArmy();
}

// Supplies level and difficulty to GenerateSquads, which Barbarian and Brigand override to choose
// their own generator. A gang without a record generates at level 0.
std::vector<gamedata::Squad> Gang::GenerateArmy(const gamedata::ArmySystem& army, int32_t resources)
{
    const ScenarioData::Gang* record = data();
    return GenerateSquads(army, record ? record->level : 0, Scenario::difficulty(), resources);
}

std::vector<gamedata::Squad> Gang::GenerateSquads(const gamedata::ArmySystem& army, int32_t level, int32_t difficulty,
                                                  int32_t resources)
{
    return army.GenerateArmy(level, difficulty, resources);
}

std::vector<gamedata::Squad> Barbarian::GenerateSquads(const gamedata::ArmySystem& army, int32_t level,
                                                       int32_t difficulty, int32_t resources)
{
    return army.GenerateBarbarianArmy(level, difficulty, resources);
}

std::vector<gamedata::Squad> Brigand::GenerateSquads(const gamedata::ArmySystem& army, int32_t level,
                                                     int32_t difficulty, int32_t resources)
{
    return army.GenerateRangedArmy(level, difficulty, resources);
}

} // namespace adventure
