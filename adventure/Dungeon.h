#pragma once

// A dungeon on the world map: guarded, its guards growing every week, until the hero clears it; its ruins then hire
// undead nomads that move on in time. An intact dungeon serves the villains as a gate for their knights once its
// cooldown has run out.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "adventure/Barrack.h"
#include "gamedata/ScenarioData.h"
#include "grid/Movement.h"
#include "platform/Component.h"
#include "platform/Node.h"
#include "worldmap/WorldMap.h"

namespace gamedata {
class WorldClock;
}

namespace adventure {

class Scenario;

class Dungeon : public Barrack
{
    PLATFORM_COMPONENT(Dungeon)
public:
    static constexpr worldmap::WorldMap::Kind kMapRegistry = worldmap::WorldMap::Kind::Dungeon;
    static constexpr const char* DUNGEON_DIALOG = "DungeonDialog";
    static constexpr int32_t INIT_COOLDOWN = 1;
    static constexpr size_t DEFAULT_VIEW = 0;
    static constexpr size_t RUINED_VIEW = 1;
    static constexpr float RELEASE_CHANCE = 0.25f;

    // The intact dungeon, then the ruins.
    std::vector<platform::Ref<platform::Node>> views;
    int32_t weeklyArmyGrowth = 0;

    // The record is found again by id on every use.
    void Init(const gamedata::ScenarioData::Dungeon& record, Scenario* scenario);

    gamedata::ScenarioData::Dungeon* data() const;
    int32_t level() const { return dungeonLevel; }
    // Cleared by the hero.
    bool captured() override;
    int32_t cooldown() const;
    void SetCooldown(int32_t value);
    int32_t maxLevel() const;
    // Free and out of its cooldown.
    bool isGateAvailable();
    void SetView(size_t index);
    // Where a knight sent through the gate appears: the free cell for the movement type nearest the gate (the gate
    // itself when free), so that two actors never share a cell; none when nothing within GATE_RANGE is free.
    std::optional<platform::Vector3> GetGatePoint(grid::Movement::Type type);
    static constexpr int32_t GATE_RANGE = 3;

    // One cell down and one to the right.
    platform::Vector3 interactPoint() override { return position() + platform::Vector3(1.0f, -1.0f, 0.0f); }
    std::string GetTag() override;
    static const char* GetDialogTag() { return DUNGEON_DIALOG; }
    // The guards, made or grown on demand.
    std::vector<gamedata::Squad> GetSquads();
    // Asking settles a nomad in the ruins.
    const gamedata::Creature* GetCreature() override;
    int32_t GetCreatureAmount() override;
    void Recruit(int32_t count) override;

protected:
    void OnDestroy() override;

private:
    void OnNextWeek(gamedata::WorldClock* clock);
    void Unsubscribe();

    platform::Ref<Scenario> scenario;
    int32_t dungeonLevel = 0;
    platform::Ref<gamedata::WorldClock> subscribedClock;
};

} // namespace adventure
