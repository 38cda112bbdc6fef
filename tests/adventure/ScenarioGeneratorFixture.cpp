/*
 * Builds the fixed world and the inputs that scenario generation tests run on. A test first gets a
 * world, either drawn by rows or generated from a map template, and both ways leave a holder and a
 * map in the fixture's members. MakeSetup then bundles these with the configuration, dealers and
 * gang leaders made in SetUp, so a world must exist before a setup is asked for. Generation writes
 * its result into the same holder, which is where the tests read it back.
 */
#include "tests/adventure/ScenarioGeneratorFixture.h"

#include <stdexcept>

#include "platform/Curve.h"
#include "platform/Node.h"
#include "tests/support/WorldFixtures.h"
#include "worldgen/MapTemplate.h"
#include "worldgen/WorldGenerator.h"

namespace adventure_testing {

using worldgen::WorldGenerator;
using MapElement = worldgen::WorldMapData::MapElement;

worldgen::WorldMapData WorldFromRows(const std::vector<std::string>& rows, std::optional<Point> capital,
                                     const std::vector<Point>& treasureSpots,
                                     const std::vector<std::string>& islandRows)
{
    worldgen::WorldMapData record = testing_support::RecordFromRows(rows);
    // Fogged everywhere, as a generated world starts.
    record.fogsMap.assign(record.fogsMap.size(), worldgen::WorldMapData::DEFAULT_FOG);
    // Island 0 exists even when no building is drawn, so the lookup below has a target from the
    // first cell on.
    record.islands.resize(1);
    for (int32_t y = 0; y < record.height; ++y) {
        for (int32_t x = 0; x < record.width; ++x) {
            const uint8_t tile = record.GetTile(x, y);
            // The digit at the same cell is the island's index: '2' puts the cell on island 2. The
            // lookup is unchecked, so islandRows, when given, needs a digit for each cell of the
            // map.
            size_t island = 0;
            if (!islandRows.empty())
                island = static_cast<size_t>(islandRows[static_cast<size_t>(y)][static_cast<size_t>(x)] - '0');
            // Islands grow on demand; a first digit of 3 also creates the empty ones before it.
            // Growing can move the vector's elements, so the reference below must be taken after
            // this step.
            if (record.islands.size() <= island)
                record.islands.resize(island + 1);
            worldgen::WorldMapData::Island& target = record.islands[island];
            const MapElement element(x, y, tile);
            // The capital is matched by cell before the tile is looked at, and the continue keeps
            // it out of the island's castles. Without that it would be listed twice, as capital
            // and as castle.
            if (capital && *capital == Point(x, y)) {
                record.capital = element;
                target.startLocation = true;
                continue;
            }
            switch (tile) {
            case WorldGenerator::TOWN:
                target.towns.push_back(element);
                break;
            case WorldGenerator::VILLAGE:
                target.villages.push_back(element);
                break;
            case WorldGenerator::TAVERN:
                target.taverns.push_back(element);
                break;
            case WorldGenerator::CASTLE:
                target.castles.push_back(element);
                break;
            case WorldGenerator::DUNGEON:
                target.dungeons.push_back(element);
                break;
            case WorldGenerator::POINTER:
                target.pointers.push_back(element);
                break;
            default:
                break;
            }
        }
    }
    // Spots keep the order they are passed in, and tests that script random draws count on it. The
    // tile byte comes from the map, so a spot drawn on water is recorded as a water spot.
    for (const Point& spot : treasureSpots)
        record.treasures.emplace_back(spot.x, spot.y, record.GetTile(spot.x, spot.y));
    return record;
}

void GeneratorTest::SetUp()
{
    // The base set-up comes first because the nodes below are created in the engine it prepares.
    EngineTest::SetUp();
    // With the straight curve, difficulties 0, 1 and 2 give castles 0, 250 and 500 resources.
    configuration.castleResources = {0, 500, platform::AnimationCurve::Linear({{0.0f, 0.0f}, {1.0f, 1.0f}})};
    configuration.dungeonResources = {40, 40, platform::AnimationCurve::Linear({{0.0f, 0.0f}, {1.0f, 1.0f}})};
    configuration.treasureRate = {0.3f, 0.3f, platform::AnimationCurve::Constant(1.0f)};
    // One income for each building level, 0 to 4; a castle of level 3 earns 300.
    configuration.castlesIncomes = {100, 150, 200, 300, 400};
    configuration.daysLimits = {168, 140, 112};
    persons = platform::Node::Create("Persons")->AddComponent<adventure::PersonsManager>();
    // Only the number of leaders matters here: it bounds the person index a gang can be given.
    persons->bandits.resize(3);
    persons->warlocks.resize(2);
    ResetPopulation();
}

// Replaces the pointers with new components on new nodes. MakeSetup reads these pointers when
// called, so a setup made earlier still refers to the previous dealers.
void GeneratorTest::ResetPopulation()
{
    population = platform::Node::Create("Population")->AddComponent<gamedata::PopulationController>();
    population->tavernsFactions = {gamedata::Creature::Faction::Human, gamedata::Creature::Faction::Nature,
                                   gamedata::Creature::Faction::Mercenaries, gamedata::Creature::Faction::Undead};
    quests = platform::Node::Create("Quests")->AddComponent<adventure::QuestsController>();
    adventure::Quest gold;
    gold.type = gamedata::Quest::Type::Gold;
    gold.options = {200, 400};
    adventure::Quest units;
    units.type = gamedata::Quest::Type::Units;
    units.options = {1, 2, 3};
    quests->quests = {gold, units};
}

// The record is moved into the holder before the map loads, since the map reads it from there. A
// second call points the fixture at a new holder and map.
void GeneratorTest::MakeWorld(worldgen::WorldMapData record)
{
    resources = platform::Node::Create("ScenarioResources")->AddComponent<gamedata::ScenarioResources>();
    resources->worldMapData = std::move(record);
    map = platform::Node::Create("Map")->AddComponent<worldmap::WorldMap>();
    map->Load(resources);
}

// Failures throw, because a fatal gtest assertion would only leave this helper and let the test go
// on without a world.
void GeneratorTest::GenerateWorld(const std::string& templateName, uint64_t seed)
{
    worldgen::WorldGenerator* generator = testing_support::MakeWorldGenerator();
    generator->seed = seed;
    auto* mapTemplate = platform::Node::Create("Map Template " + templateName)->AddComponent<worldgen::MapTemplate>();
    if (!mapTemplate->Load(templateName))
        throw std::runtime_error("the map template did not load");
    resources = platform::Node::Create("ScenarioResources")->AddComponent<gamedata::ScenarioResources>();
    map = platform::Node::Create("Map")->AddComponent<worldmap::WorldMap>();
    map->generator = generator;
    map->mapTemplates = {mapTemplate};
    // Generation reports its end through the callback, so frames are pumped until the flag is up.
    bool done = false;
    map->Generate(resources, [&done] { done = true; });
    if (!testing_support::PumpUntil([&done] { return done; }))
        throw std::runtime_error("the world was never generated");
}

// Dereferences the holder and the map, so MakeWorld or GenerateWorld must have run before.
ScenarioGenerator::Setup GeneratorTest::MakeSetup(platform::RandomSource& random, int32_t difficulty)
{
    return ScenarioGenerator::Setup{.resources = *resources,
                                    .map = *map,
                                    .configuration = configuration,
                                    .population = *population,
                                    .quests = *quests,
                                    .persons = *persons,
                                    .difficulty = difficulty,
                                    .character = character,
                                    .random = random};
}

} // namespace adventure_testing
