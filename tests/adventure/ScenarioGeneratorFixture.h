#pragma once

// A world drawn by rows (the tile letters of tests/support/WorldFixtures.h, row 0 on top) as a complete world record
// with a run-time map on it, and everything a scenario generation takes beside it: the holder, the tavern factions'
// dealer, a configuration, a quest catalogue and the gang leaders with values a test can read off.
//
// The drawn buildings and signposts join island 0 in row order (or the island their digit names in islandRows); the
// capital is the castle at the given cell; the treasure spots are the given cells with their tile bytes.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adventure/PersonsManager.h"
#include "adventure/QuestsController.h"
#include "adventure/ScenarioGenerator.h"
#include "gamedata/PopulationController.h"
#include "gamedata/ScenarioConfiguration.h"
#include "gamedata/ScenarioResources.h"
#include "platform/Random.h"
#include "tests/support/EngineFixture.h"
#include "worldmap/WorldMap.h"

namespace adventure_testing {

using Point = grid::Pathfinder::Point;
using adventure::ScenarioGenerator;

worldgen::WorldMapData WorldFromRows(const std::vector<std::string>& rows, std::optional<Point> capital,
                                     const std::vector<Point>& treasureSpots,
                                     const std::vector<std::string>& islandRows = {});

class GeneratorTest : public testing_support::EngineTest
{
protected:
    void SetUp() override;

    // A holder with the world and a map loaded from it.
    void MakeWorld(worldgen::WorldMapData record);
    void MakeWorld(const std::vector<std::string>& rows, std::optional<Point> capital,
                   const std::vector<Point>& treasureSpots)
    {
        MakeWorld(WorldFromRows(rows, capital, treasureSpots));
    }
    // A holder and a map from a world generated on the named map template with a fixed layout seed.
    void GenerateWorld(const std::string& templateName, uint64_t seed);

    ScenarioGenerator::Setup MakeSetup(platform::RandomSource& random, int32_t difficulty = 1);
    bool Generate(platform::RandomSource& random, int32_t difficulty = 1)
    {
        return ScenarioGenerator::GenerateData(MakeSetup(random, difficulty));
    }
    bool Generate(uint64_t seed = 11, int32_t difficulty = 1)
    {
        platform::Pcg32 random(seed);
        return Generate(random, difficulty);
    }
    // Fresh dealers of tavern factions and of quests, so that a second generation deals as the first did.
    void ResetPopulation();

    gamedata::ScenarioData& data() { return resources->scenarioData; }
    worldgen::WorldMapData& world() { return resources->worldMapData; }

    gamedata::ScenarioResources* resources = nullptr;
    worldmap::WorldMap* map = nullptr;
    gamedata::PopulationController* population = nullptr;
    int32_t character = 0;
    // Castle resources 0 to 500 and dungeon resources 40 on a straight curve; treasure rate 0.3 throughout.
    gamedata::ScenarioConfiguration configuration;
    // Gold quests with 2 options, Units quests with 3.
    adventure::QuestsController* quests = nullptr;
    // Three bandit chiefs and two warlocks.
    adventure::PersonsManager* persons = nullptr;
};

} // namespace adventure_testing
