/*
 * Checks how roads are laid between towns and taverns and how solid 2 x 2 road squares are
 * thinned. Island prepares a block and its pathfinder with structures already stamped;
 * GenerateRoads or CreateRoad then changes both, and the tests compare tile types, pathfinder
 * weights and the returned cells. Block and pathfinder describe the same cells, so they are passed
 * together and must stay in step. The thinning tests need no pathfinder and work on blocks drawn
 * as text.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/WorldFixtures.h"
#include "worldgen/ProjectVarnek.h"

using testing_support::BlockFromRows;
using testing_support::RowsOf;
using worldgen::ProjectVarnek;
using Tile = worldgen::WorldGenerator::Tile;
using Block = worldgen::WorldGenerator::Block;
using G = worldgen::WorldGenerator;

namespace {

// A forest block with a town whose door is below its anchor, and taverns; all stamped as the phases stamp them.
struct Island
{
    // The default waterColumn of -1 matches no x, which leaves the whole block forest. The
    // pathfinder starts as an empty placeholder because it can only be generated once the tiles
    // are set.
    Island(int32_t side, std::vector<Tile> towns, std::vector<Tile> taverns, int32_t waterColumn = -1)
        : varnek(11), block(0, 0, side), pathfinder(0, 0)
    {
        for (int32_t x = 0; x < side; ++x)
            for (int32_t y = 0; y < side; ++y)
                block.SetTile(x, y, x == waterColumn ? G::WATER : G::FOREST);
        // Generated before any structure is stamped, since stamping records its obstacles in this
        // same pathfinder; generating it afterwards would replace them.
        pathfinder = varnek.GeneratePathfinder(block, {});
        for (const Tile& t : towns)
            varnek.SetBigStructure(t, block, pathfinder, false);
        for (const Tile& t : taverns)
            varnek.SetSmallStructure(t, block, pathfinder, ProjectVarnek::SMALL_STRUCTURE_RANGE);
        // The lists are moved only after the loops above have read them.
        block.SetTowns(std::move(towns));
        block.SetTaverns(std::move(taverns));
    }

    ProjectVarnek varnek;
    Block block;
    grid::GridPathfinder pathfinder;
};

TEST(RoadsTest, TownToTavernRoadLeavesTheTownBelowItsAnchor)
{
    Island island(20, {{5, 4, G::TOWN}}, {{12, 12, G::TAVERN}});
    const std::vector<Tile> roads = island.varnek.GenerateRoads(island.block, island.pathfinder);
    ASSERT_FALSE(roads.empty());
    // Laid from the tavern's end back to the town's.
    EXPECT_EQ(roads.back(), Tile(5, 5));
    // The road stops beside the tavern, to the left of its anchor or below it. The cell to the
    // right, (13, 12), belongs to the tavern and is closed, as its weight further down shows.
    EXPECT_TRUE(roads.front() == Tile(11, 12) || roads.front() == Tile(12, 13)) << RowsOf(island.block);
    for (const Tile& t : roads) {
        EXPECT_EQ(t.type, G::ROAD);
        EXPECT_EQ(island.pathfinder.GetWeight(t.x, t.y), 1.0f);
    }
    EXPECT_EQ(island.block.GetType(5, 4), G::TOWN);
    EXPECT_EQ(island.block.GetType(12, 12), G::TAVERN);
    EXPECT_EQ(island.pathfinder.GetWeight(13, 12), 1000000.0f); // the tavern's other cell
    // A cell far from both structures and from the road, so it still has a forest weight, which is
    // a range and not one fixed value.
    const float forest = island.pathfinder.GetWeight(18, 1);
    EXPECT_GE(forest, 4.0f);
    EXPECT_LE(forest, 32.0f);
}

TEST(RoadsTest, RoadsNeverCrossWater)
{
    // Water fills column 9 from top to bottom, between the town at x = 4 and the tavern at x = 14,
    // so no land route exists. The block is searched as well, in case a partial road was drawn
    // without being returned.
    Island island(20, {{4, 4, G::TOWN}}, {{14, 12, G::TAVERN}}, 9);
    EXPECT_TRUE(island.varnek.GenerateRoads(island.block, island.pathfinder).empty());
    EXPECT_EQ(RowsOf(island.block).find('='), std::string::npos);
}

TEST(RoadsTest, TavernsWithoutTownsAreJoinedButNotListed)
{
    Island island(20, {}, {{3, 3, G::TAVERN}, {14, 15, G::TAVERN}});
    // The returned list stays empty although road tiles appear in the block, so a caller cannot
    // rely on it to find every road cell.
    EXPECT_TRUE(island.varnek.GenerateRoads(island.block, island.pathfinder).empty());
    EXPECT_NE(RowsOf(island.block).find('='), std::string::npos);
}

TEST(RoadsTest, CoastKeepsItsOwnWeightInTheRoadsPhase)
{
    Island island(12, {}, {});
    island.block.coast = {{1, 1, G::GROUND}, {2, 1, G::GROUND}};
    // The tile type is changed while the cell stays in the coast list. Both cells must end at 36,
    // so membership of the list decides the weight, not the type.
    island.block.SetTile(2, 1, G::TOWN);
    island.varnek.GenerateRoads(island.block, island.pathfinder);
    EXPECT_EQ(island.pathfinder.GetWeight(1, 1), 36.0f);
    EXPECT_EQ(island.pathfinder.GetWeight(2, 1), 36.0f); // a town on the coast, too
}

TEST(RoadsTest, ARoadAlongAnotherListsTheSharedCellsAgain)
{
    Island island(20, {{5, 4, G::TOWN}}, {{12, 12, G::TAVERN}});
    const auto first = island.varnek.CreateRoad({5, 4}, {12, 12}, island.block, island.pathfinder);
    const auto second = island.varnek.CreateRoad({5, 4}, {12, 12}, island.block, island.pathfinder);
    // CreateRoad returns an optional; both must hold a value before they are dereferenced.
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, *second);
    EXPECT_FALSE(island.varnek.CreateRoad({5, 4}, {19, 0}, island.block, island.pathfinder) == std::nullopt);
}

TEST(RoadsTest, SquareChoiceOpensTheCornerWithFewestOutsideLinks)
{
    const struct
    {
        std::vector<std::string> rows;
        Tile opened;
    } cases[] = {
        // Links leaving the square: top-left 2, bottom-left 1, top-right 0, bottom-right 1.
        {{".=...", "===..", "====.", ".....", "....."}, {2, 1}},
        // No links at all: the first in the order top-left, bottom-left, top-right, bottom-right.
        {{".....", ".==..", ".==..", ".....", "....."}, {1, 1}},
        // Top-left and top-right linked once each, bottom-left and bottom-right too: bottom-left comes first.
        {{".==..", ".==..", ".==..", ".....", "....."}, {1, 2}},
    };
    for (const auto& c : cases) {
        const Block block = BlockFromRows(0, 0, c.rows);
        // The four corners are judged by road neighbours outside the square. In the third case the
        // road above gives each top corner one link and the bottom corners have none, so the tie
        // is between the bottom two and (1, 2) wins.
        const std::vector<Tile> square = block.GetArea(1, 1, 2, G::ROAD);
        ASSERT_EQ(square.size(), 4u);
        EXPECT_EQ(ProjectVarnek::OptimizeRoadSquare(square, block), c.opened) << RowsOf(block);
    }
}

TEST(RoadsTest, ThinningAdvancesByOneEvenWhenEntriesSlideBack)
{
    ProjectVarnek varnek(1);
    Block block = BlockFromRows(0, 0,
                                {
                                    "........",
                                    ".==.....",
                                    ".==.....",
                                    "........",
                                    "........",
                                    ".....==.",
                                    ".....==.",
                                    "........",
                                });
    std::vector<Tile> road{{1, 1, G::ROAD}, {2, 1, G::ROAD}, {1, 2, G::ROAD}, {2, 2, G::ROAD}};
    // The square has no outside links, so (1, 1) wins the tie and turns to ground, which shortens
    // the list from 4 entries to 3. No full square is left around the others, so they stay.
    varnek.OptimizeRoad(road, block);
    // (1, 1) opens and leaves the list; (2, 1) slides back to the examined position and is passed over.
    EXPECT_EQ(road, (std::vector<Tile>{{2, 1}, {1, 2}, {2, 2}}));
    EXPECT_EQ(RowsOf(block), "........\n"
                             ".g=.....\n"
                             ".==.....\n"
                             "........\n"
                             "........\n"
                             ".....==.\n" // no listed cell: not examined
                             ".....==.\n"
                             "........\n");
}

} // namespace
