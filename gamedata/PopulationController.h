#pragma once

// The world-wide population of nomad creatures that taverns and dungeons host: made for a new scenario, grown
// weekly up to a cap, handed out to buildings and found again by the building it settled in.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "gamedata/ArmySystem.h"
#include "gamedata/Creature.h"
#include "gamedata/ScenarioData.h"
#include "gamedata/ScenarioHost.h"
#include "platform/Component.h"

namespace gamedata {

class PopulationController final : public platform::Component
{
    PLATFORM_COMPONENT(PopulationController)
public:
    using Nomad = ScenarioData::Population::Nomad;

    // Lowest rank first.
    class NomadLevelComparer
    {
    public:
        explicit NomadLevelComparer(const ArmySystem* armySystem) : armySystem(armySystem) {}
        int Compare(const Nomad& a, const Nomad& b) const;

    private:
        const ArmySystem* armySystem;
    };

    // Most weeks first.
    class NomadCounterComparer
    {
    public:
        int Compare(const Nomad& a, const Nomad& b) const;
    };

    std::vector<CreatureRef> creatures;
    std::vector<Creature::Faction> tavernsFactions;
    int32_t maxUnitsCount = 99;
    int32_t multiplier = 2;
    bool active = true;

    ScenarioHost* scenario() const { return scenarioObject.get(); }
    void SetScenario(ScenarioHost* value) { scenarioObject = value; }

    // Builds the population of a new scenario, or rebuilds the lookup of a resumed one.
    void Init(ScenarioHost* host);
    const Creature* GetCreatureByKind(Creature::Kind kind) const;
    // An unsettled group for a building of that level, for the caller to settle at once; none when the faction has
    // no unsettled group.
    Nomad* GetNomad(Creature::Faction faction, int32_t level);
    Nomad* FindNomadByStructure(Creature::Faction faction, int32_t structure);
    // Every listed faction is dealt once before any is dealt again; Human when no factions are listed.
    Creature::Faction GenerateTavernFaction();
    void OnNextWeek(WorldClock* timeEngine);

protected:
    void OnDestroy() override;

private:
    ScenarioData::Population* data() const;
    const ArmySystem* armySystem() const;

    platform::Ref<ScenarioHost> scenarioObject;
    platform::Ref<WorldClock> subscribedClock;
    // Indices into the saved groups, per faction, lowest rank first.
    std::map<Creature::Faction, std::vector<size_t>> nomadsMap;
    NomadCounterComparer counterComparer;
    std::vector<Creature::Faction> factionsList;
};

} // namespace gamedata
