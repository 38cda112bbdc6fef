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

platform::Vector3 NearestFreePoint(worldmap::WorldMap& map, Vector3 point, grid::Movement::Type type,
                                   const grid::Movement* self, int32_t range)
{
    grid::MovementManager* manager = grid::MovementManager::Find();
    const worldmap::WorldMap::Point center = map.WorldToMapPoint(point);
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
                if (std::max(std::abs(dx), std::abs(dy)) != r)
                    continue;
                const worldmap::WorldMap::Point cell{center.x + dx, center.y + dy};
                if (free(cell))
                    return map.MapToWorldPoint(cell, true);
            }
    return point;
}

// ---- BanditView --------------------------------------------------------------------------------------------------

void BanditView::OnStepAnimation()
{
    platform::Renderer* renderer = banditRenderer.get();
    platform::AudioSource* source = audioSource.get();
    if (!renderer || !renderer->isVisible() || !source || stepsClips.empty())
        return;
    const int32_t count = static_cast<int32_t>(stepsClips.size());
    // Never the same clip twice running where there is another.
    const int32_t offset = platform::Random::Range(1, std::max(1, count - 1));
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
            aggressive = tunables->aggressive;
            aggressiveRate = tunables->aggressiveRate;
            visibleRange = tunables->visibleRange;
            activeRange = tunables->activeRange;
            weeklyArmyGrowth = tunables->weeklyArmyGrowth;
        }
    scenario = owner;
    SetId(record.id);
    worldmap::WorldMap* world = owner ? owner->worldMap() : nullptr;
    map = world;
    if (gamedata::ScenarioResources* records = owner ? owner->holder() : nullptr)
        armySystem = records->armySystem;
    if (world) {
        spawn = world->MapToWorldPoint(record.x, record.y, true);
        // A gang put back on a cell another mover holds could never reach the hero standing there.
        const grid::Movement* mover = movement.get();
        SetPosition(NearestFreePoint(*world, spawn, mover ? mover->type : grid::Movement::Type::Land, mover));
    }
    if (aggressive && owner) {
        if (PlayerController* player = owner->playerController.get()) {
            player->onHeroSpawned.Add(this, &Gang::OnHeroSpawned);
            subscribedPlayer = player;
            if (Hero* spawned = player->hero())
                heroReference = spawned;
        }
    }
    if (worldmap::WorldTimeEngine* clock = owner ? owner->clock() : nullptr) {
        if (aggressive)
            clock->onNextTurn.Add(this, &Gang::OnNextTurn);
        clock->onNextWeek.Add(this, &Gang::OnNextWeek);
        subscribedClock = clock;
    }
    if (foundation::GameplaySetting* setting = owner ? owner->gameplaySetting.get() : nullptr) {
        setting->AddSpeedListener(this, &Gang::OnSpeedUpdated);
        subscribedSetting = setting;
    }
    OnSpeedUpdated(nullptr, foundation::GameplaySetting::speed());
    if (grid::Movement* mover = movement.get()) {
        mover->onTurnStart.Add(this, &Gang::OnTurnStart);
        mover->onTurnEnded.Add(this, &Gang::OnTurnEnded);
        subscribedMover = mover;
    }
    Unit::Init();
}

void Gang::OnDestroy()
{
    Unsubscribe();
}

void Gang::Unsubscribe()
{
    if (worldmap::WorldTimeEngine* clock = subscribedClock.get()) {
        clock->onNextTurn.Remove(this, &Gang::OnNextTurn);
        clock->onNextWeek.Remove(this, &Gang::OnNextWeek);
    }
    if (PlayerController* player = subscribedPlayer.get())
        player->onHeroSpawned.Remove(this, &Gang::OnHeroSpawned);
    if (foundation::GameplaySetting* setting = subscribedSetting.get())
        setting->RemoveSpeedListener(this, &Gang::OnSpeedUpdated);
    if (grid::Movement* mover = subscribedMover.get()) {
        mover->onTurnStart.Remove(this, &Gang::OnTurnStart);
        mover->onTurnEnded.Remove(this, &Gang::OnTurnEnded);
    }
}

ScenarioData::Gang* Gang::data() const
{
    Scenario* owner = scenario.get();
    gamedata::ScenarioResources* records = owner ? owner->holder() : nullptr;
    return records ? records->scenarioData.GetGang(id()) : nullptr;
}

