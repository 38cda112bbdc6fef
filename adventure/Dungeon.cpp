/*
 * Runs a dungeon as a thin actor over its scenario record, which holds the cooldown, the capture
 * and the guards. Init ties the actor to its scenario and to the world clock; each new week then
 * either shortens the cooldown and adds resources for the guards or, in ruins, may let the nomad
 * go. Those resources reach the squads only when GetSquads is called.
 */
#include "adventure/Dungeon.h"

#include <algorithm>

#include "adventure/Scenario.h"
#include "gamedata/ArmySystem.h"
#include "gamedata/ScenarioResources.h"

namespace adventure {

void Dungeon::Init(const gamedata::ScenarioData::Dungeon& record, Scenario* owner)
{
    // The scenario and the id come first, because data() needs both to find the record.
    scenario = owner;
    SetId(record.id);
    dungeonLevel = record.level;
    if (gamedata::ScenarioData::Dungeon* live = data(); live && live->captured) {
        FindNomad(owner, gamedata::Creature::Faction::Undead);
        SetView(RUINED_VIEW);
    } else if (live) {
        // A free dungeon never serves as a gate in the week the world scene starts.
        live->cooldown = std::max(INIT_COOLDOWN, live->cooldown);
    }
    RegisterElement();
    // Dropping the former clock first keeps a repeated Init from counting each week twice.
    Unsubscribe();
    if (gamedata::WorldClock* clock = owner ? owner->timeEngine.get() : nullptr) {
        clock->onNextWeek.Add(this, &Dungeon::OnNextWeek);
        subscribedClock = clock;
    }
}

gamedata::ScenarioData::Dungeon* Dungeon::data() const
{
    Scenario* owner = scenario.get();
    gamedata::ScenarioResources* records = owner ? owner->holder() : nullptr;
    return records ? records->scenarioData.GetDungeon(id()) : nullptr;
}

bool Dungeon::captured()
{
    const gamedata::ScenarioData::Dungeon* record = data();
    return record && record->captured;
}

int32_t Dungeon::cooldown() const
{
    const gamedata::ScenarioData::Dungeon* record = data();
    return record ? record->cooldown : 0;
}

void Dungeon::SetCooldown(int32_t value)
{
    if (gamedata::ScenarioData::Dungeon* record = data())
        record->cooldown = value;
}

int32_t Dungeon::maxLevel() const
{
    Scenario* owner = scenario.get();
    return MaxLevel(dungeonLevel, owner ? owner->progress() : 0.0f);
}

bool Dungeon::isGateAvailable()
{
    return !captured() && cooldown() == 0;
}

void Dungeon::SetView(size_t index)
{
    for (size_t i = 0; i < views.size(); ++i)
        if (platform::Node* view = views[i].get())
            view->SetActive(i == index);
}

std::optional<platform::Vector3> Dungeon::GetGatePoint(grid::Movement::Type type)
{
    Scenario* owner = scenario.get();
    worldmap::WorldMap* map = owner ? owner->worldMap() : nullptr;
    if (!map)
        return std::nullopt;
    const grid::MovementManager* movers = grid::MovementManager::Find();
    const worldmap::WorldMap::Point gate = map->WorldToMapPoint(interactPoint());
    std::optional<worldmap::WorldMap::Point> best;
    int32_t bestDistance = 0;
    // Rows then columns, so that among cells at the same distance the choice is always the same one.
    for (int32_t dy = -GATE_RANGE; dy <= GATE_RANGE; ++dy)
        for (int32_t dx = -GATE_RANGE; dx <= GATE_RANGE; ++dx) {
            const worldmap::WorldMap::Point cell{gate.x + dx, gate.y + dy};
            // The squared distance is enough for comparing. The scan covers a square of 7 by 7
            // cells, so a corner 3 across and 3 down (18) still counts.
            const int32_t distance = dx * dx + dy * dy;
            // Only a strictly nearer cell replaces the best, so on a tie the first one scanned
            // stays: with the gate cell taken and its four direct neighbours free, the one at
            // gate.y - 1 is chosen.
            if ((best && distance >= bestDistance) || !map->Contains(cell.x, cell.y))
                continue;
            if (!map->CheckPoint(map->MapToWorldPoint(cell.x, cell.y, true), type))
                continue;
            // Without a movement manager, occupancy is not checked.
            if (movers && movers->GetAgent(cell))
                continue;
            best = cell;
            bestDistance = distance;
        }
    if (!best)
        return std::nullopt;
    return map->MapToWorldPoint(best->x, best->y, true);
}

std::string Dungeon::GetTag()
{
    return captured() ? "Ruins" : "Dungeon";
}

std::vector<gamedata::Squad> Dungeon::GetSquads()
{
    gamedata::ScenarioData::Dungeon* record = data();
    Scenario* owner = scenario.get();
    gamedata::ScenarioResources* records = owner ? owner->holder() : nullptr;
    const gamedata::ArmySystem* army = records ? records->armySystem.get() : nullptr;
    if (!record)
        return {};
    if (!army)
        return record->squads;
    // The first request creates the guards; later ones strengthen them with the resources
    // OnNextWeek has added. The caller gets a copy, so changing it does not touch the record.
    if (record->squads.empty())
        record->InitSquads(army->GenerateDungeonArmy(record->level, Scenario::difficulty(), record->GetResources()));
    else if (record->resources > 0)
        army->UpgradeArmy(record->squads, record->GetResources());
    return record->squads;
}

const gamedata::Creature* Dungeon::GetCreature()
{
    Scenario* owner = scenario.get();
    // The level passed on comes from maxLevel(), which takes the scenario's progress into account.
    return CreatureOf(owner, DrawNomad(owner, gamedata::Creature::Faction::Undead, maxLevel()));
}

int32_t Dungeon::GetCreatureAmount()
{
    Scenario* owner = scenario.get();
    const Nomad* nomad = DrawNomad(owner, gamedata::Creature::Faction::Undead, maxLevel());
    return nomad ? nomad->amount : 0;
}

void Dungeon::Recruit(int32_t count)
{
    RecruitNomad(scenario.get(), count);
}

void Dungeon::OnNextWeek(gamedata::WorldClock*)
{
    gamedata::ScenarioData::Dungeon* record = data();
    if (!record)
        return;
    if (!record->captured) {
        // A cooldown of 2 reaches 0 after two weeks, and the check keeps it from going below.
        if (record->cooldown > 0)
            --record->cooldown;
        record->AddResources(weeklyArmyGrowth);
    } else {
        ReleaseNomad(scenario.get(), RELEASE_CHANCE);
    }
}

void Dungeon::Unsubscribe()
{
    if (gamedata::WorldClock* clock = subscribedClock.get())
        clock->onNextWeek.Remove(this, &Dungeon::OnNextWeek);
    // Cleared so that a second call, from Init or OnDestroy, finds nothing to remove.
    subscribedClock.reset();
}

void Dungeon::OnDestroy()
{
    Unsubscribe();
}

} // namespace adventure
