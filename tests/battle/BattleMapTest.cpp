/*
 * Checks the battle map: conversion between cells and points, adjacency, blocking, paths, and the
 * cells a squad can reach or strike from. Most tests build a 7 by 5 map, mark cells as occupied or
 * walled, and then query it with world points obtained through At. The board is made of hexagons
 * whose odd rows are shifted by half a column, so neighbouring columns depend on the parity of the
 * row. Land and air movement are compared throughout, since only walkers are stopped by blocked
 * cells.
 */
#include <gtest/gtest.h>

#include "battle/BattleMap.h"
#include "gamedata/InteractiveElement.h"
#include "platform/Node.h"
#include "tests/support/EngineFixture.h"

using battle::BattleMap;
using grid::Movement;
using platform::Vector3;
using Point = BattleMap::Point;

namespace {

// Gives the path queries an element to aim at; it needs nothing beyond a position.
class Target : public gamedata::InteractiveElement
{
    PLATFORM_COMPONENT(Target)
};

class BattleMapTest : public testing_support::EngineTest
{
protected:
    BattleMap* MakeMap(int32_t width = 7, int32_t height = 5)
    {
        auto* map = platform::Node::Create("BattleMap")->AddComponent<BattleMap>();
        map->Build(width, height);
        return map;
    }
    // The last argument keeps the row's depth in the point, so the queries are tested with the z
    // that a standing squad would have.
    static Vector3 At(BattleMap* map, int32_t x, int32_t y) { return map->MapToWorldPoint(x, y, true); }
};

void ExpectNear(Vector3 actual, Vector3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST_F(BattleMapTest, CellCentresShiftOddRowsLeftAndStepDepthPerRow)
{
    // Columns are 1.4 apart and rows about 1.2124 apart, with odd rows half a column, 0.7, to the
    // left. Cell (6, 4) is thus at x = 6 * 1.4 = 8.4 and z = 4 * -0.1 = -0.4; passing false leaves
    // z at 0.
    ExpectNear(BattleMap::MapToLocalPoint(0, 0, true), {0, 0, 0});
    ExpectNear(BattleMap::MapToLocalPoint(0, 1, true), {-0.7f, -1.2124362f, -0.1f});
    ExpectNear(BattleMap::MapToLocalPoint(6, 4, true), {8.4f, -4.8497448f, -0.4f});
    ExpectNear(BattleMap::MapToLocalPoint(6, 4, false), {8.4f, -4.8497448f, 0});
}

TEST_F(BattleMapTest, WorldPointsMapToTheNearestCellAndClampToTheBorder)
{
    auto* map = MakeMap();
    // An offset map shows that world points are taken relative to the map's own position.
    map->SetPosition({10, 20, 0});
    const struct
    {
        Vector3 local;
        Point cell;
    } cases[] = {
        {{-0.7f, -1.2124362f, 0}, {0, 1}}, // odd row: the column uses the row's shift
        {{-0.5f, 0.3f, 0}, {0, 0}},        {{100, -100, 0}, {6, 4}},
        {{-100, 100, 0}, {0, 0}},          {{2.1f, -1.2124362f, 0}, {2, 1}}, // a shifted half lands on the even column
    };
    // The last case is the exact centre of cell (2, 1): 2 * 1.4 - 0.7 = 2.1.
    for (const auto& c : cases) {
        const Point cell = map->WorldToMapPoint(c.local + Vector3(10, 20, 0));
        EXPECT_TRUE(cell.Equals(c.cell)) << c.local.x << "," << c.local.y << " -> " << cell.x << "," << cell.y;
    }
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 7; ++x)
            EXPECT_TRUE(map->WorldToMapPoint(At(map, x, y)).Equals(Point(x, y)));
}

TEST_F(BattleMapTest, MeleeAdjacencyFollowsTheRowParity)
{
    // Cell (1, 1) lies in a row shifted left, so it touches columns 0 and 1 of the rows above and
    // below. Cell (2, 2) lies in an unshifted row and touches columns 2 and 3 there. A cell is not
    // its own neighbour.
    auto* map = MakeMap();
    const struct
    {
        Point a, b;
        bool connected;
    } cases[] = {
        {{1, 1}, {0, 0}, true},  {{1, 1}, {2, 0}, false}, {{2, 2}, {3, 1}, true},
        {{2, 2}, {1, 1}, false}, {{3, 3}, {3, 3}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(map->IsPointsConnected(At(map, c.a.x, c.a.y), At(map, c.b.x, c.b.y)), c.connected);
        EXPECT_EQ(map->IsPointsConnected(At(map, c.b.x, c.b.y), At(map, c.a.x, c.a.y)), c.connected);
    }
    // Occupied cells are still next to each other.
    map->SetObstacle(1, 1, true);
    map->SetObstacle(0, 0, true);
    EXPECT_TRUE(map->IsPointsConnected(At(map, 1, 1), At(map, 0, 0)));
}

TEST_F(BattleMapTest, WalkersGoAroundBlockedCellsFlyersCrossThem)
{
    auto* map = MakeMap();
    // A wall down column 3 but for the bottom row, and a squad standing in the gap.
    for (int32_t y = 0; y < 4; ++y)
        map->SetStaticObstacle(3, y, true);
    const auto walk = map->GetPath(At(map, 0, 2), At(map, 6, 2), Movement::Type::Land);
    ASSERT_FALSE(walk.empty());
    ExpectNear(walk.back(), At(map, 6, 2));
    for (const Vector3& step : walk)
        EXPECT_FALSE(map->IsBlocked(map->WorldToMapPoint(step).x, map->WorldToMapPoint(step).y));
    EXPECT_NE(walk.front().x, At(map, 0, 2).x); // the start is not part of the walk

    // The gap at (3, 4) was the last way through, so occupying it leaves the walker an empty path.
    map->SetObstacle(3, 4, true);
    EXPECT_TRUE(map->GetPath(At(map, 0, 2), At(map, 6, 2), Movement::Type::Land).empty());
    const auto flight = map->GetPath(At(map, 0, 2), At(map, 6, 2), Movement::Type::Air);
    // The flight goes straight along row 2 through columns 1 to 6, which makes six steps because
    // the start is left out.
    EXPECT_EQ(flight.size(), 6u);
}

TEST_F(BattleMapTest, OccupancyAndWallsKeepEachOthersBlock)
{
    // Occupation and walls are kept as separate marks, and a cell is blocked while either is set.
    // With one shared mark, a flyer leaving a wall would open it.
    auto* map = MakeMap();
    // A flyer lands on a standing wall and leaves it again: the wall still blocks.
    map->SetStaticObstacle(3, 2, true);
    map->SetObstacle(3, 2, true);
    map->SetObstacle(3, 2, false);
    EXPECT_TRUE(map->IsBlocked(3, 2));
    // A wall falls under a flyer: the flyer still blocks.
    map->SetStaticObstacle(4, 2, true);
    map->SetObstacle(4, 2, true);
    map->SetStaticObstacle(4, 2, false);
    EXPECT_TRUE(map->IsBlocked(4, 2));
    map->SetObstacle(4, 2, false);
    EXPECT_FALSE(map->IsBlocked(4, 2));
    // Setting twice does not flip the bit back.
    map->SetObstacle(1, 1, true);
    map->SetObstacle(1, 1, true);
    EXPECT_TRUE(map->IsBlocked(1, 1));
}

TEST_F(BattleMapTest, StaticObstacleChangesAreAnnounced)
{
    auto* map = MakeMap();
    std::vector<std::pair<Point, bool>> seen;
    map->onStaticObstacleUpdated.Add([&](BattleMap*, Point cell, bool obstacle) { seen.emplace_back(cell, obstacle); });
    map->SetStaticObstacle(At(map, 2, 3), true);
    // Occupying a cell is not announced, so three changes give two events. The walls are set once
    // by world point and once by cell, which covers both overloads.
    map->SetObstacle(1, 1, true);
    map->SetStaticObstacle(2, 3, false);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].first.Equals(Point(2, 3)));
    EXPECT_TRUE(seen[0].second);
    EXPECT_FALSE(seen[1].second);
}

