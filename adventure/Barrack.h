#pragma once

// The base of every building that hires out creatures (villages, dungeon ruins, taverns): what the recruit screen
// shows and what the player controller calls once the player has paid.

#include <cstdint>
#include <string>

#include "gamedata/Creature.h"
#include "gamedata/InteractiveElement.h"
#include "gamedata/ScenarioData.h"
#include "interfaces/ScreenModels.h"

namespace adventure {

class Scenario;

class Barrack : public gamedata::Structure, public interfaces::BarrackModel
{
public:
    static constexpr const char* NO_AVAILABLE_UNITS = "NoAvailableUnits";
    static constexpr const char* UNITS_AVAILABLE = "UnitsAvailable";

    std::string GetTag() override { return gamedata::Structure::GetTag(); }
    // None when nobody is for hire.
    const gamedata::Creature* GetCreature() override { return nullptr; }
    int32_t GetCreatureAmount() override { return 0; }
    // Never takes an amount below 0.
    virtual void Recruit(int32_t count) {}
    std::string GetDescription() override;
    // The highest level hired: 1 .. 5 blended by the scenario's progress, half to even, plus the building's level,
    // at most 5.
    static int32_t MaxLevel(int32_t level, float progress);

protected:
    using Nomad = gamedata::ScenarioData::Population::Nomad;

    // The nomad settled here, held by index since the population list grows while it is held; none once it has
    // been released.
    Nomad* HeldNomad(Scenario* scenario);
    // Finds the nomad of the faction that settled here before (on a world start).
    void FindNomad(Scenario* scenario, gamedata::Creature::Faction faction);
    // Holds the held nomad, or settles a new one of the faction up to maxLevel; none when nobody is left.
    Nomad* DrawNomad(Scenario* scenario, gamedata::Creature::Faction faction, int32_t maxLevel);
    const gamedata::Creature* CreatureOf(Scenario* scenario, const Nomad* nomad);
    void RecruitNomad(Scenario* scenario, int32_t count);
    // The weekly chance that the held nomad moves on: counter x chance; it is then released and forgotten.
    void ReleaseNomad(Scenario* scenario, float chance);
    static constexpr int32_t MIN_LEVEL_OFFSET = 1;
    static constexpr int32_t MAX_LEVEL = 5;

private:
    void Hold(Scenario* scenario, Nomad* nomad);

    int32_t nomadIndex = -1;
};

} // namespace adventure