void Gang::OnHeroSpawned(PlayerController*, Hero* spawned)
{
    heroReference = spawned;
}

void Gang::OnSpeedUpdated(foundation::GameplaySetting*, int speed)
{
    SetAnimationSpeed(animationsSpeeds[static_cast<size_t>(std::clamp(speed, 0, 2))]);
}

void Gang::SetAnimationSpeed(float value)
{
    if (BanditView* model = view.get())
        model->SetSpeed(value);
    Unit::SetAnimationSpeed(value);
}

void Gang::Interact(gamedata::InteractiveElement* source)
{
    if (BanditView* model = view.get(); model && source)
        model->Action(source->position());
}

float Gang::ComputeArmyRate()
{
    const gamedata::ArmySystem* army = armySystem.get();
    const ScenarioData::Gang* record = data();
    Hero* target = hero();
    if (!army || !record || !target)
        return UNKNOWN;
    const int32_t own = army->GetArmyPrice(record->level, Scenario::difficulty(), record->resources);
    const std::vector<gamedata::Squad>* squads = target->squads();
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
    if (!target || !mover || target->movementType() != mover->type ||
        !foundation::Utils::IsRangeLow(position(), target->position(), visibleRange)) {
        armyRate = UNKNOWN;
        return State::Passive;
    }
    if (armyRate == UNKNOWN)
        armyRate = ComputeArmyRate();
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
        if (GetPathToHero(spawn, activeRange))
            mover->Move();
        return;
    }
    if (worldmap::WorldMap::CheckLocation(position(), spawn))
        return;
    sharedPath.clear();
    if (!world->GetPath(position(), spawn, mover->type, sharedPath))
        return;
    if (worldmap::WorldMap::GetOptimizedPath(position(), sharedPath, *mover->GetCleanedPath()))
        mover->Move();
}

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
    if (world->IsPointsConnected(position(), target->destination()))
        return false;
    const std::vector<Vector3> optimal = GetOptimalPathToHero();
    if (optimal.empty())
        return false;
    sharedPath.clear();
    for (const Vector3& point : optimal) {
        if (!foundation::Utils::IsRangeLEqual(point, pivot, range))
            break;
        sharedPath.push_back(point);
    }
    return worldmap::WorldMap::GetOptimizedPath(position(), sharedPath, *mover->GetCleanedPath());
}

std::vector<Vector3> Gang::GetOptimalPathToHero()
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
    for (size_t i = heroPath->size(); i-- > 0;) {
        sharedPath.clear();
        if (!world->GetPath(position(), (*heroPath)[i], type, sharedPath, visibleRange))
            continue;
        const int32_t cost = static_cast<int32_t>(i) + static_cast<int32_t>(sharedPath.size());
        // Strictly cheaper only: on a tie the meeting point farther along the hero's way is kept.
        if (cost < bestCost) {
            bestCost = cost;
            best = sharedPath;
        }
    }
    return best;
}

void Gang::OnTurnStart(grid::Movement*)
{
    --actionPoints;
}

void Gang::OnTurnEnded(grid::Movement* mover)
{
    worldmap::WorldMap* world = map.get();
    Hero* target = hero();
    if (!world)
        return;
    if (target && world->IsPointsConnected(position(), target->position())) {
        Attack();
        return;
    }
    if (actionPoints < 0) {
        mover->UpdateDestination(world->GetMapPosition(mover->destination()));
        mover->Interrupt();
    }
}

void Gang::OnNextWeek(gamedata::WorldClock*)
{
    armyRate = UNKNOWN;
    if (ScenarioData::Gang* record = data())
        record->AddResources(weeklyArmyGrowth);
}

std::vector<gamedata::Squad>* Gang::GetSquads()
{
    ScenarioData::Gang* record = data();
    const gamedata::ArmySystem* army = armySystem.get();
    if (!record)
        return nullptr;
    if (army) {
        if (record->squads.empty()) {
            const int32_t level = record->level;
            const int32_t resources = record->GetResources();
            record->InitSquads(GenerateSquads(*army, level, Scenario::difficulty(), resources));
        } else if (record->resources > 0) {
            army->UpgradeArmy(record->squads, record->GetResources());
        }
    }
    return &record->squads;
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
