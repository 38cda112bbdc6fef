/*
 * These tests draw small worlds as rows of characters and check the routes a world map finds on
 * them. Each one builds its map with MakeMap, hands cells to the path queries as world positions
 * through At, and mostly turns the answer back into cells with Cells. They tell apart the tap
 * routes, which stop at fog and at a step limit, and the planned routes of GetPath, which do
 * neither. The later tests cover docks and ports, neighbourhoods, connections and the smoothing of
 * a finished path.
 */
#include <gtest/gtest.h>

#include "grid/Movement.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "tests/worldmap/WorldMapFixture.h"
#include "worldmap/WorldMap.h"

using worldmap::WorldMap;
using namespace worldmap_testing;
using Type = WorldMap::Type;

namespace {

// Bare components for the element overloads of GetPath, one for each way a route may end: beside
// the target, at its entrance, or beside the place it is heading for.
class TestElement final : public gamedata::InteractiveElement
{
    PLATFORM_COMPONENT(TestElement)
};

class TestStructure final : public gamedata::Structure
{
    PLATFORM_COMPONENT(TestStructure)
};

class TestUnit final : public gamedata::Unit
{
    PLATFORM_COMPONENT(TestUnit)
};

class WorldPathsTest : public WorldMapTest
{
protected:
    // The node is moved to its cell before the component is added, so the component already stands
    // there when it comes to life.
    template <class T> T* Element(Point cell)
    {
        platform::Node* node = platform::Node::Create("Element");
        node->SetPosition(At(cell));
        return node->AddComponent<T>();
    }

