/*
 * Builds a scenario record in one pass over a finished world record, drawing names, quests,
 * factions, leaders and places from the installed random source. The buildings come first, then
 * the artifact and the treasures, the signposts, the gangs and last the sheep. The order carries
 * data: signposts copy the ids just written into the world's buildings, and sheep keep clear of
 * the gangs already placed. It also fixes the sequence of random draws, so moving a step changes
 * what a given seed produces. Levels grow with distance from the centre, while difficulty enters
 * through the curves evaluated at one shared value.
 */
#include "adventure/ScenarioGenerator.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "adventure/GangsGenerator.h"
#include "adventure/NameGenerator.h"
#include "adventure/PersonsManager.h"
#include "adventure/QuestsController.h"
#include "foundation/Game.h"
#include "foundation/Saturating.h"
#include "gamedata/PopulationController.h"
#include "gamedata/ScenarioConfiguration.h"
#include "gamedata/ScenarioResources.h"
#include "platform/Log.h"
#include "platform/Maths.h"
#include "platform/Numbers.h"
#include "platform/Random.h"
#include "worldmap/Pointer.h"
#include "worldmap/WorldMap.h"

namespace adventure {

namespace {

using gamedata::ScenarioData;
using worldgen::WorldGenerator;
using MapElement = worldgen::WorldMapData::MapElement;

// A gang's or dungeon's reward for its level: defaultReward + rewardPerLevel x (level + 1).
int32_t LevelReward(const gamedata::ScenarioConfiguration& configuration, int32_t level)
{
    // The level counts from zero, so a level 0 gang or dungeon still earns one rewardPerLevel and
    // level 2 earns three. The saturating steps keep extreme configuration values at the integer
    // limit instead of overflowing.
    return foundation::SaturatingAdd(
        configuration.defaultReward,
        foundation::SaturatingMul(configuration.rewardPerLevel, foundation::SaturatingIncrement(level)));
}

} // namespace

// ---- Generation -------------------------------------------------------------------------------------------------

bool ScenarioGenerator::GenerateData(const Setup& setup)
{
    // Must stay a named local: it has to live until the generation below returns, or the draws
    // would come from another source.
    platform::Random::ScopedSource source(setup.random);
    return ScenarioGenerator(setup).GenerateData();
}

// The world is held by reference, so the ids written during generation land in the caller's
// record. The centre is computed from it and relies on the world member being declared first.
ScenarioGenerator::ScenarioGenerator(const Setup& setup)
    : setup(setup), world(setup.resources.worldMapData), center(world.width / 2, world.height / 2)
{
    // All four corners are measured because the halved centre is off the middle for odd sizes: a
    // width of 101 gives 50, leaving 50 on one side and 51 on the other.
    const Point corners[] = {{0, 0}, {world.width, 0}, {world.width, world.height}, {0, world.height}};
    maxDistance = 0.0f;
    for (const Point& corner : corners)
        maxDistance = std::max(maxDistance, Point::Distance(center, corner));
}

float ScenarioGenerator::GetRatio(int32_t x, int32_t y) const
{
    // An empty world has no extent, and the division below would be by zero.
    if (maxDistance <= 0.0f)
        return 0.0f;
    return platform::maths::Clamp(Point::Distance(Point(x, y), center) / maxDistance, 0.0f, 1.0f);
}

int32_t ScenarioGenerator::GetBuildingLevel(int32_t x, int32_t y) const
{
    // Truncation makes the top level rare: a ratio of 0.6 gives 2.4 and so level 2, while level 4
    // needs a ratio of 1.
    return static_cast<int32_t>(GetRatio(x, y) * static_cast<float>(MAX_CASTLE_LEVEL - 1));
}

int32_t ScenarioGenerator::GetGangLevel(int32_t x, int32_t y) const
{
    // Same truncation on a finer scale: a ratio of 0.6 gives 5.4 and so level 5.
    return static_cast<int32_t>(GetRatio(x, y) * static_cast<float>(MAX_GANG_LEVEL - 1));
}

bool ScenarioGenerator::GenerateData()
{
    foundation::LogTimer::Init(setup.timer);
    gamedata::ScenarioResources& resources = setup.resources;
    // The record is replaced before any check, so a failed generation leaves a partly filled one
    // behind. Everything below writes through this reference.
    ScenarioData& data = resources.CreateScenarioData(setup.scenario);
    data.player = ScenarioData::Player(setup.character);
    const gamedata::ScenarioConfiguration& configuration = setup.configuration;
    const PersonsManager& persons = setup.persons;
    // Difficulty becomes the position on the configuration's curves: 0, one or two steps. A
    // difficulty of 7 counts as 2.
    const float t =
        static_cast<float>(std::clamp(setup.difficulty, 0, 2)) * gamedata::ScenarioConfiguration::DIFFICULTY_STEP;
    NameGenerator names;

    // Without a capital there is no hero start, no defeat respawn and no final act.
    if (!world.capital) {
        platform::Log("Capital not found!");
        return false;
    }
    data.AddCapital(world.capital->x, world.capital->y, names.GetCitadelNameTag());

    for (worldgen::WorldMapData::Island& island : world.islands)
        for (MapElement& element : island.towns)
            element.id = data.AddNewTown(element.x, element.y, names.GetTownNameTag()).id;
    for (worldgen::WorldMapData::Island& island : world.islands)
        for (MapElement& element : island.taverns) {
            const gamedata::Creature::Faction faction = setup.population.GenerateTavernFaction();
            element.id = data.AddNewTavern(element.x, element.y, faction, GetBuildingLevel(element.x, element.y)).id;
        }
    for (worldgen::WorldMapData::Island& island : world.islands)
        for (MapElement& element : island.villages) {
            // Without a catalogue a village asks for gold, its first option.
            const Quest* quest = setup.quests.GenerateQuest();
            const gamedata::Quest::Type type = quest ? quest->type : gamedata::Quest::Type::Gold;
            const int32_t option = quest ? quest->randomOption() : 0;
            element.id =
                data.AddNewVillage(element.x, element.y, type, option, GetBuildingLevel(element.x, element.y)).id;
        }
    for (worldgen::WorldMapData::Island& island : world.islands)
        for (MapElement& element : island.castles) {
            const int32_t level = GetBuildingLevel(element.x, element.y);
            const std::vector<int32_t>& incomes = configuration.castlesIncomes;
            // Levels past the end of the list take its last income: with three entries, level 4
            // reads index 2. An empty list means no income.
            const int32_t income =
                incomes.empty() ? 0 : incomes[static_cast<size_t>(std::min<size_t>(level, incomes.size() - 1))];
            element.id = data.AddNewCastle(element.x, element.y, names.GetCastleNameTag(), level,
                                           configuration.castleResources.Evaluate(t), income)
                             .id;
        }
    for (worldgen::WorldMapData::Island& island : world.islands)
        for (MapElement& element : island.dungeons) {
            const int32_t level = GetBuildingLevel(element.x, element.y);
            const int32_t resourcesValue = configuration.dungeonResources.Evaluate(t);
            // The reward includes the dungeon's own resources on top of the level's part, so a
            // harder setting that changes the resources changes the reward too.
            const int32_t reward = foundation::SaturatingAdd(resourcesValue, LevelReward(configuration, level));
            element.id = data.AddNewDungeon(element.x, element.y, level, resourcesValue, reward).id;
        }

    // The hidden artifact lies on a ground spot that holds no treasure. The scan is bounded: a world without such a
    // spot is given up.
    std::vector<MapElement> spots = world.treasures;
    const auto count = static_cast<int32_t>(spots.size());
    int32_t found = -1;
    if (count > 0) {
        // The scan starts at a random spot and wraps round, seeing each spot once: with five spots
        // and a start of 3 it visits 3, 4, 0, 1, 2.
        int32_t index = platform::Random::Range(0, count);
        for (int32_t scanned = 0; scanned < count; ++scanned, index = (index + 1) % count)
            if (spots[static_cast<size_t>(index)].type == WorldGenerator::GROUND) {
                found = index;
                break;
            }
    }
    if (found < 0) {
        platform::Log("Scenario generator: no treasure spot on ground for the hidden artifact");
        return false;
    }
    data.SetArtifact(spots[static_cast<size_t>(found)].x, spots[static_cast<size_t>(found)].y);
    // Taken out so that no treasure is laid over the artifact. The list is a copy, so the world
    // record keeps the spot.
    spots.erase(spots.begin() + found);

    // A skipped spot makes the next one likelier.
    const float rate = configuration.treasureRate.Evaluate(t);
    float chance = rate;
    for (const MapElement& spot : spots) {
        // With a rate of 0.2, successive misses raise the chance to 0.3, then 0.4, and a hit drops
        // it back to 0.2. This evens out long gaps, and a rate of zero places nothing.
        if (platform::Random::value() < chance) {
            data.AddNewTreasure(spot.x, spot.y, GetGangLevel(spot.x, spot.y));
            chance = rate;
        } else {
            chance += rate * 0.5f;
        }
    }

    for (worldgen::WorldMapData::Island& island : world.islands)
        for (MapElement& element : island.pointers) {
            // The id is stored before the roads are followed, and the reference is used up before
            // the next signpost is added to the record.
            ScenarioData::Pointer& record = data.AddNewPointer(element.x, element.y);
            element.id = record.id;
            GeneratePointerData(element, record, island);
        }

    const Point capital = world.capital->mapPoint();
    // Distances are compared squared, so the limit is 25. A spot 3 by 4 tiles from the capital
    // gives exactly 25 and is dropped; 5 by 1 gives 26 and stays.
    const float minCapitalDistance = static_cast<float>(GANG_MIN_CAPITAL_DISTANCE * GANG_MIN_CAPITAL_DISTANCE);
    const std::vector<Point> gangSpots =
        GangsGenerator(setup.map, resources).GenerateGangsSpots(GANG_AREA, configuration.gangsSpotsRate);
    for (const Point& spot : gangSpots) {
        if (Point::SqrDistance(spot, capital) <= minCapitalDistance)
            continue;
        const int32_t level = GetGangLevel(spot.x, spot.y);
        const int32_t reward = LevelReward(configuration, level);
        ScenarioData::Gang::Kind kind = ScenarioData::Gang::Kind::Bandit;
        int32_t person = 0;
        // Water decides first, so a gang there is a pirate at any level, with a leader drawn from
        // the bandits.
        if (world.GetTile(spot.x, spot.y) == WorldGenerator::WATER) {
            kind = ScenarioData::Gang::Kind::Pirate;
            // The tests run in this order for a reason: the random draw is spent only on land
            // spots of sufficient level, and the range check sees only warlocks added earlier in
            // this loop. A spot that fails any of them becomes a bandit.
            person = persons.GetBanditPersonId(level);
        } else if (level >= MIN_WARLOCK_LEVEL && platform::Random::value() < configuration.warlocksRate &&
                   !data.CheckGangRange(spot.x, spot.y, ScenarioData::Gang::Kind::Warlock,
                                        configuration.warlocksMinRange)) {
            kind = ScenarioData::Gang::Kind::Warlock;
            person = persons.GetWarlockPersonId(level);
        } else {
            person = persons.GetBanditPersonId(level);
        }
        data.AddNewGang(spot.x, spot.y, level, reward, kind, person);
    }

    // Runs after the gangs because the location check reads their list. A village with no suitable
    // cell nearby goes without sheep.
    for (ScenarioData::Village& village : data.villages) {
        Point location;
        if (GenerateSheepLocation(village.x, village.y, location)) {
            village.sheep = true;
            village.sheepLocation = {location.x, location.y};
        }
    }

    data.player.SetMapLocation(world.GetCapitalSpawnPoint());
    foundation::LogTimer::Log(setup.timer, "Scenario Generator", false);
    return true;
}

// Follows each road leaving the signpost's crossroad to the building it reaches. Without a
// crossroad the record is left untouched, and a direction with no road or no building keeps the
// slot's initial values.
void ScenarioGenerator::GeneratePointerData(const MapElement& element, ScenarioData::Pointer& record,
                                            const worldgen::WorldMapData::Island& island) const
{
    worldgen::WorldMapData::Crossroad crossroad;
    if (!world.FindCrossroad(element.x, element.y, crossroad))
        return;
    // The order is the slot order of the record, with left before down; changing it would turn the
    // signs.
    const WorldGenerator::Tile* arms[ScenarioData::Pointer::DIRECTIONS_COUNT] = {&crossroad.top, &crossroad.right,
                                                                                 &crossroad.left, &crossroad.down};
    for (size_t slot = 0; slot < ScenarioData::Pointer::DIRECTIONS_COUNT; ++slot) {
        const WorldGenerator::Tile& arm = *arms[slot];
        if (arm.type != WorldGenerator::ROAD)
            continue;
        const MapElement* target = world.FindRoadRouteElement(crossroad.origin, arm, island);
        if (!target)
            continue;
        // The capital's record has no id of its own among the castles.
        if (world.capital && target == &*world.capital) {
            record.elementsTypes[slot] = WorldGenerator::CASTLE;
            record.elementsIds[slot] = worldmap::Pointer::CAPITAL_ID;
        } else {
            // The id is valid only because the building loops have already written it into the
            // world record.
            record.elementsTypes[slot] = target->type;
            record.elementsIds[slot] = target->id;
        }
    }
}

// Collects the suitable ground cells around the village and draws one evenly. When there are none
// it returns false, leaving the location unset and spending no random draw.
bool ScenarioGenerator::GenerateSheepLocation(int32_t x, int32_t y, Point& location) const
{
    std::vector<Point> kept;
    for (const Point& cell : setup.map.GetPointsAround(Point(x, y), WorldGenerator::GROUND, MAX_SHEEP_RANGE))
        if (CheckSheepLocation(cell.x, cell.y))
            kept.push_back(cell);
    if (kept.empty())
        return false;
    location = kept[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(kept.size())))];
    return true;
}

bool ScenarioGenerator::CheckSheepLocation(int32_t x, int32_t y) const
{
    if (!setup.map.CheckTilesAround(Point(x, y), WorldGenerator::GROUND, 1))
        return false;
    // Squared again, giving 4: a gang one tile away diagonally measures 2 and rules the cell out,
    // while one exactly two tiles away is accepted.
    const float minRange = static_cast<float>(MIN_SHEEP_RANGE * MIN_SHEEP_RANGE);
    for (const ScenarioData::Gang& gang : setup.resources.scenarioData.gangs)
        if (Point::SqrDistance(Point(x, y), gang.mapPoint()) < minRange)
            return false;
    return true;
}

} // namespace adventure