TEST_F(BattleMapTest, MovePointsAreColumnMajorAndIncludeTheOwnCellOnlyInFlight)
{
    auto* map = MakeMap();
    map->SetObstacle(2, 2, true); // the mover
    map->SetObstacle(3, 2, true); // another squad
    const auto walk = map->GetMovePoints(At(map, 2, 2), 1, Movement::Type::Land);
    // Cell (2, 2) has six neighbours. The walker loses the occupied (3, 2), which leaves five,
    // while the flyer gets the six and its own cell, seven in all. The list runs column by column,
    // so the order matters in this comparison.
    const std::vector<Point> walkExpected = {{1, 2}, {2, 1}, {2, 3}, {3, 1}, {3, 3}};
    ASSERT_EQ(walk.size(), walkExpected.size());
    for (size_t i = 0; i < walk.size(); ++i)
        EXPECT_TRUE(walk[i].Equals(walkExpected[i])) << i;
    const auto fly = map->GetMovePoints(At(map, 2, 2), 1, Movement::Type::Air);
    const std::vector<Point> flyExpected = {{1, 2}, {2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}, {3, 3}};
    ASSERT_EQ(fly.size(), flyExpected.size());
    for (size_t i = 0; i < fly.size(); ++i)
        EXPECT_TRUE(fly[i].Equals(flyExpected[i])) << i;
}

