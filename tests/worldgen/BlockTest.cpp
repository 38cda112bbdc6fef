/*
 * Pins down the block's grid queries, its choice of centre, tile equality, building lists and
 * world geometry on small hand-written maps. Tiles are addressed as (x, y), where x is the column
 * and y the row of the text map. Several expectations compare whole lists, so the order in which a
 * query returns cells is part of what is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/WorldFixtures.h"
#include "worldgen/WorldGenerator.h"

using testing_support::BlockFromRows;
using Tile = worldgen::WorldGenerator::Tile;
using Block = worldgen::WorldGenerator::Block;
using G = worldgen::WorldGenerator;

namespace {

// Drops the tile types but keeps the order, so a comparison fails on a reordered result as well as
// on a wrong cell.
std::vector<std::pair<int32_t, int32_t>> Cells(const std::vector<Tile>& tiles)
{
    std::vector<std::pair<int32_t, int32_t>> cells;
    for (const Tile& t : tiles)
        cells.emplace_back(t.x, t.y);
    return cells;
}

TEST(BlockTest, NeighbourhoodQueriesListInBlockCellsInTheirOrder)
{
    const Block block(0, 0, 9);
    // Radius 1 is the 3 x 3 square without its middle. Radius 2 also loses the four corners (25 -
    // 1 - 4 = 20), and radius 3 loses three cells per corner (49 - 1 - 12 = 36).
    EXPECT_EQ(block.GetTilesAround(4, 4, 1).size(), 8u);
    EXPECT_EQ(block.GetTilesAround(4, 4, 2).size(), 20u);
    EXPECT_EQ(block.GetTilesAround(4, 4, 3).size(), 36u);
    EXPECT_EQ(Cells(block.GetTilesAround(0, 0, 1)), (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {1, 0}, {1, 1}}));
    // A range is the square ring alone: 25 - 9 = 16 cells at distance 2. At (0, 4) the ring of 8
    // loses the three cells with x = -1.
    EXPECT_EQ(block.GetTilesInRange(4, 4, 2).size(), 16u);
    EXPECT_EQ(block.GetTilesInRange(0, 4, 1).size(), 5u);
    // Top means smaller y, and the cell's own row counts here without the cell itself.
    EXPECT_EQ(Cells(block.GetTopTiles(4, 4, 1, 1)),
              (std::vector<std::pair<int32_t, int32_t>>{{3, 3}, {3, 4}, {4, 3}, {5, 3}, {5, 4}}));
    // Row 8 is the last of 9, so nothing lies below it.
    EXPECT_EQ(Cells(block.GetBottomTiles(0, 8, 1)), (std::vector<std::pair<int32_t, int32_t>>{}));
    EXPECT_EQ(Cells(block.GetConnectedTiles(4, 0)), (std::vector<std::pair<int32_t, int32_t>>{{3, 0}, {5, 0}, {4, 1}}));
    EXPECT_EQ(block.GetTopTilesInRange(4, 4, 1).size(), 5u);
}

TEST(BlockTest, TypedQueriesAndCheckTilesAround)
{
    const Block block = BlockFromRows(0, 0,
                                      {
                                          "gg=.",
                                          "g==.",
                                          "FFg.",
                                          "....",
                                      });
    // The 2 x 2 square from (1, 0) holds four cells; (1, 0) is ground, which leaves three roads,
    // listed column by column.
    EXPECT_EQ(Cells(block.GetArea(1, 0, 2, G::ROAD)),
              (std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {2, 0}, {2, 1}}));
    EXPECT_EQ(Cells(block.GetConnectedTiles(1, 1, G::ROAD)), (std::vector<std::pair<int32_t, int32_t>>{{2, 1}}));
    EXPECT_TRUE(block.CheckTilesAround(0, 0, 1, {G::GROUND, G::ROAD})); // cells outside are ignored
    // The row below (1, 1) has forest at (0, 2) and (1, 2), which this list leaves out.
    EXPECT_FALSE(block.CheckTilesAround(1, 1, 1, {G::GROUND, G::ROAD}));
    EXPECT_TRUE(block.CheckTilesAround(1, 1, 1, {G::GROUND, G::ROAD, G::FOREST}));
}

TEST(BlockTest, CentreIsTheMiddleCellOrTheFirstLandAroundIt)
{
    EXPECT_EQ(BlockFromRows(0, 0, {"....", "....", "..g.", "...."}).center().type, G::GROUND);
    // The middle cell (2, 2) is water, so the search moves to its neighbours and finds (1, 1).
    const Tile left = BlockFromRows(0, 0, {"....", ".F..", "....", "...."}).center();
    EXPECT_EQ(left, Tile(1, 1));
    EXPECT_EQ(left.type, G::FOREST);
    // Land at (0, 0) is two cells diagonally from the middle, too far to be picked, so the water
    // cell itself is returned.
    const Tile none = BlockFromRows(0, 0, {"g...", "....", "....", "...."}).center();
    EXPECT_EQ(none, Tile(2, 2));
    EXPECT_EQ(none.type, G::WATER);
    EXPECT_EQ(BlockFromRows(0, 0, {"g..", "...", "..."}).center().type, G::WATER); // small blocks look no further
}

TEST(BlockTest, TilesAreEqualByCellOnly)
{
    std::vector<Tile> tiles{{3, 4, G::FOREST}, {3, 4, G::GROUND}, {1, 1, G::GROUND}};
    // The search value is ground, yet it matches the forest tile first because type takes no part
    // in equality; the ground tile is the one left.
    tiles.erase(std::find(tiles.begin(), tiles.end(), Tile(3, 4, G::GROUND)));
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0].type, G::GROUND);
    EXPECT_EQ(Tile(2, 5).GetHashCode(), 2 ^ 5);
    EXPECT_FLOAT_EQ(Tile::SqrDistance(Tile(0, 0), Tile(12, 10)), 244.0f);
}

TEST(BlockTest, CastlesTakeTheirVillagesOut)
{
    Block block(0, 0, 10);
    block.SetVillages({{1, 1, G::VILLAGE}, {5, 5, G::VILLAGE}, {8, 2, G::VILLAGE}});
    // The castle shares its cell with the second village, which leaves the list while the other
    // two keep their order.
    block.SetCastles({{5, 5, G::CASTLE}});
    EXPECT_EQ(Cells(block.villages), (std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {8, 2}}));
    EXPECT_EQ(block.castles.size(), 1u);
}

TEST(BlockTest, WorldGeometry)
{
    const Block a(10, 20, 8);
    // Side 8 from (10, 20) covers x 10 to 17 and y 20 to 27, so x = 18 is already outside.
    EXPECT_TRUE(a.Contains(10, 20));
    EXPECT_FALSE(a.Contains(18, 20));
    EXPECT_EQ(a.GetWorldPoint(Tile(2, 3)), platform::Vector2(12, 23));
    // The two blocks share just the cell (17, 27).
    EXPECT_TRUE(a.Overlaps(Block(17, 27, 4)));
    EXPECT_FALSE(a.Overlaps(Block(18, 20, 4))); // touching edges share no area
}

} // namespace