    std::vector<Point> AvailableCells(Point from, Point to, Type type = Type::Land)
    {
        return Cells(map->GetAvailablePath(At(from), At(to), type));
    }
};

TEST_F(WorldPathsTest, ARouteWithinOneCellIsEmptyAndTheAppendingFormsAppendNothing)
{
    MakeMap({"ggg"});
    EXPECT_TRUE(map->GetPath(At(1, 0), At(1, 0), Type::Land).empty());
    std::vector<Vector3> result{Vector3(9.0f)};
    // True means the target is reached, not that a step was added: both calls succeed and the
    // entry put in beforehand stays the only one.
    EXPECT_TRUE(map->GetPath(At(1, 0), At(1, 0), Type::Land, result));
    EXPECT_TRUE(map->GetPath(At(1, 0), At(1, 0), Type::Land, result, 3.0f));
    EXPECT_EQ(result.size(), 1u);
}

TEST_F(WorldPathsTest, PathsRunFromTheFirstStepToTheEndAsCellCentresWithDepth)
{
    // Land in row 1 exists only at column 2, so the one way is right, right, down. The start cell
    // is not part of the path. A step down one row lowers y by 1 and z by 0.1, which puts cell (2,
    // 1) at (2, -1, -0.1).
    MakeMap({"ggg", "..g"});
    const std::vector<Vector3> path = map->GetPath(At(0, 0), At(2, 1), Type::Land);
    EXPECT_EQ(path, (std::vector<Vector3>{{1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {2.0f, -1.0f, -0.1f}}));
    std::vector<Vector3> result{Vector3(9.0f)};
    EXPECT_TRUE(map->GetPath(At(0, 0), At(2, 1), Type::Land, result));
    EXPECT_EQ(result.size(), 4u) << "appended after what was there";
    // Cell (0, 1) is water, so a land route fails. A failed call leaves the vector as it was,
    // which the size of 4 after the next failure confirms.
    EXPECT_FALSE(map->GetPath(At(0, 0), At(0, 1), Type::Land, result));
    EXPECT_FALSE(map->GetPath(At(0, 0), At(2, 1), Type::Land, result, 2.0f)) << "three steps exceed the limit";
    EXPECT_EQ(result.size(), 4u);
    // The limit is inclusive: three steps pass with 3 and fail with 2.
    EXPECT_TRUE(map->GetPath(At(0, 0), At(2, 1), Type::Land, result, 3.0f));
}

TEST_F(WorldPathsTest, FogStopsTheTapRoutesButNotThePlannedOnes)
{
    // The second list is the fog, drawn over the same cells: '~' hides (4, 0). The tap route ends
    // on the last clear cell, while GetPath walks into the hidden one.
    MakeMap({"ggggg"}, {"....~"});
    EXPECT_EQ(AvailableCells({0, 0}, {4, 0}), (std::vector<Point>{{1, 0}, {2, 0}, {3, 0}})) << "up to the fog";
    EXPECT_EQ(Cells(map->GetPath(At(0, 0), At(4, 0), Type::Land)),
              (std::vector<Point>{{1, 0}, {2, 0}, {3, 0}, {4, 0}}));
}

TEST_F(WorldPathsTest, AnOccupiedTargetIsReachedBesideItOrNotAtAll)
{
    MakeMap({"ggggg"});
    // The obstacle stands on the target itself. A tap route then ends beside it at (3, 0), a
    // planned land route gives nothing, and a planned air route ignores the obstacle and takes all
    // 4 steps.
    map->SetObstacle(4, 0, true);
    EXPECT_EQ(AvailableCells({0, 0}, {4, 0}), (std::vector<Point>{{1, 0}, {2, 0}, {3, 0}}));
    EXPECT_TRUE(map->GetPath(At(0, 0), At(4, 0), Type::Land).empty());
    EXPECT_EQ(Cells(map->GetPath(At(0, 0), At(4, 0), Type::Air)).size(), 4u);
}

TEST_F(WorldPathsTest, ATapOnAnotherIslandFindsNothingWhateverTheMover)
{
    // The gap at (2, 0) splits the land in two. GetPath crosses it by air in 4 steps, so the empty
    // tap route comes from the tap rule and not from the mover.
    MakeMap({"gg.gg"});
    EXPECT_TRUE(AvailableCells({0, 0}, {4, 0}, Type::Air).empty());
    EXPECT_EQ(Cells(map->GetPath(At(0, 0), At(4, 0), Type::Air)).size(), 4u);
}

TEST_F(WorldPathsTest, TheBestSideNeighbourHasTheFewestCellsThenTheNearestThenTheEarliest)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> rows;
        Point start;
        Point goal;
        Point chosen;
    };
    // In the first case (0, 3) and (1, 2) are both 3 steps from the start, but in a straight line
    // they lie 3 and about 2.24 away, so (1, 2) wins. In the second, (1, 2) and (2, 1) tie on both
    // counts and the left one wins. In the third, (3, 2) takes 5 steps, while the nearer (1, 2)
    // takes 9 because the F cell gives no way through.
    const Case cases[] = {
        {"equal routes: the nearer neighbour, though later in order",
         {"ggggg", "ggggg", "ggggg", "gTggg", "ggggg"},
         {0, 0},
         {1, 3},
         {1, 2}},
        {"equal routes and distances: the left neighbour first",
         {"ggggg", "ggggg", "ggTgg", "ggggg", "ggggg"},
         {0, 0},
         {2, 2},
         {1, 2}},
        {"fewer cells beat a nearer neighbour", {"ggggg", "#F#gg", "ggTgg", "ggggg"}, {0, 0}, {2, 2}, {3, 2}},
    };
    for (const Case& c : cases) {
        MakeMap(c.rows);
        const std::vector<Point> cells = AvailableCells(c.start, c.goal);
        ASSERT_FALSE(cells.empty()) << c.what;
        EXPECT_EQ(cells.back(), c.chosen) << c.what;
        // GetPathTo lists the route backwards and includes the start: the chosen neighbour is at
        // the front and the start at the back. GetAvailablePath runs forwards, so there the chosen
        // neighbour is last.
        const auto route = map->GetPathTo(c.start, c.goal, WorldMap::GROUND_MASK);
        ASSERT_TRUE(route.has_value());
        EXPECT_EQ(route->front(), c.chosen) << c.what;
        EXPECT_EQ(route->back(), c.start) << c.what;
    }
}

TEST_F(WorldPathsTest, ElementsAreReachedAtTheirEntranceOrBesideThem)
{
    MakeMap({"ggggg", "ggTgg", "ggggg"});
    // A building is entered from the cell below it.
    auto* building = Element<TestStructure>({2, 1});
    // The entrance (2, 2) is 4 steps away, while the cell (1, 1) beside the building is only 2.
    // The length therefore shows that the route did not just stop at the nearest side.
    const std::vector<Point> entered = Cells(map->GetPath(At(0, 0), building, Type::Land));
    ASSERT_EQ(entered.size(), 4u);
    EXPECT_EQ(entered.back(), (Point{2, 2}));
    // An element without an entrance is reached beside it; standing there already needs no step.
    auto* element = Element<TestElement>({2, 1});
    EXPECT_EQ(Cells(map->GetPath(At(0, 1), element, Type::Land)), (std::vector<Point>{{1, 1}}));
    EXPECT_TRUE(map->GetPath(At(1, 1), element, Type::Land).empty());
    // The cast names the element overload; a null element gives an empty route.
    EXPECT_TRUE(map->GetPath(At(0, 0), static_cast<gamedata::InteractiveElement*>(nullptr), Type::Land).empty());
}