TEST_F(BattleMapTest, AttackPointsAndPathsToASurroundedTargetAreEmptyForWalkers)
{
    auto* map = MakeMap();
    const Point target{3, 2};
    map->SetObstacle(target.x, target.y, true);
    // These are the six neighbours of the target's cell in an even row, so no free cell is left to
    // strike from. The reach of 10 asked for below is ample on this board, which leaves the
    // blocking as the reason for an empty result.
    for (const Point around : std::vector<Point>{{2, 2}, {3, 3}, {4, 2}, {3, 1}, {4, 1}, {4, 3}})
        map->SetObstacle(around.x, around.y, true);
    auto* element = platform::Node::Create("Target")->AddComponent<Target>();
    element->SetPosition(At(map, target.x, target.y));
    EXPECT_TRUE(map->GetAttackPoints(At(map, 0, 0), At(map, 3, 2), 10, Movement::Type::Land).empty());
    EXPECT_TRUE(map->GetPath(At(map, 0, 0), element, Movement::Type::Land).empty());
    EXPECT_FALSE(map->GetPath(At(map, 0, 0), element, Movement::Type::Air).empty());
    EXPECT_FALSE(map->IsPointsConnected(At(map, 0, 0), At(map, 3, 2), Movement::Type::Land, 1));
}

TEST_F(BattleMapTest, PathToAnElementPrefersTheNearestOfEquallyShortApproaches)
{
    auto* map = MakeMap();
    auto* element = platform::Node::Create("Target")->AddComponent<Target>();
    element->SetPosition(At(map, 5, 2));
    map->SetObstacle(5, 2, true);
    map->SetObstacle(0, 2, true);
    const auto walk = map->GetPath(At(map, 0, 2), element, Movement::Type::Land);
    ASSERT_FALSE(walk.empty());
    EXPECT_TRUE(map->WorldToMapPoint(walk.back()).Equals(Point(4, 2)));
    // The walk covers columns 1 to 4 of row 2 and ends beside the target, not on it. The walker's
    // own occupied start cell does not hinder it.
    EXPECT_EQ(walk.size(), 4u);
    // A flyer already beside the target stays where it is.
    map->SetObstacle(4, 2, true);
    // Here an empty path means that no step is needed, whereas for the surrounded target it means
    // that there is no way. A caller cannot tell the two apart from the path alone.
    EXPECT_TRUE(map->GetPath(At(map, 4, 2), element, Movement::Type::Air).empty());
}

} // namespace
