/*
 * Checks scenario generation from both ends: one large test holds a scenario made on a generated
 * world against all its rules at once, and the small ones draw a world where a single rule decides
 * the outcome. The tests set up a world, adjust the configuration, generate, and read the records
 * from the holder. Where the order of random draws matters, a scripted source supplies them;
 * elsewhere fixed seeds make a run repeatable. Expected levels and rewards are worked out from
 * distances in the test, not taken from the generator.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "adventure/NameGenerator.h"
#include "adventure/ScenarioGenerator.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "tests/adventure/ScenarioGeneratorFixture.h"
#include "worldmap/Pointer.h"

namespace {

using adventure::ScenarioGenerator;
using adventure_testing::Point;
using gamedata::ScenarioData;
using worldgen::WorldGenerator;
using Gang = ScenarioData::Gang;

// An exact, case-sensitive match against one of the name lists.
bool Among(const std::vector<std::string>& list, const std::string& tag)
{
    return std::find(list.begin(), list.end(), tag) != list.end();
}

// A 20 x 20 ground world, centre (10, 10), every corner 14.14 away: a tavern at the centre, castles at a corner and
// near the far corner, a dungeon halfway up, a village halfway right; the capital lower left.
std::vector<std::string> LevelsWorld()
{
    // Rows are indexed y first: rows[0][10] is the cell x 10, y 0.
    std::vector<std::string> rows(20, std::string(20, 'g'));
    rows[10][10] = 'H';
    rows[0][0] = 'C';
    rows[19][19] = 'C';
    rows[0][10] = 'D';
    rows[10][15] = 'V';
    rows[15][5] = 'C';
    return rows;
}

// Adds the world whose buildings stand at chosen distances from the centre, shared by the tests on
// levels, difficulty and rewards.
class ScenarioGeneratorTest : public adventure_testing::GeneratorTest
{
protected:
    // The capital is the castle at (5, 15), which leaves two ordinary castles. The spots are on
    // ground because generation fails when the artifact has no ground spot.
    void MakeLevelsWorld() { MakeWorld(LevelsWorld(), Point(5, 15), {{2, 2}, {3, 18}}); }
};

// Runs on a generated layout, so it asserts rules that hold for any world, not fixed cells. The
// gang rates are raised to get all three kinds of gang on this seed, which the count of kinds
// below insists on.
TEST_F(ScenarioGeneratorTest, NewScenarioOnTheSmallTemplateKeepsEveryRule)
{
    GenerateWorld("small", 5);
    configuration.gangsSpotsRate = 0.5f;
    configuration.warlocksRate = 0.5f;
    configuration.warlocksMinRange = 10.0f;
    ASSERT_TRUE(Generate(21));
    const worldgen::WorldMapData& w = world();
    const ScenarioData& d = data();
    ASSERT_TRUE(w.capital);

    // Names: the capital a citadel, towns and castles never twice.
    EXPECT_TRUE(Among(adventure::NameGenerator::citadels, d.capital.name)) << d.capital.name;
    // One set serves towns and castles, so a castle may not repeat a town's name either. insert()
    // returns false in second for a name already there. "Unnamed" is exempt and may occur more
    // than once.
    std::set<std::string> names;
    for (const auto& town : d.towns) {
        EXPECT_TRUE(Among(adventure::NameGenerator::towns, town.name)) << town.name;
        EXPECT_TRUE(names.insert(town.name).second) << town.name;
    }
    for (const auto& castle : d.castles) {
        EXPECT_TRUE(castle.name == "Unnamed" || Among(adventure::NameGenerator::castles, castle.name));
        EXPECT_TRUE(castle.name == "Unnamed" || names.insert(castle.name).second) << castle.name;
    }
    ASSERT_FALSE(d.towns.empty());

    // Levels by remoteness, computed here from the world's size.
    const Point centre(w.width / 2, w.height / 2);
    // Measured to the corner one past the last cell. On an even-sized map that is as far as cell
    // (0, 0), so the top level is reached there with a ratio of exactly 1.
    const float farthest = Point::Distance(centre, {w.width, w.height});
    auto ratio = [&](int32_t x, int32_t y) { return std::min(1.0f, Point::Distance({x, y}, centre) / farthest); };
    std::set<int32_t> levels;
    // The cast cuts off the fraction: a ratio of 0.9 gives 3.6 and so level 3, and level 4 needs
    // the full ratio of 1.
    auto expectLevel = [&](const auto& records) {
        for (const auto& r : records) {
            EXPECT_EQ(r.level, static_cast<int32_t>(ratio(r.x, r.y) * 4.0f)) << r.x << ", " << r.y;
            levels.insert(r.level);
        }
    };
    expectLevel(d.taverns);
    expectLevel(d.villages);
    expectLevel(d.castles);
    expectLevel(d.dungeons);
    EXPECT_GE(levels.size(), 3u) << "buildings near and far";
    for (const auto& castle : d.castles)
        EXPECT_EQ(castle.income, configuration.castlesIncomes[static_cast<size_t>(castle.level)]);
    // 40 are the dungeon's resources, 50 the default reward and 25 the reward per level, counted
    // from one: level 0 pays 115 and level 4 pays 215.
    for (const auto& dungeon : d.dungeons)
        EXPECT_EQ(dungeon.reward, 40 + 50 + 25 * (dungeon.level + 1));

    // Tavern factions come from a bag of the four: no faction twice within a group of four.
    ASSERT_GE(d.taverns.size(), 2u);
    // The bag is refilled after four taverns, so repeats are checked within each group only. The
    // last group may be shorter, hence the min.
    for (size_t start = 0; start < d.taverns.size(); start += 4) {
        std::set<gamedata::Creature::Faction> group;
        for (size_t i = start; i < std::min(start + 4, d.taverns.size()); ++i)
            EXPECT_TRUE(group.insert(d.taverns[i].faction).second) << "tavern " << i;
    }

    // Quests from the catalogue, every kind dealt before any repeats, options as indexes into the quest's list.
    ASSERT_GE(d.villages.size(), 2u);
    // The catalogue holds two kinds of quest, so the first two villages use up both and have to
    // differ.
    EXPECT_NE(d.villages[0].questType, d.villages[1].questType);
    for (const auto& village : d.villages) {
        const auto quest = std::find_if(quests->quests.begin(), quests->quests.end(),
                                        [&](const auto& q) { return q.type == village.questType; });
        ASSERT_NE(quest, quests->quests.end());
        EXPECT_GE(village.questOption, 0);
        EXPECT_LT(village.questOption, static_cast<int32_t>(quest->options.size()));
    }

    // The artifact on a ground spot; treasures on the other spots, at their gang level.
    auto spotAt = [&](int32_t x, int32_t y) {
        return std::find_if(w.treasures.begin(), w.treasures.end(),
                            [&](const auto& s) { return s.x == x && s.y == y; });
    };
    // Checked before the spot is dereferenced on the next line; an artifact off the list would
    // give the end iterator.
    ASSERT_NE(spotAt(d.artifact.x, d.artifact.y), w.treasures.end());
    EXPECT_EQ(spotAt(d.artifact.x, d.artifact.y)->type, WorldGenerator::GROUND);
    ASSERT_FALSE(d.treasures.empty());
    // Strictly fewer, as the artifact's spot is taken out of the running even if each other spot
    // gets a treasure.
    EXPECT_LT(d.treasures.size(), w.treasures.size());
    for (const auto& treasure : d.treasures) {
        EXPECT_NE(spotAt(treasure.x, treasure.y), w.treasures.end());
        EXPECT_FALSE(treasure.x == d.artifact.x && treasure.y == d.artifact.y);
        // Treasures use the nine-step scale of the gangs, not the four-step scale of the
        // buildings.
        EXPECT_EQ(treasure.level, static_cast<int32_t>(ratio(treasure.x, treasure.y) * 9.0f));
    }

    // Signposts name real buildings of their type, the capital as (castle, -1).
    size_t pointers = 0;
    // Counts the slots that name something, so that signposts left entirely empty can't pass the
    // checks below unnoticed.
    int32_t named = 0;
    for (const auto& island : w.islands)
        pointers += island.pointers.size();
    ASSERT_EQ(d.pointers.size(), pointers);
    for (const auto& pointer : d.pointers)
        for (size_t slot = 0; slot < 4; ++slot) {
            // The type decides whether a slot is in use. An id of 0 does not, because it is also
            // the id of the first record of each list.
            const uint8_t type = pointer.elementsTypes[slot];
            const int32_t id = pointer.elementsIds[slot];
            if (type == 0) {
                EXPECT_EQ(id, 0);
                continue;
            }
            ++named;
            switch (type) {
            case WorldGenerator::TOWN:
                EXPECT_LT(id, static_cast<int32_t>(d.towns.size()));
                break;
            case WorldGenerator::VILLAGE:
                EXPECT_LT(id, static_cast<int32_t>(d.villages.size()));
                break;
            case WorldGenerator::TAVERN:
                EXPECT_LT(id, static_cast<int32_t>(d.taverns.size()));
                break;
            case WorldGenerator::CASTLE:
                // The capital is not in the castle list, so it has an id of its own below 0; other
                // castles are named by their index.
                EXPECT_TRUE(id == worldmap::Pointer::CAPITAL_ID || id < static_cast<int32_t>(d.castles.size()));
                break;
            default:
                ADD_FAILURE() << "type " << int(type);
            }
            EXPECT_GE(id, worldmap::Pointer::CAPITAL_ID);
        }
    EXPECT_GT(named, 0);

    // Gangs: pirates exactly on water, no warlock below level 3 or near another, none near the capital.
    ASSERT_FALSE(d.gangs.empty());
    std::set<Gang::Kind> kinds;
    for (size_t i = 0; i < d.gangs.size(); ++i) {
        const Gang& gang = d.gangs[i];
        SCOPED_TRACE(i);
        kinds.insert(gang.kind);
        // Comparing the two conditions tests both directions: a pirate on land fails, and so does
        // a bandit or warlock on water.
        EXPECT_EQ(gang.kind == Gang::Kind::Pirate, w.GetTile(gang.x, gang.y) == WorldGenerator::WATER);
        EXPECT_EQ(gang.level, static_cast<int32_t>(ratio(gang.x, gang.y) * 9.0f));
        EXPECT_EQ(gang.reward, 50 + 25 * (gang.level + 1));
        // Strictly more than 25 squared: a gang exactly 5 cells from the capital is already too
        // close.
        EXPECT_GT(Point::SqrDistance(gang.mapPoint(), w.capital->mapPoint()), 25.0f);
        if (gang.kind == Gang::Kind::Warlock) {
            EXPECT_GE(gang.level, 3);
            EXPECT_LT(gang.person, 2);
        } else {
            // Stronger leaders open up with the level: level 0 allows only chief 0, level 1 chiefs
            // 0 and 1, and from level 2 all three can be drawn.
            EXPECT_LT(gang.person, std::min(gang.level + 1, 3));
        }
        EXPECT_GE(gang.person, 0);
        // Looking back at the earlier gangs covers each pair once. Any two keep 3 cells apart (9
        // squared), and two warlocks keep the 10 cells set as warlocksMinRange above.
        for (size_t j = 0; j < i; ++j) {
            EXPECT_GE(Point::SqrDistance(gang.mapPoint(), d.gangs[j].mapPoint()), 9.0f);
            if (gang.kind == Gang::Kind::Warlock && d.gangs[j].kind == Gang::Kind::Warlock) {
                EXPECT_GE(Point::Distance(gang.mapPoint(), d.gangs[j].mapPoint()), 10.0f);
            }
        }
    }
    EXPECT_EQ(kinds.size(), 3u) << "bandits, pirates and warlocks";

    // Sheep stand on open ground near their village.
    for (const auto& village : d.villages)
        if (village.sheep) {
            // 20.25 is 4.5 squared, the range in cells within which a village's sheep may stand.
            EXPECT_LE(Point::SqrDistance(village.mapPoint(), {village.sheepLocation.x, village.sheepLocation.y}),
                      20.25f);
            EXPECT_TRUE(map->CheckTilesAround(Point(village.sheepLocation.x, village.sheepLocation.y),
                                              WorldGenerator::GROUND, 1));
        }

    // The hero starts below the capital; every building and signpost knows its record's id.
    EXPECT_EQ(d.player.mapPoint(), Point(w.capital->x, w.capital->y + 1));
    // The scenario's capital stands on the same cell as the world's; the hero starts one row
    // further down, since y grows downwards.
    EXPECT_EQ(d.capital.mapPoint(), w.capital->mapPoint());
    // Each element of the world must lead by its id to the record on its own cell. The order of
    // the records is left open. The ASSERT leaves only this lambda, so a wrong size in one list
    // does not stop the checks of the next.
    auto expectIds = [](const std::vector<worldgen::WorldMapData::MapElement>& elements, const auto& records) {
        ASSERT_EQ(elements.size(), records.size());
        for (size_t i = 0; i < elements.size(); ++i) {
            const auto& record = records[static_cast<size_t>(elements[i].id)];
            EXPECT_EQ(Point(record.x, record.y), elements[i].mapPoint());
        }
    };
    expectIds(w.GetTowns(), d.towns);
    expectIds(w.GetTaverns(), d.taverns);
    expectIds(w.GetVillages(), d.villages);
    expectIds(w.GetCastles(), d.castles);
    expectIds(w.GetDungeons(), d.dungeons);
    std::vector<worldgen::WorldMapData::MapElement> signposts;
    // Signposts are gathered island by island, giving one list to hold against the scenario's
    // single list of pointers.
    for (const auto& island : w.islands)
        signposts.insert(signposts.end(), island.pointers.begin(), island.pointers.end());
    expectIds(signposts, d.pointers);

    // One seed, one scenario.
    const std::string first = d.Save();
    // The bags of factions and quests are partly dealt by now and would go on from there, so the
    // same seed would give another scenario. Fresh dealers leave the seed as the only difference
    // between the runs.
    ResetPopulation();
    ASSERT_TRUE(Generate(21));
    EXPECT_EQ(data().Save(), first);
    ResetPopulation();
    ASSERT_TRUE(Generate(22));
    EXPECT_NE(data().Save(), first);
}

// Asks the generator for single cells first, then checks that the generated records carry the same
// levels.
TEST_F(ScenarioGeneratorTest, LevelsGrowWithTheDistanceFromTheCentre)
{
    MakeLevelsWorld();
    platform::Pcg32 random(1);
    const ScenarioGenerator generator(MakeSetup(random));
    struct Case
    {
        Point cell;
        int32_t building;
        int32_t gang;
    };
    // With 14.14 as the farthest distance, (15, 10) is 5 away: a ratio of 0.354, times 4 is 1.41
    // and times 9 is 3.18, so levels 1 and 3. For (19, 19) the ratio is 0.9, giving 3.6 and 8.1.
    // The cell (20, 20) lies just outside the map and stands for the farthest point.
    const Case cases[] = {
        {{10, 10}, 0, 0}, {{15, 10}, 1, 3}, {{10, 0}, 2, 6}, {{19, 19}, 3, 8}, {{0, 0}, 4, 9}, {{20, 20}, 4, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cell.x) + ", " + std::to_string(c.cell.y));
        EXPECT_EQ(generator.GetBuildingLevel(c.cell.x, c.cell.y), c.building);
        EXPECT_EQ(generator.GetGangLevel(c.cell.x, c.cell.y), c.gang);
    }

    ASSERT_TRUE(Generate());
    ASSERT_EQ(data().taverns.size(), 1u);
    EXPECT_EQ(data().taverns[0].level, 0);
    // Castles come in row order: (0, 0) first with level 4, then (19, 19) with level 3. The
    // capital lies between them and must not shift the indexes.
    ASSERT_EQ(data().castles.size(), 2u) << "the capital is no castle of the list";
    EXPECT_EQ(data().castles[0].level, 4);
    EXPECT_EQ(data().castles[1].level, 3);
    EXPECT_EQ(data().dungeons.at(0).level, 2);
    EXPECT_EQ(data().villages.at(0).level, 1);
}

// Castle resources run from 0 to 500 and show the difficulty, while the dungeon's range is 40 to
// 40 and has to stay the same in each case.
TEST_F(ScenarioGeneratorTest, DifficultyPicksThePointOfEveryCurve)
{
    MakeLevelsWorld();
    struct Case
    {
        int32_t difficulty;
        int32_t castleResources;
    };
    // Difficulty 1 is halfway along the curve and 2 is its end; 7 is beyond the last difficulty
    // and is held at the end value instead of running past 500.
    const Case cases[] = {{0, 0}, {1, 250}, {2, 500}, {7, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        ResetPopulation();
        ASSERT_TRUE(Generate(3, c.difficulty));
        for (const auto& castle : data().castles)
            EXPECT_EQ(castle.resources, c.castleResources);
        // Income follows the castle's level alone, so it is the same for each difficulty.
        EXPECT_EQ(data().castles[0].income, 400) << "level 4";
        EXPECT_EQ(data().castles[1].income, 300) << "level 3";
        // 40 resources, 50 default reward and 25 per level at level 2.
        EXPECT_EQ(data().dungeons[0].resources, 40);
        EXPECT_EQ(data().dungeons[0].reward, 165);
    }
}

// Already the default reward plus one level's share is twice the largest int32_t. The sum must
// stop at the maximum, as a wrapped one would come out negative.
TEST_F(ScenarioGeneratorTest, RewardsAtTheTopOfTheRangeSaturate)
{
    MakeLevelsWorld();
    configuration.defaultReward = std::numeric_limits<int32_t>::max();
    configuration.rewardPerLevel = std::numeric_limits<int32_t>::max();
    ASSERT_TRUE(Generate());
    ASSERT_FALSE(data().dungeons.empty());
    for (const auto& dungeon : data().dungeons)
        EXPECT_EQ(dungeon.reward, std::numeric_limits<int32_t>::max());
    for (const auto& gang : data().gangs)
        EXPECT_EQ(gang.reward, std::numeric_limits<int32_t>::max());
}

// The draws are scripted, so both their order and their ranges are part of what is tested; a new
// draw inserted into generation means a change to this script.
TEST_F(ScenarioGeneratorTest, TreasureChanceGrowsWithEachSkippedSpot)
{
    // 7 x 7: no gang area fits, so the only draws are the capital's name, the artifact's spot and one per spot.
    MakeWorld({"ggggggg", "ggggggg", "ggggggg", "gggCggg", "ggggggg", "ggggggg", "ggggggg"}, Point(3, 3),
              {{1, 1}, {5, 1}, {1, 5}, {5, 5}, {2, 1}, {4, 1}});
    platform::ScriptedRandom random;
    // The upper bound is exclusive. The first draw picks name 0 for the capital, the second picks
    // spot 0 of the six, (1, 1), for the artifact.
    random.PushInt(0, 6, 0);
    random.PushInt(0, 6, 0);
    // One value for each spot left, in list order: (5, 1), (1, 5), (5, 5), (2, 1), (4, 1). A miss
    // raises the chance by 0.15 and a treasure puts it back to 0.3.
    for (float v : {0.35f, 0.40f, 0.31f, 0.5f, 0.55f})
        random.PushValue(v);
    ASSERT_TRUE(Generate(random));
    // Shows that generation really asked for all seven scripted draws.
    EXPECT_EQ(random.Remaining(), 0u);

    EXPECT_EQ(data().artifact.mapPoint(), Point(1, 1));
    // 0.35 misses 0.3; 0.40 takes 0.45; 0.31 misses 0.3; 0.5 misses 0.45; 0.55 takes 0.6.
    ASSERT_EQ(data().treasures.size(), 2u);
    // Centre (3, 3), farthest corner (7, 7) at 5.66: (1, 5) is 2.83 away, a ratio of 0.5, and 4.5
    // is cut to level 4. (4, 1) is 2.24 away, which gives 3.56 and level 3.
    EXPECT_EQ(data().treasures[0].mapPoint(), Point(1, 5));
    EXPECT_EQ(data().treasures[0].level, 4);
    EXPECT_EQ(data().treasures[1].mapPoint(), Point(4, 1));
    EXPECT_EQ(data().treasures[1].level, 3);
    EXPECT_EQ(data().treasures[1].id, 1);
    EXPECT_EQ(data().capital.name, adventure::NameGenerator::citadels[0]);
}

// The bottom row is water, so three of the four spots can't hide the artifact and the search has
// to pass them all.
TEST_F(ScenarioGeneratorTest, HiddenArtifactPassesWaterSpotsAndWrapsAround)
{
    MakeWorld({"ggggggg", "ggggggg", "ggggggg", "gggCggg", "ggggggg", "ggggggg", "......."}, Point(3, 3),
              {{0, 6}, {1, 1}, {3, 6}, {6, 6}});
    platform::ScriptedRandom random;
    random.PushInt(0, 6, 2);
    // The search starts at index 2 of four, (3, 6), and goes on in list order: index 3, then round
    // to 0, and index 1 is the first on ground.
    random.PushInt(0, 4, 2);
    // 0.0 is below the chance at each step, so all remaining spots get a treasure. Three values
    // suffice because the artifact's spot takes no draw.
    for (int i = 0; i < 3; ++i)
        random.PushValue(0.0f);
    ASSERT_TRUE(Generate(random));
    EXPECT_EQ(random.Remaining(), 0u);
    EXPECT_EQ(data().artifact.mapPoint(), Point(1, 1)) << "from (3, 6) on, past (6, 6) and (0, 6), to the next";
    ASSERT_EQ(data().treasures.size(), 3u) << "the water spots";
    // Treasures follow the list of spots from its start, not the order in which the artifact
    // search walked it.
    EXPECT_EQ(data().treasures[0].mapPoint(), Point(0, 6));
    EXPECT_EQ(data().treasures[1].mapPoint(), Point(3, 6));
    EXPECT_EQ(data().treasures[2].mapPoint(), Point(6, 6));
}

// Uses a character other than the fixture's default of 0, so a kind that ignored the setup would
// show.
TEST_F(ScenarioGeneratorTest, TheChosenHeroStartsBelowTheCapital)
{
    MakeWorld({"ggggggg", "ggggggg", "ggggggg", "gggCggg", "ggggggg", "ggggggg", "ggggggg"}, Point(3, 3), {{1, 1}});
    character = 1;
    ASSERT_TRUE(Generate());
    EXPECT_EQ(data().player.kind, 1) << "not the character of the settings store";
    EXPECT_EQ(data().player.mapPoint(), Point(3, 4));
    EXPECT_EQ(data().capital.mapPoint(), Point(3, 3));
    EXPECT_FALSE(data().initiated);
}

// Each case must return false with a single log line that names the cause.
TEST_F(ScenarioGeneratorTest, AWorldThatCannotBePlayedFailsTheGeneration)
{
    const std::vector<std::string> rows = {"ggggggg", "ggggggg", "ggggggg", "gggCggg", "ggggggg", "ggggggg", "......."};
    struct Case
    {
        const char* name;
        std::optional<Point> capital;
        std::vector<Point> spots;
        const char* line;
    };
    // Without a capital cell the 'C' at (3, 3) becomes an ordinary castle, which can't stand in
    // for the capital. In the last case both spots lie in the bottom row of water: there are
    // spots, but none that can hide the artifact.
    const Case cases[] = {
        {"no capital", std::nullopt, {{1, 1}}, "Capital not found!"},
        {"no treasure spot", Point(3, 3), {}, "no treasure spot on ground"},
        {"only water spots", Point(3, 3), {{0, 6}, {6, 6}}, "no treasure spot on ground"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeWorld(rows, c.capital, c.spots);
        // Capturing starts after the world is made, so that only lines from the generation itself
        // are counted.
        platform::LogCapture log;
        EXPECT_FALSE(Generate());
        EXPECT_EQ(log.Count(c.line), 1);
        // No second line: generation stops at the first cause and reports nothing further.
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

// The four slots stand for up, right, left and down as seen from the crossroad. The side on which
// the signpost itself stands stays empty.
TEST_F(ScenarioGeneratorTest, SignpostsNameWhereTheirRoadsLead)
{
    // The signpost at (4, 3) stands on top of the crossroad (4, 4): right to the capital, left to the village, down to
    // the second town. The one at (8, 1) has no crossroad.
    MakeWorld(
        {
            "..........",
            ".gTgggggP.",
            ".gggggggg.",
            ".VggPgggg.",
            ".=======C.",
            ".ggg=gggg.",
            ".ggg=gggg.",
            ".ggg=Tggg.",
            ".gggggggg.",
            "..........",
        },
        Point(8, 4), {{7, 7}});
    ASSERT_TRUE(Generate());
    ASSERT_EQ(data().pointers.size(), 2u);
    // Signposts are listed in row order, so the one at (8, 1) comes before this one at (4, 3).
    const ScenarioData::Pointer& second = data().pointers[1];
    EXPECT_EQ(second.mapPoint(), Point(4, 3));
    EXPECT_EQ(second.elementsTypes,
              (std::vector<uint8_t>{0, WorldGenerator::CASTLE, WorldGenerator::VILLAGE, WorldGenerator::TOWN}));
    // The zeros differ in meaning: in slot 0 the type is 0 as well, so nothing is named, while in
    // slot 2 it is the first village. The town is 1 because the one at (2, 1) comes earlier in row
    // order.
    EXPECT_EQ(second.elementsIds, (std::vector<int32_t>{0, worldmap::Pointer::CAPITAL_ID, 0, 1}));
    const ScenarioData::Pointer& first = data().pointers[0];
    EXPECT_EQ(first.mapPoint(), Point(8, 1));
    // A signpost without a crossroad still gets a record with four empty slots, so the ids of the
    // signposts after it stay in step.
    EXPECT_EQ(first.elementsTypes, (std::vector<uint8_t>(4, 0)));
    EXPECT_EQ(first.elementsIds, (std::vector<int32_t>(4, 0)));
    EXPECT_EQ(world().islands[0].pointers[0].id, 0);
    EXPECT_EQ(world().islands[0].pointers[1].id, 1);
}

// Guards above all against a walk that circles the ring without end.
TEST_F(ScenarioGeneratorTest, ASignpostOnARingRoadStillGetsItsSlots)
{
    // Every arm of the crossroad (2, 3) runs into the ring, where forks are taken at random; the walk is bounded, and
    // an arm either reaches the town by the spur or names nothing.
    MakeWorld(
        {
            "..........",
            ".g======g.",
            ".g=gggg=g.",
            ".P==Tgg=g.",
            ".g=gggg=g.",
            ".g======g.",
            ".gggggggC.",
            "..........",
            "..........",
            "..........",
        },
        Point(8, 6), {{5, 4}});
    // Several seeds, because a different choice at the forks leads an arm to the town or past it.
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        ResetPopulation();
        ASSERT_TRUE(Generate(seed));
        const ScenarioData::Pointer& pointer = data().pointers.at(0);
        for (size_t slot = 0; slot < 4; ++slot) {
            // The only town has id 0. The capital at (8, 6) shares no side with a road cell, so it
            // must not turn up in a slot either.
            const bool town = pointer.elementsTypes[slot] == WorldGenerator::TOWN && pointer.elementsIds[slot] == 0;
            const bool none = pointer.elementsTypes[slot] == 0 && pointer.elementsIds[slot] == 0;
            EXPECT_TRUE(town || none) << "seed " << seed << " slot " << slot;
        }
        // The signpost stands left of its crossroad, and left is slot 2.
        EXPECT_EQ(pointer.elementsTypes[2], 0) << "the signpost's own side";
    }
}

// Each area differs from the others in just the point that decides its gang: water, level,
// distance to a warlock or distance to the capital.
TEST_F(ScenarioGeneratorTest, GangKindFollowsTheSpotTheLevelAndEarlierWarlocks)
{
    // Five areas in a row, spots at their centres (8i + 3, 3): open sea, then land. The towns rate the fourth and
    // second areas first; the capital rates the fifth, whose spot lies exactly 5 cells from it.
    std::vector<std::string> rows(8, std::string(40, 'g'));
    // The first eight columns become sea, which is exactly the first area.
    for (auto& row : rows)
        row.replace(0, 8, 8, '.');
    rows[7][8] = 'T';
    rows[7][24] = 'T';
    rows[7][25] = 'T';
    // The fifth area's spot is (35, 3): 3 across and 4 down to the capital make exactly 5 cells,
    // and the rule wants more than 5.
    rows[7][38] = 'C';
    MakeWorld(rows, Point(38, 7), {{20, 6}});
    // The warlock range of 20 is wider than the 16 cells between the spots at (27, 3) and (11, 3),
    // so only the first of the two served can be a warlock.
    configuration.gangsSpotsRate = 1.0f;
    configuration.warlocksRate = 1.5f;
    configuration.warlocksMinRange = 20.0f;
    ASSERT_TRUE(Generate());

    struct Expected
    {
        Point cell;
        Gang::Kind kind;
        int32_t level;
        // Leaders are drawn below min(level + 1, leaders); this is the bound.
        int32_t persons;
    };
    // Levels come from centre (20, 4) and the corner (40, 8), 20.4 away. (27, 3) is 7.07 away and
    // gives 3.12; (11, 3) is 9.06 away and gives 3.996, still level 3; (3, 3) gives 7.5 and (19,
    // 3) gives 0.6. The pirate shows that water goes before level: at level 7 he is still no
    // warlock.
    const Expected expected[] = {
        {{27, 3}, Gang::Kind::Warlock, 3, 2}, // the first warlock of level 3 or more: either of the two
        {{11, 3}, Gang::Kind::Bandit, 3, 3},  // 16 cells from that warlock
        {{3, 3}, Gang::Kind::Pirate, 7, 3},   // a pirate's chief is a bandit chief
        {{19, 3}, Gang::Kind::Bandit, 0, 1},  // below level 3; level 0 allows only the first chief
    };
    // Looked up by cell because the order is fixed only for the two areas rated by towns, which
    // are checked by index below.
    std::map<std::pair<int32_t, int32_t>, const Gang*> gangs;
    for (const Gang& gang : data().gangs)
        gangs[{gang.x, gang.y}] = &gang;
    ASSERT_EQ(gangs.size(), 4u) << "none by the capital";
    EXPECT_EQ(data().gangs[0].mapPoint(), Point(27, 3));
    EXPECT_EQ(data().gangs[1].mapPoint(), Point(11, 3));
    for (const Expected& e : expected) {
        SCOPED_TRACE(std::to_string(e.cell.x));
        // Must come before the lookup, as operator[] would add a null pointer for a missing cell.
        ASSERT_TRUE(gangs.count({e.cell.x, e.cell.y}));
        const Gang& gang = *gangs[{e.cell.x, e.cell.y}];
        EXPECT_EQ(gang.kind, e.kind);
        EXPECT_EQ(gang.level, e.level);
        EXPECT_GE(gang.person, 0);
        EXPECT_LT(gang.person, e.persons);
        EXPECT_EQ(gang.reward, 50 + 25 * (e.level + 1));
    }
}

// Sheep need a ground cell whose neighbours are ground too, within 4.5 cells of the village and
// with no gang close by.
TEST_F(ScenarioGeneratorTest, SheepGrazeOnOpenGroundAwayFromGangs)
{
    // The left village has open ground around it; the right one only forest within its range.
    std::vector<std::string> rows(12, std::string(12, 'g'));
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 4; x < 12; ++x)
            rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = 'F';
    rows[5][2] = 'V';
    // The open columns end at x 3, which is 6 cells from this village and so out of its range; it
    // has to go without sheep.
    rows[5][9] = 'V';
    rows[10][1] = 'C';
    MakeWorld(rows, Point(1, 10), {{3, 3}});
    ASSERT_TRUE(Generate());
    ASSERT_EQ(data().villages.size(), 2u);
    const ScenarioData::Village& open = data().villages[0];
    ASSERT_TRUE(open.sheep);
    const Point sheep(open.sheepLocation.x, open.sheepLocation.y);
    EXPECT_LT(Point::SqrDistance(sheep, open.mapPoint()), 4.5f * 4.5f);
    EXPECT_TRUE(map->CheckTilesAround(sheep, WorldGenerator::GROUND, 1));
    EXPECT_FALSE(data().villages[1].sheep);

    // A gang within 2 cells rules a cell out.
    data().AddNewGang(sheep.x + 1, sheep.y, 0, 0, Gang::Kind::Bandit, 0);
    // The random source only completes the setup. The generator is made after the gang was added
    // and has to find it in the scenario's records.
    platform::Pcg32 random(1);
    const ScenarioGenerator generator(MakeSetup(random));
    // Generation itself chose this cell before, and now a gang stands one cell to its right.
    EXPECT_FALSE(generator.CheckSheepLocation(sheep.x, sheep.y));
}

} // namespace