TEST_F(WorldPathsTest, ARouteToAUnitEndsBesideWhereItIsGoing)
{
    MakeMap({"ggggggg"});
    auto* unit = Element<TestUnit>({6, 0});
    // Without a movement the unit counts as standing on its own cell (6, 0), so the route ends at
    // (5, 0).
    EXPECT_EQ(Cells(map->GetPath(At(0, 0), unit, Type::Land)).back(), (Point{5, 0}));
    auto* movement = unit->node()->AddComponent<grid::Movement>();
    unit->movement = movement;
    movement->Init();
    auto path = movement->GetCleanedPath();
    path->push_back(At(5, 0));
    path->push_back(At(4, 0));
    ASSERT_TRUE(movement->Move(path));
    // The frames get the move under way. The next check makes sure of it, since a unit at rest
    // would only repeat the case above.
    platform::Engine::StepFrames(3);
    ASSERT_TRUE(movement->isMoving());
    EXPECT_EQ(map->WorldToMapPoint(movement->destination()), (Point{5, 0}));
    // The route now ends beside destination(), which is (5, 0), so its last cell is (4, 0) and no
    // longer (5, 0).
    EXPECT_EQ(Cells(map->GetPath(At(0, 0), unit, Type::Land)).back(), (Point{4, 0}));
}

TEST_F(WorldPathsTest, TapRoutesGiveUpBeyondTheirBoundWhilePlannedRoutesDoNot)
{
    MakeMap({std::string(300, 'g')});
    auto* unit = Element<TestUnit>({299, 0});
    EXPECT_FALSE(map->GetPathTo({0, 0}, {299, 0}, WorldMap::GROUND_MASK).has_value());
    // The route ends beside the target at (298, 0), and 298 - 42 = 256 steps is the longest that
    // is still found. One cell further back makes 257 and fails.
    EXPECT_TRUE(map->GetPathTo({42, 0}, {299, 0}, WorldMap::GROUND_MASK).has_value()) << "256 steps";
    EXPECT_FALSE(map->GetPathTo({41, 0}, {299, 0}, WorldMap::GROUND_MASK).has_value()) << "257 steps";
    EXPECT_TRUE(AvailableCells({0, 0}, {298, 0}).empty());
    // The unit at (299, 0) is reached beside it at (298, 0), 298 steps away, so GetPath goes past
    // the 256 that stop the tap routes.
    EXPECT_EQ(Cells(map->GetPath(At(0, 0), unit, Type::Land)).size(), 298u);
}

TEST_F(WorldPathsTest, ShipsDockBesideTheirDestinationOverRevealedWater)
{
    MakeMap({".....g", "......"});
    std::vector<Vector3> result;
    // True with an empty path means the ship need not move, so callers must test the returned
    // value and not the length.
    EXPECT_TRUE(map->GetDockPath(At(4, 0), At(5, 0), result));
    EXPECT_TRUE(result.empty()) << "already beside it";
    EXPECT_TRUE(map->GetDockPath(At(0, 0), At(5, 0), result));
    EXPECT_EQ(Cells(result), (std::vector<Point>{{1, 0}, {2, 0}, {3, 0}, {4, 0}}));
    // The land cell (5, 0) touches water only at (4, 0) and (5, 1). With both under fog, no
    // revealed cell is left to dock at.
    map->SetFog(At(4, 0), 1.0f, 1);
    map->SetFog(At(5, 1), 1.0f, 1);
    result.clear();
    EXPECT_FALSE(map->GetDockPath(At(0, 0), At(5, 0), result)) << "both landings fogged";
    EXPECT_TRUE(result.empty());
}

