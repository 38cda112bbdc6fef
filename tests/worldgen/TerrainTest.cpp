#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/WorldFixtures.h"
#include "worldgen/ProjectVarnek.h"

using testing_support::BlockFromRows;
using testing_support::Heights;
using worldgen::ProjectVarnek;
using Tile = worldgen::WorldGenerator::Tile;
using Block = worldgen::WorldGenerator::Block;
using G = worldgen::WorldGenerator;

namespace {

bool Has(const std::vector<Tile>& tiles, int32_t x, int32_t y)
{
    return std::find(tiles.begin(), tiles.end(), Tile(x, y)) != tiles.end();
}

TEST(TerrainTest, WaterLevelIsTheHighestLevelAboveWhichMoreThanTheShareLies)
{
    ProjectVarnek varnek(1);
    // 40 of 100 cells at 0.55, the rest at 0.05.
    const auto map = Heights(10, [](int32_t x, int32_t) { return x < 4 ? 0.55f : 0.05f; });
    EXPECT_FLOAT_EQ(varnek.GetWaterHeight(map, 0.35f, 0.0f), 0.5f);
    EXPECT_FLOAT_EQ(varnek.GetWaterHeight(map, 0.39f, 0.0f), 0.5f);
    EXPECT_EQ(varnek.GetWaterHeight(map, 0.40f, -7.0f), -7.0f); // 40 % is not more than 40 %
    const auto all = Heights(10, [](int32_t, int32_t) { return 2.0f; });
    EXPECT_EQ(varnek.GetWaterHeight(all, 0.45f, 0.0f), 1.0f);
}

TEST(TerrainTest, HeightsBelowEveryLevelLeaveAllWater)
{
    ProjectVarnek varnek(3);
    Block block(0, 0, 30);
    varnek.CalculateLandscape(block, Heights(30, [](int32_t, int32_t) { return -0.5f; }));
    for (uint8_t t : block.tilesmap.data())
        EXPECT_EQ(t, G::WATER);
    EXPECT_TRUE(block.coast.empty());
    EXPECT_TRUE(block.resources.empty());
    EXPECT_EQ(block.square, 0);
    // The 12-cell lattice: x and y in {0, 12, 24}.
    ASSERT_EQ(block.treasures.size(), 9u);
    EXPECT_TRUE(Has(block.treasures, 24, 12));
    EXPECT_EQ(block.treasures[0].type, G::WATER);
}

TEST(TerrainTest, CoastTouchesWaterEvenDiagonallyAndLatticeCellsBecomeCandidates)
{
    ProjectVarnek varnek(5);
    Block block(0, 0, 13);
    // Land everywhere but the cell (3, 3); with no level reached the water level is 0, so heights below it are
    // water and the rest land.
    const auto map = Heights(13, [](int32_t x, int32_t y) { return x == 3 && y == 3 ? -1.0f : 0.0f; });
    varnek.CalculateLandscape(block, map);
    EXPECT_EQ(block.GetType(3, 3), G::WATER);
    EXPECT_EQ(block.GetType(4, 4), G::GROUND); // diagonal neighbour of the water
    EXPECT_EQ(block.GetType(2, 3), G::GROUND);
    EXPECT_EQ(block.GetType(5, 5), G::FOREST);
    EXPECT_EQ(block.GetType(0, 0), G::FOREST); // judged by its in-block neighbours only
    EXPECT_EQ(block.square, 13 * 13 - 1);
    EXPECT_EQ(block.coast.size(), 8u);

    // (4, 4) is coast on the 4-cell lattice: a spot candidate but not a resource. (8, 8) is inland: both.
    auto spot = std::find(block.treasures.begin(), block.treasures.end(), Tile(4, 4));
    ASSERT_NE(spot, block.treasures.end());
    EXPECT_EQ(spot->type, G::GROUND);
    EXPECT_FALSE(Has(block.resources, 4, 4));
    EXPECT_TRUE(Has(block.resources, 8, 8));
    EXPECT_TRUE(Has(block.treasures, 8, 8));
    EXPECT_FALSE(Has(block.treasures, 3, 3)); // water off the 12-cell lattice
}

TEST(TerrainTest, BlockPathfinderCarriesOneTerrainBitAndItsWeight)
{
    ProjectVarnek varnek(1);
    Block block = BlockFromRows(0, 0, {"gF", ".F"});
    const grid::GridPathfinder pathfinder = varnek.GeneratePathfinder(block, {});
    EXPECT_EQ(pathfinder.GetMask(0, 0), 1);
    EXPECT_EQ(pathfinder.GetWeight(0, 0), 6.0f);
    EXPECT_EQ(pathfinder.GetWeight(1, 0), 1.0f);
    EXPECT_EQ(pathfinder.GetMask(0, 1), 2);
    EXPECT_EQ(pathfinder.GetWeight(0, 1), 10.0f);
}

TEST(TerrainTest, ClearingOpensForestAndRockAndDropsNearResources)
{
    ProjectVarnek varnek(1);
    Block block = BlockFromRows(0, 0,
                                {
                                    "FFF#..",
                                    "F=#F..",
                                    "FTFF..",
                                    "......",
                                    "......",
                                    "......",
                                });
    block.resources = {{5, 1}, {4, 3}, {1, 1}};
    varnek.ClearLandscape(1, 1, block, 1);
    EXPECT_EQ(testing_support::RowsOf(block), "ggg#..\n"
                                              "g=gF..\n"
                                              "gTgF..\n"
                                              "......\n"
                                              "......\n"
                                              "......\n");
    // (5, 1) is four cells away (16): it stays. (4, 3) lies at (3, 2) from the cell (13): it goes.
    EXPECT_EQ(block.resources, (std::vector<Tile>{{5, 1}}));
    EXPECT_EQ(block.resources[0].x, 5);

    varnek.ClearLandscape(3, 0, block, 1);
    EXPECT_EQ(block.GetType(3, 0), G::GROUND); // a rock cell opens itself too
    EXPECT_EQ(block.GetType(3, 1), G::GROUND);
}

} // namespace
