#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "adventure/GangsGenerator.h"
#include "tests/adventure/ScenarioGeneratorFixture.h"

namespace {

using adventure::GangsGenerator;
using adventure_testing::Point;
using worldgen::WorldGenerator;

// Rows of one letter, side by side blocks drawn by the caller.
std::vector<std::string> Filled(int32_t width, int32_t height, char letter)
{
    return std::vector<std::string>(static_cast<size_t>(height), std::string(static_cast<size_t>(width), letter));
}

class GangsGeneratorTest : public adventure_testing::GeneratorTest
{
protected:
    std::vector<Point> Spots(float rate)
    {
        return GangsGenerator(*map, *resources).GenerateGangsSpots(adventure::ScenarioGenerator::GANG_AREA, rate);
    }
    GangsGenerator::GangsArea Area(int32_t left, int32_t top, int32_t size)
    {
        return GangsGenerator(*map, *resources)
            .GetGangsArea(left, top, size, world().GetTilesBlock(left, top, size, {}));
    }
};

TEST(GangsAreaTest, IndexWalkGoesOutFromTheCentreAndVisitsEveryCellOnce)
{
    const GangsGenerator::GangsArea area(0, 0, 8);
    const std::pair<int32_t, Point> firsts[] = {{0, {3, 3}}, {1, {4, 3}}, {2, {4, 4}}, {3, {3, 4}}, {4, {2, 2}}};
    for (const auto& [index, cell] : firsts) {
        const auto tile = area.GetTileByIndex(index);
        EXPECT_EQ(Point(tile.x, tile.y), cell) << "index " << index;
    }
    std::set<std::pair<int32_t, int32_t>> seen;
    for (int32_t index = 0; index < 64; ++index) {
        const auto tile = area.GetTileByIndex(index);
        ASSERT_TRUE(tile.x >= 0 && tile.x < 8 && tile.y >= 0 && tile.y < 8) << "index " << index;
        seen.insert({tile.x, tile.y});
        if (index == 15) {
            EXPECT_EQ(Point(tile.x, tile.y), Point(2, 3)) << "the last cell of ring 2";
        }
    }
    EXPECT_EQ(seen.size(), 64u);
}

TEST_F(GangsGeneratorTest, WholeBlocksMakeTheAreasAndTheRateTheTarget)
{
    // 100 x 60: 12 columns and 7 rows of areas, the right and bottom strips in none; all unrated, all accepted.
    MakeWorld(Filled(100, 60, 'g'), std::nullopt, {});
    const std::vector<Point> spots = Spots(0.5f);
    ASSERT_EQ(spots.size(), 42u);
    std::set<std::pair<int32_t, int32_t>> distinct;
    for (const Point& spot : spots) {
        EXPECT_EQ(spot.x % 8, 3);
        EXPECT_EQ(spot.y % 8, 3);
        EXPECT_LT(spot.x, 96);
        EXPECT_LT(spot.y, 56);
        distinct.insert({spot.x, spot.y});
    }
    EXPECT_EQ(distinct.size(), 42u);
}

TEST_F(GangsGeneratorTest, RatingCountsBuildingsAndTreasuresAndMarksTreasureCells)
{
    // Three areas: two towns and a village on land; a treasure on land; a treasure in an area five eighths wet.
    std::vector<std::string> rows = Filled(24, 8, 'g');
    rows[0][0] = 'T';
    rows[7][7] = 'T';
    rows[7][0] = 'V';
    for (int32_t y = 3; y < 8; ++y)
        for (int32_t x = 16; x < 24; ++x)
            rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '.';
    MakeWorld(rows, std::nullopt, {});
    data().AddNewTreasure(12, 5, 0);
    data().AddNewTreasure(20, 4, 0);

    struct Case
    {
        int32_t left;
        int32_t elements;
        int32_t waters;
        float rating;
    };
    const Case cases[] = {{0, 3, 0, 0.3f}, {8, 0, 0, 0.2f}, {16, 0, 40, 0.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        const GangsGenerator::GangsArea area = Area(c.left, 0, 8);
        EXPECT_EQ(area.elements, c.elements);
        EXPECT_EQ(area.waters, c.waters);
        EXPECT_FLOAT_EQ(area.rating(), c.rating);
    }
    EXPECT_EQ(Area(8, 0, 8).GetTileType(12, 5), WorldGenerator::TREASURE);
    EXPECT_EQ(Area(8, 0, 8).GetTileType(13, 5), WorldGenerator::GROUND);
    EXPECT_EQ(Area(16, 0, 8).ToString(), "[GangsArea: x=16, y=0, size=8]");
}

TEST_F(GangsGeneratorTest, SpotIsOnWaterInAWetAreaElseOnLandAmongLand)
{
    // Left: five rows of sea and a rock in it, so the walk passes the cells next to land and the rock. Right: the
    // centre is forest, so the walk goes on to the first ground cell whose in-area neighbours are ground or road.
    std::vector<std::string> rows = Filled(16, 8, 'g');
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 8; ++x)
            rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '.';
    rows[2][4] = '#';
    rows[3][11] = 'F';
    rows[4][11] = '=';
    rows[1][12] = '=';
    MakeWorld(rows, std::nullopt, {});

    Point spot;
    ASSERT_TRUE(GangsGenerator::GetGangsSpotInArea(Area(0, 0, 8), spot));
    EXPECT_EQ(spot, Point(2, 2)) << "the fifth cell of the walk";
    ASSERT_TRUE(GangsGenerator::GetGangsSpotInArea(Area(8, 0, 8), spot));
    EXPECT_EQ(spot, Point(13, 2)) << "the eighth cell of the walk, beside the road";

    // An area of rock offers nothing.
    MakeWorld(Filled(8, 8, '#'), std::nullopt, {});
    EXPECT_FALSE(GangsGenerator::GetGangsSpotInArea(Area(0, 0, 8), spot));
}

TEST_F(GangsGeneratorTest, RatedAreasComeFirstThenUnratedOnesInRandomOrder)
{
    std::vector<std::string> rows = Filled(32, 8, 'g');
    rows[0][16] = 'T';
    MakeWorld(rows, std::nullopt, {});
    platform::ScriptedRandom random;
    platform::Random::ScopedSource source(random);
    random.PushInt(0, 3, 2);
    random.PushInt(0, 2, 0);
    const std::vector<Point> spots = Spots(0.75f);
    EXPECT_EQ(spots, (std::vector<Point>{{19, 3}, {27, 3}, {3, 3}}));
    EXPECT_EQ(random.Remaining(), 0u) << "a rated area is taken without a draw";
}

TEST_F(GangsGeneratorTest, ASpotCloserThanThreeCellsIsDroppedAndItsAreaUsedUp)
{
    const std::vector<Point> earlier = {{10, 10}};
    struct Case
    {
        Point spot;
        bool accepted;
    };
    const Case cases[] = {{{12, 12}, false}, {{10, 12}, false}, {{13, 10}, true}, {{12, 13}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(GangsGenerator::CheckGangsSpot(c.spot, earlier), c.accepted) << c.spot.x << ", " << c.spot.y;

    // Two areas of rock with a patch of ground each, whose only spots (6, 3) and (8, 3) lie two cells apart: the
    // second area taken gives none. Neighbours beyond an area's edge are not examined.
    std::vector<std::string> rows = Filled(16, 8, '#');
    for (int32_t y = 2; y <= 4; ++y)
        for (int32_t x = 5; x <= 9; ++x)
            rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = 'g';
    MakeWorld(rows, std::nullopt, {});
    platform::ScriptedRandom random;
    platform::Random::ScopedSource source(random);
    random.PushInt(0, 2, 1);
    random.PushInt(0, 1, 0);
    EXPECT_EQ(Spots(1.0f), (std::vector<Point>{{8, 3}}));
    EXPECT_EQ(random.Remaining(), 0u);
}

} // namespace