TEST_F(WorldPathsTest, ADockPointInlandIsTheLandCellNearestTheDestinationThatAShipCanReach)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> rows;
        Point ship;
        Point destination;
        Point dock;
        size_t steps;
    };
    // The steps are the ship's, up to the water beside the dock. In "...ggT" it sails from (0, 0)
    // to (2, 0), 2 steps, and the dock is (3, 0): (4, 0) lies nearer the destination but touches
    // no water.
    const Case cases[] = {
        {"beside the ship", {"..g"}, {1, 0}, {2, 0}, {2, 0}, 0},
        {"on the shore", {"....g"}, {0, 0}, {4, 0}, {4, 0}, 3},
        {"inland, the last free land the ship can reach", {"...ggT"}, {0, 0}, {5, 0}, {3, 0}, 2},
        {"inland beside the ship", {".ggT"}, {0, 0}, {3, 0}, {1, 0}, 0},
    };
    for (const Case& c : cases) {
        MakeMap(c.rows);
        // A value that no case expects, so the checks show whether the call wrote to it.
        Vector3 dock(-7.0f);
        const std::vector<Vector3> path = map->GetDockPoint(At(c.ship), At(c.destination), dock);
        EXPECT_EQ(map->WorldToMapPoint(dock), c.dock) << c.what;
        EXPECT_EQ(dock, At(c.dock)) << c.what;
        EXPECT_EQ(path.size(), c.steps) << c.what;
    }
    MakeMap({"..#gT"});
    Vector3 dock(-7.0f);
    // An empty path alone does not mean failure, as a ship already beside its dock gets one too.
    // Only the untouched dock tells the two apart.
    EXPECT_TRUE(map->GetDockPoint(At(0, 0), At(4, 0), dock).empty());
    EXPECT_EQ(dock, Vector3(-7.0f)) << "no landing: left as it was";
}

TEST_F(WorldPathsTest, APortIsTheFirstWaterCellOfTheNearestRingThatReachesTheEntranceOverLand)
{
    // The water cells (5, 2) and (2, 8) both lie on the square ring 3 cells out from (5, 5), the
    // second at its corner. Column 2 is searched before column 5, so (2, 8) is found first.
    const std::vector<std::string> open = {
        "ggggggggggg", "ggggggggggg", "ggggg.ggggg", "ggggggggggg", "ggggggggggg", "ggggggggggg",
        "ggggggggggg", "ggggggggggg", "gg.gggggggg", "ggggggggggg", "ggggggggggg",
    };
    std::vector<std::string> walled = open;
    // These rows close all eight cells around the water at (2, 8), so no land route leads from it
    // to (5, 5) and the search goes on to (5, 2).
    walled[7] = "g###ggggggg";
    walled[8] = "g#.#ggggggg";
    walled[9] = "g###ggggggg";
    struct Case
    {
        const char* what;
        std::vector<std::string> rows;
        Point port;
    };
    const Case cases[] = {
        {"the lowest column first", open, {2, 8}},
        {"water walled off from the entrance does not count", walled, {5, 2}},
    };
    for (const Case& c : cases) {
        MakeMap(c.rows);
        Vector3 port(-1.0f);
        EXPECT_TRUE(map->GetPortPoint(At(5, 5), port)) << c.what;
        EXPECT_EQ(port, At(c.port)) << c.what;
    }
    MakeMap(std::vector<std::string>(11, std::string(11, 'g')));
    Vector3 port(-1.0f);
    EXPECT_FALSE(map->GetPortPoint(At(5, 5), port));
    EXPECT_EQ(port, Vector3(-1.0f));
}

