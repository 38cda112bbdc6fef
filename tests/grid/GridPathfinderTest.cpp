/*
 * Pins down the results of grid searches on small grids where cost and route can be worked out by
 * hand. A path is listed from target to start, its length counts cells, and its distance adds up
 * the weights of those cells, both ends included. Cells start with weight 1 and no layers, so many
 * tests set up nothing more than the grid size. A failed search gives a null path, and -1 as
 * length or distance.
 */
#include <gtest/gtest.h>

#include <vector>

#include "grid/GridPathfinder.h"
#include "platform/Maths.h"

using grid::GridPathfinder;
using Point = grid::Pathfinder::Point;
using Path = std::vector<Point>;

namespace {

// Serves both as a cell's layer bits and as a search mask. SetLayer takes bits like these, while
// AddLayer and RemoveLayer take a bit number.
constexpr uint8_t kGround = 1;

// A w x h pathfinder whose cells all carry the ground bit.
GridPathfinder Ground(int32_t w, int32_t h)
{
    // A cell with no layers passes every mask; with the ground bit set it passes only masks that
    // hold that bit.
    GridPathfinder pathfinder(w, h);
    for (int32_t x = 0; x < w; ++x)
        for (int32_t y = 0; y < h; ++y)
            pathfinder.SetLayer(x, y, kGround);
    return pathfinder;
}

TEST(GridPathfinderTest, OpenGridPathRunsFromTargetToStartWithTiesToTheEarliestEntry)
{
    GridPathfinder pathfinder(3, 3);
    const Path* path = pathfinder.GetPath({0, 0}, {2, 2}, kGround);
    ASSERT_NE(path, nullptr);
    // Equal estimates go to the neighbour that entered the open list first: right of the start before below it.
    EXPECT_EQ(*path, (Path{{2, 2}, {2, 1}, {1, 1}, {1, 0}, {0, 0}}));
    EXPECT_EQ(pathfinder.GetPathLength({0, 0}, {2, 2}, kGround), 5);
    EXPECT_FLOAT_EQ(pathfinder.GetDistance({0, 0}, {2, 2}, kGround), 5.0f);

    GridPathfinder row(4, 4);
    EXPECT_EQ(*row.GetPath({0, 0}, {3, 0}, kGround), (Path{{3, 0}, {2, 0}, {1, 0}, {0, 0}}));
    // Start equal to target is a path of one cell, not a failure.
    EXPECT_EQ(*row.GetPath({1, 1}, {1, 1}, kGround), (Path{{1, 1}}));
}

TEST(GridPathfinderTest, AStepCostsTheCellBeingLeft)
{
    // A weighs 10 and B weighs 1: B is reached from A at cost 10, A from B at cost 1. The bound shows which.
    GridPathfinder pathfinder(2, 1);
    pathfinder.SetWeight(0, 0, 10.0f);
    const Point a(0, 0), b(1, 0);
    EXPECT_NE(pathfinder.GetPath(a, b, kGround, 10.0f), nullptr);
    EXPECT_EQ(pathfinder.GetPath(a, b, kGround, 9.5f), nullptr);
    EXPECT_NE(pathfinder.GetPath(b, a, kGround, 1.0f), nullptr);
    // Both ends count in the distance of a path.
    EXPECT_FLOAT_EQ(pathfinder.GetDistance(a, b, kGround), 11.0f);
}

TEST(GridPathfinderTest, CheapDetourBeatsCostlyStraightLine)
{
    GridPathfinder pathfinder(3, 2);
    pathfinder.SetWeight(1, 0, 10.0f);
    // The straight line costs 1 to leave the start and 10 to leave (1, 0), 11 in all. The detour
    // leaves four cells of weight 1, so it costs 4 and wins despite having more cells.
    EXPECT_EQ(*pathfinder.GetPath({0, 0}, {2, 0}, kGround), (Path{{2, 0}, {2, 1}, {1, 1}, {0, 1}, {0, 0}}));
}

TEST(GridPathfinderTest, OnlyTheTargetIsTestedAgainstTheMask)
{
    GridPathfinder pathfinder = Ground(3, 1);
    // Layer 4 is not in the ground mask. As the start this cell is not tested, so the path of
    // three cells stands; as the target in the reverse search it fails.
    pathfinder.SetLayer(0, 0, 4);
    EXPECT_EQ(pathfinder.GetPathLength({0, 0}, {2, 0}, kGround), 3);
    EXPECT_EQ(pathfinder.GetPath({2, 0}, {0, 0}, kGround), nullptr);
    // Cells between the ends are tested as well: in a single row, closing the middle one leaves no
    // way round.
    pathfinder.SetLayer(1, 0, 4);
    EXPECT_EQ(pathfinder.GetPathLength({0, 0}, {2, 0}, kGround), -1);
    EXPECT_FLOAT_EQ(pathfinder.GetDistance({0, 0}, {2, 0}, kGround), -1.0f);
}

TEST(GridPathfinderTest, LayersFlipAndMasksPassCellsWhoseBitsTheyHold)
{
    GridPathfinder pathfinder(2, 2);
    pathfinder.AddLayer(0, 0, 3);
    // Bit number 3 gives 1 << 3 = 8.
    EXPECT_EQ(pathfinder.GetMask(0, 0), 8);
    pathfinder.AddLayer(0, 0, 3); // exclusive or: adding it again removes it
    EXPECT_EQ(pathfinder.GetMask(0, 0), 0);
    // Removing a layer that is not set leaves it clear, unlike AddLayer, which would flip it on.
    pathfinder.RemoveLayer(0, 0, 3);
    EXPECT_EQ(pathfinder.GetMask(0, 0), 0);
    pathfinder.AddLayer(0, 0, 33); // the bit number is taken modulo 32
    EXPECT_EQ(pathfinder.GetMask(0, 0), 2);
    pathfinder.AddLayer(0, 0, 9); // beyond the byte: nothing
    EXPECT_EQ(pathfinder.GetMask(0, 0), 2);

    pathfinder.SetLayer(1, 0, 0b101);
    EXPECT_TRUE(pathfinder.CheckLayerMask(1, 0, 0b111));
    EXPECT_TRUE(pathfinder.CheckLayerMask(1, 0, 0b101));
    // A cell passes when none of its bits lie outside the mask. Here 0b101 has bit 2 left over
    // beyond 0b001, so sharing bit 0 is not enough.
    EXPECT_FALSE(pathfinder.CheckLayerMask(1, 0, 0b001));
    EXPECT_TRUE(pathfinder.CheckLayerMask(1, 1, 0));  // no layers pass mask 0
    EXPECT_FALSE(pathfinder.CheckLayerMask(1, 0, 0)); // any layer fails it
    EXPECT_TRUE(pathfinder.CheckLayerMask(1, 1, 0xFF));
}

TEST(GridPathfinderTest, CellsOutsideTheGridAreAnsweredWithoutError)
{
    GridPathfinder pathfinder(4, 3);
    // Writes outside the grid are dropped; the reads below give the largest float as weight and 0
    // as layers.
    pathfinder.SetWeight(-1, 0, 5.0f);
    pathfinder.SetLayer(4, 0, 1);
    pathfinder.AddLayer(0, 3, 1);
    EXPECT_EQ(pathfinder.GetWeight(-1, 0), platform::kMaxFloat);
    EXPECT_EQ(pathfinder.GetWeight(-1, 0), 3.4028235e38f);
    EXPECT_EQ(pathfinder.GetMask(4, 0), 0);
    // A layer value of 0 would pass any mask inside the grid, so GetMask alone can't tell an open
    // cell from one outside. CheckLayerMask fails for the latter even with every bit allowed.
    EXPECT_FALSE(pathfinder.CheckLayerMask(0, -1, 0xFF));
    EXPECT_TRUE(pathfinder.GetPointsAround({-1, 0}, 0xFF).empty());
    EXPECT_TRUE(pathfinder.GetPointsAround({4, 0}, 1, 0xFF).empty());
    EXPECT_EQ(pathfinder.GetPath({-1, 0}, {1, 1}, 0xFF), nullptr);
    EXPECT_EQ(pathfinder.GetPath({1, 1}, {1, 3}, 0xFF), nullptr);
    EXPECT_FALSE(pathfinder.Contains(4, 0));
    EXPECT_TRUE(pathfinder.Contains(Point(3, 2)));
}

TEST(GridPathfinderTest, NeighbourQueriesKeepTheirOrder)
{
    GridPathfinder pathfinder(3, 3);
    // With a radius the square around the centre is scanned, x in the outer loop and y in the
    // inner, diagonals included and the centre left out. Without one, as in the next check, only
    // the four side neighbours come back: lower x, higher x, lower y, higher y. The order matters
    // because searches break ties by it.
    EXPECT_EQ(pathfinder.GetPointsAround({0, 0}, 1, 0xFF), (Path{{0, 1}, {1, 0}, {1, 1}}));
    EXPECT_EQ(pathfinder.GetPointsAround({1, 1}, 0xFF), (Path{{0, 1}, {2, 1}, {1, 0}, {1, 2}}));
    pathfinder.SetLayer(2, 1, 4);
    EXPECT_EQ(pathfinder.GetPointsAround({1, 1}, 1), (Path{{0, 1}, {1, 0}, {1, 2}}));
    // The square holds 8 cells besides the centre, and (2, 1) with layer 4 fails mask 1, which
    // leaves 7.
    EXPECT_EQ(pathfinder.GetPointsAround({1, 1}, 1, 1).size(), 7u);
}

TEST(GridPathfinderTest, BoundedSearchGoesOnWhileTheLeastEstimateIsAtMostTheBound)
{
    GridPathfinder pathfinder(300, 1);
    // 256 steps join 257 cells, as the length counts both ends.
    EXPECT_EQ(pathfinder.GetPathLength({0, 0}, {256, 0}, kGround), 257);
    EXPECT_NE(pathfinder.GetPath({0, 0}, {256, 0}, kGround, 256.0f), nullptr); // cost exactly 256
    EXPECT_EQ(pathfinder.GetPath({0, 0}, {257, 0}, kGround, 256.0f), nullptr); // reachable, but beyond it
}

TEST(GridPathfinderTest, BoundedSearchFindsNeighbourAfterLongSearch)
{
    // The start's estimate toward the earlier target must not bound the next search.
    GridPathfinder pathfinder(400, 1);
    // This search spans 300 steps, more than the bound of 256 used next, while the second target
    // is one step away from the same start.
    ASSERT_NE(pathfinder.GetPath({300, 0}, {0, 0}, kGround), nullptr);
    const Path* path = pathfinder.GetPath({300, 0}, {301, 0}, kGround, 256.0f);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(*path, (Path{{301, 0}, {300, 0}}));
}

TEST(GridPathfinderTest, SecondSearchOverwritesTheReturnedList)
{
    GridPathfinder pathfinder(5, 5);
    const Path* first = pathfinder.GetPath({0, 0}, {4, 0}, kGround);
    ASSERT_NE(first, nullptr);
    // The returned pointer refers to a list the pathfinder reuses, so a caller that needs a path
    // beyond the next search must copy it. After the second search, first shows the new path of
    // three cells.
    const Path copy = *first;
    const Path* second = pathfinder.GetPath({0, 0}, {0, 2}, kGround);
    EXPECT_EQ(first, second);
    EXPECT_NE(*first, copy);
    EXPECT_EQ(first->size(), 3u);
}

TEST(GridPathfinderTest, CostsAtTheLargestFloatAreNeverChosen)
{
    GridPathfinder pathfinder(3, 1);
    pathfinder.SetWeight(1, 0, platform::kMaxFloat);
    // Leaving (1, 0) costs the largest float, and adding the 1 spent before it rounds back to that
    // same value, so (2, 0) is never reached. Entering (1, 0) costs only the start's weight, so it
    // can still be a target.
    EXPECT_EQ(pathfinder.GetPath({0, 0}, {2, 0}, kGround), nullptr);
    EXPECT_NE(pathfinder.GetPath({0, 0}, {1, 0}, kGround), nullptr);
}

TEST(GridPathfinderTest, ManhattanEstimateFindsTheSameCost)
{
    GridPathfinder pathfinder(6, 6);
    pathfinder.optimizationMode = GridPathfinder::OptimizationMode::Quad;
    // The wall fills x = 3 except at y = 5. The route goes 5 steps down, 5 across and 5 back up,
    // 15 steps and so 16 cells.
    for (int32_t y = 0; y < 5; ++y)
        pathfinder.SetLayer(3, y, 4);
    EXPECT_EQ(pathfinder.GetPathLength({0, 0}, {5, 0}, kGround), 16);
}

} // namespace
