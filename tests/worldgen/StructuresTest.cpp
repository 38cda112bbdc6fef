/*
 * Checks where towns, taverns, villages and castles are placed and what stamping them does to the
 * block and its pathfinder. Fixture holds a uniform block, the generator and a matching
 * pathfinder; a test edits tiles, calls Rebuild, then runs the phase under test. The phases build
 * on each other through the lists stored in the block: towns lead to taverns and villages, and
 * villages to castles. Stamping flips layer bits instead of setting them, so the order and number
 * of stamps matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "tests/support/WorldFixtures.h"
#include "worldgen/ProjectVarnek.h"

using testing_support::Heights;
using worldgen::ProjectVarnek;
using Tile = worldgen::WorldGenerator::Tile;
using Block = worldgen::WorldGenerator::Block;
using G = worldgen::WorldGenerator;
using grid::GridPathfinder;

namespace {

// The bit of the obstacle layer, for picking it out of a cell's mask whatever other layers are
// set.
constexpr uint8_t kObstacle = 1 << ProjectVarnek::OBSTACLE_LAYER;

// A block of one type, with its block pathfinder.
struct Fixture
{
    explicit Fixture(int32_t side, uint8_t type = G::FOREST, uint64_t seed = 1)
        : varnek(std::make_shared<ProjectVarnek>(seed)), block(0, 0, side), pathfinder(0, 0)
    {
        for (int32_t x = 0; x < side; ++x)
            for (int32_t y = 0; y < side; ++y)
                block.SetTile(x, y, type);
        Rebuild();
    }
    // Derives a new pathfinder from the current tiles. It belongs after direct SetTile edits and
    // before any stamping, because obstacles stamped into the old pathfinder are dropped with it.
    void Rebuild() { pathfinder = varnek->GeneratePathfinder(block, {}); }

    // Shared, so a copied Fixture uses the same generator and advances the same random state as
    // its source.
    std::shared_ptr<ProjectVarnek> varnek;
    Block block;
    GridPathfinder pathfinder;
};

// Water with a corridor of ground along row 11 from x = 2 to x = end, and a town above each end of it.
Fixture Corridor(int32_t end, int32_t gapAt = -1)
{
    // The corridor has end - 1 cells, and the cell below each town anchor is its way in. A gapAt
    // inside the corridor leaves that cell as water and cuts the route; the default of -1 cuts
    // nothing.
    Fixture f(32, G::WATER);
    for (int32_t x = 2; x <= end; ++x)
        if (x != gapAt)
            f.block.SetTile(x, 11, G::GROUND);
    f.block.SetTile(2, 10, G::TOWN);
    f.block.SetTile(end, 10, G::TOWN);
    f.Rebuild();
    f.block.SetTowns({{2, 10, G::TOWN}, {end, 10, G::TOWN}});
    // Towns are stamped after Rebuild, so that their obstacles are in the pathfinder the tests
    // use.
    for (const Tile& town : f.block.towns)
        f.varnek->SetBigStructure(town, f.block, f.pathfinder, false);
    return f;
}

TEST(StructuresTest, TownsKeepSixteenCellsApart)
{
    ProjectVarnek varnek(1);
    GridPathfinder pathfinder(1, 1);
    const std::vector<Tile> towns{{0, 0, G::TOWN}};
    // Distances are compared squared: 16 * 16 = 256 is just far enough, while 12 * 12 + 10 * 10 =
    // 244 is not.
    EXPECT_TRUE(varnek.CheckTownLocation({16, 0}, towns, pathfinder));
    EXPECT_FALSE(varnek.CheckTownLocation({12, 10}, towns, pathfinder)); // 244
}

TEST(StructuresTest, TownsFillTheCoastAsFarAsSpacingAllows)
{
    for (uint64_t seed : {1u, 2u, 3u}) {
        Fixture f(64, G::FOREST, seed);
        // A round island in the middle of the block.
        const auto map = Heights(64, [](int32_t x, int32_t y) {
            // Height falls evenly with the distance from the block's centre, from almost 1 in the
            // middle to 0 at radius 32 and below 0 in the corners, which gives a single round
            // coast.
            const float dx = static_cast<float>(x) - 31.5f;
            const float dy = static_cast<float>(y) - 31.5f;
            return 1.0f - std::sqrt(dx * dx + dy * dy) / 32.0f;
        });
        f.varnek->CalculateLandscape(f.block, map);
        f.Rebuild();
        // Candidates are gathered before GenerateTowns runs, since placing towns changes the tiles
        // counted here. Eight neighbours mean the cell is not on the block's edge, and one or two
        // of them must be water.
        std::vector<Tile> candidates;
        for (const Tile& c : f.block.coast) {
            const auto around = f.block.GetTilesAround(c.x, c.y, 1);
            const auto water =
                std::count_if(around.begin(), around.end(), [](const Tile& t) { return t.type == G::WATER; });
            if (around.size() == 8 && (water == 1 || water == 2))
                candidates.push_back(c);
        }
        const std::vector<Tile> towns = f.varnek->GenerateTowns(f.block, f.pathfinder);
        ASSERT_FALSE(towns.empty());
        for (size_t i = 0; i < towns.size(); ++i) {
            EXPECT_NE(std::find(candidates.begin(), candidates.end(), towns[i]), candidates.end());
            EXPECT_EQ(f.block.GetType(towns[i].x, towns[i].y), G::TOWN);
            for (size_t j = 0; j < i; ++j)
                EXPECT_GE(Tile::SqrDistance(towns[i], towns[j]), 256.0f);
        }
        // Every candidate left out lies too near a town.
        for (const Tile& c : candidates) {
            const bool near = std::any_of(towns.begin(), towns.end(),
                                          [&](const Tile& t) { return Tile::SqrDistance(c, t) < 256.0f; });
            EXPECT_TRUE(near) << c.x << ", " << c.y;
        }
    }
}

TEST(StructuresTest, RouteLengthChoosesTheTavernSites)
{
    // 19 cells: one site, the middle cell (index 9).
    Fixture a = Corridor(18);
    // The 17 corridor cells and the two town anchors make 19. Index 1 is a corridor end, so index
    // 9 lies 8 cells further on, at x = 10 from either side.
    EXPECT_EQ(a.varnek->GenerateTaverns(a.block, a.pathfinder), (std::vector<Tile>{{10, 11}}));
    // 25 cells: sites at indices 0 and 10; index 0 is the anchor of the route's target town, always refused.
    Fixture b = Corridor(24);
    // Index 0 is the anchor (2, 10) and index 1 the cell (2, 11), so index 10 is (11, 11).
    const std::vector<Tile> taverns = b.varnek->GenerateTaverns(b.block, b.pathfinder);
    EXPECT_EQ(taverns, (std::vector<Tile>{{11, 11}}));
    EXPECT_EQ(b.block.GetType(11, 11), G::TAVERN);
    EXPECT_EQ(b.block.GetType(12, 11), G::TAVERN);
    EXPECT_EQ(b.pathfinder.GetMask(12, 11) & kObstacle, kObstacle);
    EXPECT_EQ(b.pathfinder.GetMask(11, 11) & kObstacle, 0); // the anchor stays open
}

TEST(StructuresTest, TownsOnSeparateLandGetNothingBetweenThem)
{
    // Water at x = 13 splits the corridor, so the towns have no land route on which a site could
    // be chosen.
    Fixture f = Corridor(24, 13);
    EXPECT_TRUE(f.varnek->GenerateTaverns(f.block, f.pathfinder).empty());
    EXPECT_TRUE(f.varnek->GenerateVillages(f.block, f.pathfinder).empty());
}

TEST(StructuresTest, BlockWithoutTownsGetsNoTavernVillageOrCastle)
{
    Fixture f(20);
    f.block.resources = {{4, 4}, {12, 12}};
    EXPECT_TRUE(f.varnek->GenerateTaverns(f.block, f.pathfinder).empty());
    EXPECT_TRUE(f.varnek->GenerateVillages(f.block, f.pathfinder).empty());
    EXPECT_TRUE(f.varnek->GenerateCastles(f.block, f.pathfinder).empty());
}

TEST(StructuresTest, LoneTownTakesTheFarthestResourcesBeyondSixCells)
{
    Fixture near(30);
    near.block.SetTowns({{5, 5, G::TOWN}});
    near.block.resources = {{8, 5}, {5, 11}}; // 9 and 36: not beyond 36
    EXPECT_TRUE(near.varnek->GenerateTaverns(near.block, near.pathfinder).empty());
    EXPECT_TRUE(near.varnek->GenerateVillages(near.block, near.pathfinder).empty());

    Fixture f(30);
    // Squared distances from the town at (5, 5) are 800 for (25, 25), 650 for (24, 22), 441 for
    // (26, 5) and 32 for (9, 9). The last is not beyond 36 and is never eligible.
    f.block.SetTowns({{5, 5, G::TOWN}});
    // (25, 25) is farthest; (24, 22) next, but the tavern's clearing takes it; then (26, 5).
    f.block.resources = {{26, 5}, {24, 22}, {25, 25}, {9, 9}};
    // Taverns go first: the farthest resource becomes the tavern, and villages choose from what
    // its clearing leaves.
    f.block.SetTaverns(f.varnek->GenerateTaverns(f.block, f.pathfinder));
    EXPECT_EQ(f.block.taverns, (std::vector<Tile>{{25, 25}}));
    EXPECT_EQ(f.block.taverns[0].type, G::TAVERN);
    const std::vector<Tile> villages = f.varnek->GenerateVillages(f.block, f.pathfinder);
    EXPECT_EQ(villages, (std::vector<Tile>{{26, 5}}));
}

TEST(StructuresTest, CastlesTakeAThirdOfTheVillagesRoundedAndAtLeastOne)
{
    // Pairs of village count and expected castles: 5 / 3 = 1.67 rounds to 2 and 8 / 3 = 2.67 to 3,
    // while 1 / 3 rounds to 0 and is raised to 1. No villages still means no castles.
    const std::pair<int, size_t> cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {8, 3}};
    for (const auto& [villages, castles] : cases) {
        Fixture f(100);
        std::vector<Tile> list;
        for (int i = 0; i < villages; ++i)
            list.emplace_back(6 + 11 * i, 20, G::VILLAGE);
        f.block.SetVillages(list);
        const std::vector<Tile> placed = f.varnek->GenerateCastles(f.block, f.pathfinder);
        EXPECT_EQ(placed.size(), castles) << villages << " villages";
        for (const Tile& c : placed) {
            EXPECT_EQ(c.type, G::CASTLE);
            // The castle is found among the villages although their types differ, so tiles compare
            // equal by position alone.
            EXPECT_NE(std::find(list.begin(), list.end(), c), list.end());
        }
        // SetCastles also takes the promoted villages out of the village list, so no site is
        // counted twice.
        f.block.SetCastles(placed);
        EXPECT_EQ(f.block.villages.size(), list.size() - castles);
    }
}

TEST(StructuresTest, VillagesNearWaterDoNotBecomeCastles)
{
    Fixture f(30);
    f.block.SetTile(12, 22, G::WATER); // within two cells of the second village
    f.block.SetVillages({{5, 20, G::VILLAGE}, {12, 20, G::VILLAGE}, {20, 20, G::VILLAGE}, {26, 10, G::VILLAGE}});
    // Five seeds vary the random choice; four villages allow one castle, 4 / 3 rounded, and it
    // must never be the one near water. Each round works on its own copy because GenerateCastles
    // changes the block.
    for (int round = 0; round < 5; ++round) {
        ProjectVarnek varnek(static_cast<uint64_t>(round));
        Fixture copy = f;
        const std::vector<Tile> castles = varnek.GenerateCastles(copy.block, copy.pathfinder);
        ASSERT_EQ(castles.size(), 1u);
        EXPECT_FALSE(castles[0] == Tile(12, 20));
    }
}

TEST(StructuresTest, CastleStampedOnAVillageFlipsTheVillagesObstaclesOpen)
{
    Fixture f(10);
    const Tile village(4, 5, G::VILLAGE);
    f.varnek->SetSmallStructure(village, f.block, f.pathfinder, ProjectVarnek::SMALL_STRUCTURE_RANGE);
    for (const auto& [x, y] : {std::pair{4, 4}, {5, 5}, {5, 4}})
        EXPECT_EQ(f.pathfinder.GetMask(x, y) & kObstacle, kObstacle);

    // The castle covers columns 3 to 5 and rows 4 to 5, with its anchor in the middle of the lower
    // row. Flipping the obstacle bit closes the untouched cells of column 3 but reopens those the
    // village had closed.
    f.varnek->SetBigStructure({4, 5, G::CASTLE}, f.block, f.pathfinder, false);
    // The three cells the village blocked are flipped back open; only the castle's left column stays blocked.
    for (const auto& [x, y] : {std::pair{4, 4}, {5, 5}, {5, 4}})
        EXPECT_TRUE(f.pathfinder.CheckLayerMask(x, y, ProjectVarnek::LAND_MASK)) << x << ", " << y;
    for (const auto& [x, y] : {std::pair{3, 4}, {3, 5}})
        EXPECT_FALSE(f.pathfinder.CheckLayerMask(x, y, ProjectVarnek::LAND_MASK)) << x << ", " << y;
    for (const auto& [x, y] : {std::pair{3, 4}, {4, 4}, {5, 4}, {3, 5}, {4, 5}, {5, 5}})
        EXPECT_EQ(f.block.GetType(x, y), G::CASTLE);
}

TEST(StructuresTest, WaterNearBothCellsOfASmallStructureEndsWithoutLayers)
{
    Fixture f(12);
    f.block.SetTile(6, 5, G::WATER); // near the anchor (4, 5) and its right cell
    f.block.SetTile(8, 5, G::WATER); // near the right cell only
    // Starts both water cells from a mask without layers, which the two final values depend on:
    // one flip gives 1, two flips give 0 again.
    f.Rebuild();
    f.varnek->SetSmallStructure({4, 5, G::TAVERN}, f.block, f.pathfinder, ProjectVarnek::SMALL_STRUCTURE_RANGE);
    EXPECT_EQ(f.block.GetType(6, 5), G::GROUND);
    EXPECT_EQ(f.pathfinder.GetMask(6, 5), 0); // converted twice: the ground bit flipped on and off again
    EXPECT_EQ(f.block.GetType(8, 5), G::GROUND);
    EXPECT_EQ(f.pathfinder.GetMask(8, 5), 1);
}

TEST(StructuresTest, BigStructureOnTheTopRowStampsOnlyCellsInsideTheBlock)
{
    Fixture f(8);
    // The anchor is on row 0, so the upper row of the town would be row -1. Only columns 2 to 4 of
    // row 0 become town, and clearing reaches columns 0 to 6, leaving column 7 as forest.
    f.varnek->SetBigStructure({3, 0, G::TOWN}, f.block, f.pathfinder, false);
    EXPECT_EQ(testing_support::RowsOf(f.block).substr(0, 9), "ggTTTggF\n"); // cleared within three cells
    EXPECT_EQ(f.block.GetType(3, 1), G::GROUND);
}

TEST(StructuresTest, CoastalTownGetsALandBridgeToTheMiddleOfItsIsland)
{
    // An islet with a town, two cells of sea west of the island.
    Fixture f(16, G::WATER);
    for (int32_t x = 7; x < 13; ++x)
        for (int32_t y = 5; y < 11; ++y)
            f.block.SetTile(x, y, G::FOREST);
    f.block.SetTile(3, 7, G::GROUND);
    f.block.SetTile(3, 8, G::GROUND);
    f.Rebuild();
    // The last argument, true here and false in the other tests, asks for the connection to the
    // island. Before the call columns 4 to 6 are sea and no land path leaves the islet.
    f.varnek->SetBigStructure({3, 7, G::TOWN}, f.block, f.pathfinder, true);
    // The door below the anchor joins the centre (8, 8) over land now.
    EXPECT_NE(f.pathfinder.GetPath({3, 8}, {8, 8}, ProjectVarnek::LAND_MASK), nullptr);
    EXPECT_EQ(f.block.GetType(2, 8), G::GROUND); // the row below the anchor was sea
    EXPECT_EQ(f.block.GetType(5, 8), G::GROUND);
    EXPECT_EQ(f.pathfinder.GetMask(5, 8), 1);
}

} // namespace
