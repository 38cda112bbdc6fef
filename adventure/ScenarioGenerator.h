#pragma once

// Turns a freshly generated world into a new scenario record: names the capital, towns and castles, gives every
// building its level (by its distance from the world's centre) and economy (by difficulty), a quest to each village,
// hides the artifact, lays out the treasures, fills the signposts with where their roads lead, places the gangs and
// the sheep, and sets the hero below the capital. The ids of the new records are written back into the world
// record's buildings and signposts, so the two records refer to each other.
//
// It runs once per scenario on the main thread, from the world-complete callback, and every draw comes from the
// engine's random source, so one seed gives one scenario. A world without a capital or without a treasure spot on
// ground cannot be played: the generation then fails, and the caller generates a new world.

#include <cstdint>
#include <vector>

#include "gamedata/QuestInfo.h"
#include "gamedata/ScenarioData.h"
#include "grid/Pathfinder.h"
#include "worldgen/WorldMapData.h"

namespace platform {
class Component;
class RandomSource;
} // namespace platform
namespace gamedata {
class PopulationController;
class ScenarioConfiguration;
class ScenarioHost;
class ScenarioResources;
} // namespace gamedata
namespace worldmap {
class WorldMap;
}

namespace adventure {

class PersonsManager;
class QuestsController;

class ScenarioGenerator
{
public:
    using Point = grid::Pathfinder::Point;

    struct Setup
    {
        // The world record must be complete; the scenario and battle records are replaced.
        gamedata::ScenarioResources& resources;
        // Initiated on that world record.
        worldmap::WorldMap& map;
        const gamedata::ScenarioConfiguration& configuration;
        // Deals the taverns' factions.
        gamedata::PopulationController& population;
        // Deals the village quests.
        QuestsController& quests;
        // Gives the gang leaders by level.
        const PersonsManager& persons;
        // 0 Easy, 1 Normal, 2 Hard; others are clamped.
        int32_t difficulty = 1;
        // The hero character of the new player record.
        int32_t character = 0;
        // Installed for the generation's draws.
        platform::RandomSource& random;
        // Handed to the new scenario record.
        gamedata::ScenarioHost* scenario = nullptr;
        // The component the step timer logs under; may be none.
        const platform::Component* timer = nullptr;
    };

    static constexpr int32_t GANG_AREA = 8;
    static constexpr int32_t GANG_MIN_CAPITAL_DISTANCE = 5;
    static constexpr int32_t MIN_WARLOCK_LEVEL = 3;
    static constexpr int32_t MAX_TAVERN_LEVEL = 5;
    static constexpr int32_t MAX_VILLAGE_LEVEL = 5;
    static constexpr int32_t MAX_CASTLE_LEVEL = 5;
    static constexpr int32_t MAX_DUNGEON_LEVEL = 5;
    static constexpr int32_t MAX_GANG_LEVEL = 10;
    static constexpr int32_t MAX_TREASURE_LEVEL = 10;
    static constexpr int32_t MAX_SHEEP_RANGE = 4;
    static constexpr int32_t MIN_SHEEP_RANGE = 2;

    // The entry point: a new scenario record in setup.resources from its world record. False, with one log line,
    // when the world has no capital or no treasure spot on ground; the records are then not to be used or saved,
    // and the caller generates a new world.
    static bool GenerateData(const Setup& setup);

    explicit ScenarioGenerator(const Setup& setup);

    bool GenerateData();

    // 0 at the world's centre, 1 at the farthest corner's distance or beyond.
    float GetRatio(int32_t x, int32_t y) const;
    // 0 to 4.
    int32_t GetBuildingLevel(int32_t x, int32_t y) const;
    // 0 to 9, gangs and treasures alike.
    int32_t GetGangLevel(int32_t x, int32_t y) const;

    // Fills the record's four direction slots (top, right, left, down) with the buildings the roads from the
    // signpost's crossroad lead to; the capital is written as CAPITAL_ID with the castle type.
    void GeneratePointerData(const worldgen::WorldMapData::MapElement& element, gamedata::ScenarioData::Pointer& record,
                             const worldgen::WorldMapData::Island& island) const;
    bool GenerateSheepLocation(int32_t x, int32_t y, Point& location) const;
    bool CheckSheepLocation(int32_t x, int32_t y) const;

private:
    Setup setup;
    worldgen::WorldMapData& world;
    Point center;
    float maxDistance = 1.0f;
};

} // namespace adventure
