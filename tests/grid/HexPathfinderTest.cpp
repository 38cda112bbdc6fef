/*
 * Checks a pathfinder on a staggered hex grid, from the neighbours of one cell up to whole paths.
 * Weights and layer bits are set per cell, a mask then picks the cells a search may enter, and the
 * answer is a pointer to a list with the target first and the start last, or null when no way
 * exists. The list belongs to the pathfinder, so a result must be used or copied before the next
 * search.
 */
#include <gtest/gtest.h>

#include <vector>

#include "grid/HexPathfinder.h"
#include "platform/Maths.h"

using grid::HexPathfinder;
using Point = grid::Pathfinder::Point;
using Path = std::vector<Point>;

namespace {

TEST(HexPathfinderTest, NeighboursFollowTheRowParity)
{
    HexPathfinder pathfinder(6, 6);
    // Odd rows sit half a cell to the left: their diagonal neighbours are on the left.
    EXPECT_EQ(pathfinder.GetPointsAround({2, 1}, 0xFF), (Path{{1, 1}, {2, 2}, {3, 1}, {2, 0}, {1, 0}, {1, 2}}));
    EXPECT_EQ(pathfinder.GetPointsAround({2, 2}, 0xFF), (Path{{1, 2}, {2, 3}, {3, 2}, {2, 1}, {3, 3}, {3, 1}}));
    EXPECT_EQ(pathfinder.GetPointsAround({0, 1}, 0xFF), (Path{{0, 2}, {1, 1}, {0, 0}}));
    EXPECT_EQ(pathfinder.GetPointsAround({5, 0}, 0xFF), (Path{{4, 0}, {5, 1}}));
    EXPECT_TRUE(pathfinder.GetPointsAround({6, 0}, 0xFF).empty());
    // Layer 2 shares no bit with mask 1, so (1, 0) drops out of the list below while the other
    // neighbours keep their order.
    pathfinder.SetLayer(1, 0, 2);
    EXPECT_EQ(pathfinder.GetPointsAround({2, 1}, 1), (Path{{1, 1}, {2, 2}, {3, 1}, {2, 0}, {1, 2}}));
}

TEST(HexPathfinderTest, PathsUseTheDiagonalsOfTheirRow)
{
    HexPathfinder pathfinder(5, 5);
    ASSERT_NE(pathfinder.GetPath({2, 2}, {2, 2}, 1), nullptr);
    EXPECT_EQ(*pathfinder.GetPath({2, 2}, {2, 2}, 1), (Path{{2, 2}}));
    // From an even row the lower-right diagonal is a neighbour; from an odd row the lower-left one is.
    EXPECT_EQ(*pathfinder.GetPath({1, 0}, {2, 1}, 1), (Path{{2, 1}, {1, 0}}));
    EXPECT_EQ(*pathfinder.GetPath({2, 1}, {1, 2}, 1), (Path{{1, 2}, {2, 1}}));
    EXPECT_EQ(pathfinder.GetPathLength({1, 0}, {1, 2}, 1), 3);
    // Four rows down gain two columns, since the downward diagonal leads right from even rows
    // only. Two sideways steps make up the rest: six steps, seven cells.
    EXPECT_EQ(pathfinder.GetPathLength({0, 0}, {4, 4}, 1), 7);
}

TEST(HexPathfinderTest, LayersFlipAndOnlyTheTargetIsTested)
{
    HexPathfinder pathfinder(3, 1);
    pathfinder.SetWeight(0, 0, 5.0f);
    pathfinder.SetWeight(1, 0, 2.0f);
    // Both ends count: 5 for the start plus 2 for the target.
    EXPECT_FLOAT_EQ(pathfinder.GetDistance({0, 0}, {1, 0}, 1), 7.0f);

    pathfinder.AddLayer(1, 0, 1);
    EXPECT_EQ(pathfinder.GetPath({0, 0}, {2, 0}, 1), nullptr);
    // The same call again flips the bit back and reopens the cell.
    pathfinder.AddLayer(1, 0, 1);
    EXPECT_EQ(pathfinder.GetPathLength({0, 0}, {2, 0}, 1), 3);
    pathfinder.AddLayer(2, 0, 1);
    EXPECT_EQ(pathfinder.GetPath({0, 0}, {2, 0}, 1), nullptr); // the target fails the mask
    EXPECT_EQ(pathfinder.GetPathLength({2, 0}, {0, 0}, 1), 3); // the start is not tested
}

TEST(HexPathfinderTest, CellsOutsideTheGridAreAnsweredWithoutError)
{
    HexPathfinder pathfinder(3, 3);
    pathfinder.SetWeight(3, 0, 9.0f);
    EXPECT_EQ(pathfinder.GetWeight(3, 0), platform::kMaxFloat);
    EXPECT_EQ(pathfinder.GetMask(0, -1), 0);
    EXPECT_FALSE(pathfinder.CheckLayerMask(-1, 0, 0xFF));
    EXPECT_EQ(pathfinder.GetPath({0, 0}, {0, 3}, 0xFF), nullptr);
}

TEST(HexPathfinderTest, SecondSearchOverwritesTheReturnedList)
{
    HexPathfinder pathfinder(4, 4);
    const Path* first = pathfinder.GetPath({0, 0}, {3, 0}, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->size(), 4u);
    EXPECT_EQ(pathfinder.GetPath({0, 0}, {0, 1}, 1), first);
    EXPECT_EQ(first->size(), 2u);
}

} // namespace