TEST_F(WorldPathsTest, NeighbourhoodsListCellsByTileOrByReach)
{
    MakeMap({"gg.gg", "gVg.g", "ggggg", "....."});
    // The list runs column by column, each from the top, and leaves out the centre. The cell (2,
    // 0) is water, so 7 of the 8 neighbours remain.
    EXPECT_EQ(map->GetPointsAround(Point{1, 1}, worldgen::WorldGenerator::GROUND, 1),
              (std::vector<Point>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 1}, {2, 2}}));
    EXPECT_EQ(map->GetPointsAround(At(1, 1), worldgen::WorldGenerator::WATER, 1), (std::vector<Vector3>{At(2, 0)}));
    // An empty tile list filters nothing, so all 8 neighbours come back.
    EXPECT_EQ(map->GetPointsAround(1, 1, {}).size(), 8u);
    // Cell (4, 0) is a corner of the map: neighbours beyond the edge are skipped, and of the three
    // left only (3, 1) is water.
    EXPECT_EQ(map->GetPointsAround(4, 0, {worldgen::WorldGenerator::WATER}), (std::vector<Point>{{3, 1}}));
    // Reach: the walled-in corner cell (4, 0) is out of reach over land from (0, 0), and (2, 0) is water.
    map->SetObstacle(3, 0, true);
    map->SetObstacle(4, 1, true);
    const std::vector<Point> reached = Cells(map->GetPointsAround(At(1, 0), Type::Land, 3));
    // Range 3 bounds the columns and rows, not the steps: (4, 2) is listed although it takes at
    // least 5 steps from (1, 0). The start itself is left out.
    EXPECT_EQ(reached, (std::vector<Point>{{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 1}, {2, 2}, {3, 2}, {4, 2}}));
    // Only the four side neighbours, in the order left, right, above, below.
    EXPECT_EQ(Cells(map->GetInteractivePoints(At(1, 1), Type::Land)),
              (std::vector<Point>{{0, 1}, {2, 1}, {1, 0}, {1, 2}}));
}

TEST_F(WorldPathsTest, PointsConnectOnlyAcrossASide)
{
    MakeMap({"ggggg", "ggggg"});
    EXPECT_TRUE(map->IsPointsConnected(At(1, 0), At(2, 0)));
    EXPECT_TRUE(map->IsPointsConnected(At(1, 0), At(1, 1)));
    EXPECT_FALSE(map->IsPointsConnected(At(1, 0), At(2, 1))) << "diagonal";
    EXPECT_FALSE(map->IsPointsConnected(At(1, 0), At(1, 0))) << "itself";
    map->SetObstacle(2, 0, true);
    // The form with two arguments looks only at how the cells lie, so an obstacle on one of them
    // changes nothing.
    EXPECT_TRUE(map->IsPointsConnected(At(1, 0), At(2, 0))) << "whatever stands there";
    map->SetObstacle(2, 0, false);
    struct Case
    {
        Point to;
        // Not an upper bound in these cases, despite the name: the route to beside (4, 0) has 3
        // steps, and 3 connects while 4 and 0 do not. Cell (1, 0) is already beside the start, so
        // 0 connects.
        int32_t maxRange;
        bool connected;
    };
    // From (0, 0): (4, 0) is reached beside it in 3 steps.
    const Case cases[] = {{{4, 0}, 3, true}, {{4, 0}, 4, false}, {{4, 0}, 0, false}, {{1, 0}, 0, true}};
    for (const Case& c : cases)
        EXPECT_EQ(map->IsPointsConnected(At(0, 0), At(c.to), Type::Land, c.maxRange), c.connected) << c.maxRange;
}

TEST_F(WorldPathsTest, SmoothingMovesOnlyTheCornersAQuarterAlongEachLeg)
{
    const Vector3 start(0.0f, 0.0f, 0.0f);
    std::vector<Vector3> result{Vector3(5.0f)};
    const std::vector<Vector3> straight{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    // The result is replaced and not appended to: the entry put in beforehand is gone, and a path
    // without corners comes back unchanged.
    EXPECT_TRUE(WorldMap::GetOptimizedPath(start, straight, result));
    EXPECT_EQ(result, straight);
    const std::vector<Vector3> bend{{1, 0, 0}, {2, 0, 0}, {2, -1, -0.1f}, {2, -2, -0.2f}};
    EXPECT_TRUE(WorldMap::GetOptimizedPath(start, bend, result));
    ASSERT_EQ(result.size(), 4u);
    EXPECT_EQ(result[0], bend[0]);
    // The corner (2, 0, 0) is pulled a quarter of the way towards both its neighbours at once:
    // 0.25 back along x gives 1.75, and 0.25 of the next leg (0, -1, -0.1) gives -0.25 and -0.025.
    EXPECT_FLOAT_EQ(result[1].x, 1.75f);
    EXPECT_FLOAT_EQ(result[1].y, -0.25f);
    EXPECT_FLOAT_EQ(result[1].z, -0.025f);
    EXPECT_EQ(result[2], bend[2]);
    EXPECT_EQ(result[3], bend[3]);
    // An empty path fails and still clears what the last call left in the result.
    EXPECT_FALSE(WorldMap::GetOptimizedPath(start, {}, result));
    EXPECT_TRUE(result.empty());
}

} // namespace
