/*
 * Checks how a map turns scene positions into cells and back, how it announces that it was built,
 * and how it is found again after a scene change. Columns grow with x while rows grow downwards,
 * so y changes sign in both conversions. A map has to be built before it is asked for cells, since
 * the size given there is what positions are clamped to. The plain point type that carries the
 * cells is tested at the end without an engine.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "grid/Map.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestMaps.h"

using grid::Map;
using grid::Pathfinder;
using platform::Vector3;
using Point = Pathfinder::Point;

namespace {

class MapTest : public testing_support::EngineTest
{
protected:
    testing_support::TestWorldMap* MakeMap(int32_t width, int32_t height)
    {
        auto* map = platform::Node::Create("Map")->AddComponent<testing_support::TestWorldMap>();
        map->Build(width, height);
        return map;
    }
};

TEST_F(MapTest, SceneToCellRoundsHalvesToEvenAndClampsToTheGrid)
{
    auto* map = MakeMap(10, 8);
    const struct
    {
        Vector3 local;
        Point cell;
    } cases[] = {
        {{2.5f, -3.5f, 0}, {2, 4}},   // both halves go to the even neighbour
        {{3.5f, -2.5f, 0}, {4, 2}},   //
        {{-4.0f, -2.0f, 0}, {0, 2}},  // left of the grid
        {{3.0f, 5.0f, 0}, {3, 0}},    // above it
        {{40.0f, -90.0f, 7}, {9, 7}}, // beyond the last column and row; z is ignored
    };
    // With y negated, (2.5, -3.5) is column 2.5 and row 3.5, which round to 2 and 4; plain
    // rounding up would give column 3.
    for (const auto& c : cases)
        EXPECT_EQ(map->WorldToMapPoint(c.local), c.cell) << c.local.x << ", " << c.local.y;
}

TEST_F(MapTest, ConversionsFollowTheMapsTransform)
{
    auto* map = MakeMap(10, 10);
    // The flag adds a depth that depends on the row, -0.4 for row 4; without it z stays 0.
    EXPECT_EQ(map->MapToWorldPoint(3, 4, true), Vector3(3, -4, -0.4f));
    EXPECT_EQ(map->MapToWorldPoint(Point(3, 4), false), Vector3(3, -4, 0));

    map->node()->SetPosition(Vector3(100, 50, 0));
    EXPECT_EQ(map->MapToWorldPoint(2, 3, false), Vector3(102, 47, 0));
    // Relative to the map's node this is (2.4, -3.4), hence column 2 and row 3.
    EXPECT_EQ(map->WorldToMapPoint(Vector3(102.4f, 46.6f, 0)), Point(2, 3));
}

TEST_F(MapTest, DirectionHelpers)
{
    using D = Map::Direction;
    EXPECT_EQ(Map::ReverseDirection(D::Up), D::Down);
    EXPECT_EQ(Map::ReverseDirection(D::Left), D::Right);
    EXPECT_EQ(Map::ReverseDirection(D::Right), D::Left);
    EXPECT_EQ(Map::ReverseDirection(D::Down), D::Up);
    // A value outside the enumeration falls back to Up.
    EXPECT_EQ(Map::ReverseDirection(static_cast<D>(7)), D::Up);
    // Zero counts as Right here and as Up in the vertical helper, so a direction without a
    // component on that axis still gets an answer.
    EXPECT_EQ(Map::GetHorizontalDirection({0, -5}), D::Right);
    EXPECT_EQ(Map::GetHorizontalDirection({-0.1f, 5}), D::Left);
    EXPECT_EQ(Map::GetVerticalDirection({3, 0}), D::Up);
    EXPECT_EQ(Map::GetVerticalDirection({3, -1}), D::Down);
}

TEST_F(MapTest, InitRaisesOnInitiatedForEachInit)
{
    auto* map = platform::Node::Create("Map")->AddComponent<testing_support::TestWorldMap>();
    int raised = 0;
    map->onInitiated.Add([&](Map* m) {
        EXPECT_EQ(m->width(), 6); // the size is final when subscribers hear of it
        ++raised;
    });
    map->Build(6, 4);
    map->Build(6, 4);
    EXPECT_EQ(raised, 2);
}

TEST_F(MapTest, FindLooksAgainAfterTheMapsSceneIsGone)
{
    auto* first = MakeMap(4, 4);
    EXPECT_EQ(Map::Find(), first);

    testing_support::TestWorldMap* second = nullptr;
    // The builder runs when the scene is loaded, so second is still null until then.
    platform::SceneManager::Register("Other", [&](platform::Scene&) {
        second = platform::Node::Create("Map")->AddComponent<testing_support::TestWorldMap>();
    });
    platform::SceneManager::Register("Empty", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Other");
    platform::Engine::Step();
    EXPECT_EQ(Map::Find(), second);

    platform::SceneManager::LoadScene("Empty");
    platform::Engine::Step();
    EXPECT_EQ(Map::Find(), nullptr);
}

TEST(PointTest, ArithmeticDistancesAndHash)
{
    EXPECT_FALSE(Point(1, 2) == Point(2, 1));
    EXPECT_EQ(Point(1, 2).GetHashCode(), 3);
    EXPECT_EQ(Point(2, 1).GetHashCode(), 3);
    EXPECT_EQ(Point(INT32_MAX, 1).GetHashCode(), INT32_MIN); // wraps
    // Integer division cuts towards zero: -7 / 2 is -3, not -4.
    EXPECT_EQ(Point(-7, 7) / 2, Point(-3, 3));
    EXPECT_EQ(Point(1, 2) + Point(3, -5), Point(4, -3));
    EXPECT_EQ(Point(1, 2) - Point(3, -5), Point(-2, 7));
    // The sum of both axis distances: 3 columns plus 4 rows.
    EXPECT_EQ(Point::QuadDistance({1, 1}, {-2, 5}), 7);
    EXPECT_FLOAT_EQ(Point::Distance({0, 0}, {3, 4}), 5.0f);
    EXPECT_FLOAT_EQ(Point::SqrDistance({0, 0}, {3, -4}), 25.0f);

    // Both points have the hash code 3, so it is the equality test that keeps them apart in the
    // set.
    std::unordered_set<Point> set{{1, 2}, {2, 1}};
    EXPECT_EQ(set.size(), 2u);
}

} // namespace
