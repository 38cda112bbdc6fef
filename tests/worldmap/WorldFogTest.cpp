/*
 * Drives the map's fog, creep, digging and treasure calls on small maps built from rows of
 * characters. Each test loads a map through the fixture, changes it through the map's own methods,
 * and reads the effect back from the record, the pathfinder's bits or the renderer's list of
 * heaps. The dig-roll tests put a scripted source in place of the random one for their scope, so
 * the outcome depends on the pushed numbers and on the finds already listed.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Random.h"
#include "tests/worldmap/WorldMapFixture.h"
#include "worldmap/MapTile.h"
#include "worldmap/WorldMap.h"

using worldmap::WorldMap;
using namespace worldmap_testing;

namespace {

class WorldFogTest : public WorldMapTest
{
protected:
    // A square of land, fogged everywhere.
    void MakeFoggedLand(int32_t side)
    {
        MakeMap(std::vector<std::string>(static_cast<size_t>(side), std::string(static_cast<size_t>(side), 'g')),
                std::vector<std::string>(static_cast<size_t>(side), std::string(static_cast<size_t>(side), '~')));
    }
};

TEST_F(WorldFogTest, FogLiftsFromADiscAndAnnouncesTheChangedCellsOnce)
{
    struct Case
    {
        float range;
        // Cells expected to change. At range 5, 81 cells lie within or on the circle, and the 12
        // at exactly 5, such as one 3 across and 4 down, drop out, which leaves 69.
        size_t cells;
    };
    // Strictly within range: side neighbours are at 1, not below it.
    const Case cases[] = {{0.5f, 1}, {1.0f, 1}, {1.5f, 9}, {2.0f, 9}, {5.0f, 69}};
    for (const Case& c : cases) {
        // A new map for each case brings back the full fog and an event without the handler of the
        // previous case. Side 15 leaves seven cells on each side of (7, 7), so the disc of range 5
        // is not cut by the edge.
        MakeFoggedLand(15);
        int raised = 0;
        std::vector<Point> announced;
        map->onFogUpdated.Add([&](WorldMap* sender, uint8_t value, const std::vector<Point>& cells) {
            EXPECT_EQ(sender, map);
            EXPECT_EQ(value, 0);
            announced = cells;
            ++raised;
        });
        const std::vector<Point> changed = map->SetFog(At(7, 7), c.range, 0);
        EXPECT_EQ(changed.size(), c.cells) << c.range;
        EXPECT_EQ(raised, 1);
        EXPECT_EQ(announced, changed);
        for (const Point& cell : changed) {
            EXPECT_LT(Point::SqrDistance(cell, {7, 7}), c.range * c.range);
            EXPECT_EQ(map->data().GetFog(cell.x, cell.y), 0);
            EXPECT_TRUE(map->pathfinder()->CheckLayerMask(cell.x, cell.y, WorldMap::GROUND_WITH_FOG_MASK));
        }
        // The same disc already holds 0, so no cell changes. The count of events stays at 1, which
        // means an empty change is not announced.
        EXPECT_TRUE(map->SetFog(At(7, 7), c.range, 0).empty()) << "nothing left to lift";
        EXPECT_EQ(raised, 1);
    }
}

TEST_F(WorldFogTest, FogCellsComeInColumnOrderAndStopAtTheMapEdge)
{
    MakeFoggedLand(4);
    // Range 1.5 covers nine cells, of which four are on the map. The expected order runs down
    // column 0 before column 1, so {0, 1} comes before {1, 0}.
    const std::vector<Point> changed = map->SetFog(At(0, 0), 1.5f, 0);
    EXPECT_EQ(changed, (std::vector<Point>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
}

TEST_F(WorldFogTest, FogIsSetAndClearedInThePathfinderNeverFlipped)
{
    MakeFoggedLand(3);
    map->SetFog(At(1, 1), 1.0f, 0);
    // Bit 1 is ground and 16 is fog. Code that flipped the bit would pass here and after the next
    // call, but would drop it when the value goes from 1 to 2, since the cell is fogged both
    // before and after.
    EXPECT_EQ(Bits(1, 1), 1);
    map->SetFog(At(1, 1), 1.0f, 1);
    EXPECT_EQ(Bits(1, 1), 1 | 16);
    // Another fogged value changes the byte, and the cell stays fogged.
    EXPECT_EQ(map->SetFog(At(1, 1), 1.0f, 2).size(), 1u);
    EXPECT_EQ(Bits(1, 1), 1 | 16);
    EXPECT_FALSE(map->CheckFogVisibility(Point{1, 1}));
}

TEST_F(WorldFogTest, OffTheMapFogReadsRevealedButIsNeverVisible)
{
    MakeMap({"gg", "gg"}, {"~.", ".."});
    EXPECT_EQ(map->GetFog(-1, 0), 0);
    // The third argument is what a cell off the map reads as; without it the answer is 0, the same
    // as a revealed cell. Visibility therefore cannot be worked out from GetFog alone: the checks
    // below expect false for the same cell.
    EXPECT_EQ(map->GetFog(-1, 0, 7), 7);
    EXPECT_EQ(map->GetFog(0, 0), 1);
    EXPECT_FALSE(map->CheckFogVisibility(Point{-1, 0}));
    EXPECT_FALSE(map->CheckFogVisibility(Point{0, 0}));
    EXPECT_TRUE(map->CheckFogVisibility(Point{1, 0}));
    EXPECT_TRUE(map->CheckFogVisibility(At(1, 1)));
}

TEST_F(WorldFogTest, CreepIsReadOffTheRecordAndOnlyPositiveValuesCount)
{
    MakeMap({"ggg", "ggg"});
    map->SetCreep(std::vector<Point>{{0, 0}, {1, 0}, {2, 0}}, 5);
    // The single-cell calls overwrite two of the three cells just set to 5, so only (0, 0) keeps
    // that value.
    map->SetCreep(1, 0, -3);
    map->SetCreep(2, 0, worldgen::WorldMapData::DUNGEON_CREEP);
    map->SetCreep(9, 9, 4); // off the map: nothing
    struct Case
    {
        Point cell;
        int32_t creep;
        bool creeped;
    };
    const Case cases[] = {{{0, 0}, 5, true},
                          {{1, 0}, -3, false},
                          {{2, 0}, worldgen::WorldMapData::DUNGEON_CREEP, true},
                          {{0, 1}, 0, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(map->GetCreep(c.cell.x, c.cell.y), c.creep);
        EXPECT_EQ(map->data().GetCreep(c.cell.x, c.cell.y), c.creep);
        EXPECT_EQ(map->CheckCreep(At(c.cell)), c.creeped) << c.creep;
    }
    // Columns -1 and 3 lie just outside a map three cells wide, and both read as no creep.
    EXPECT_EQ(map->GetCreep(-1, 0), 0);
    EXPECT_EQ(map->GetCreep(3, 0), 0);
}

TEST_F(WorldFogTest, EveryDigIsRecordedAndShowsAHeap)
{
    MakeMap({"ggg", "ggg", "ggg"});
    EXPECT_FALSE(map->CheckDiggingPoint(At(1, 1)));
    map->Digging(At(1, 1));
    map->Digging(At(1, 1));
    // World y grows upwards while rows grow downwards, and the point is rounded to the nearest
    // cell, so this one falls in (0, 0).
    map->Digging(Vector3(0.2f, -0.3f, 0.0f));
    EXPECT_TRUE(map->CheckDiggingPoint(At(1, 1)));
    EXPECT_FALSE(map->CheckDiggingPoint(At(1, 0)));
    // The second dig at (1, 1) stays as an entry of its own, and the order is the order of
    // digging.
    const std::vector<worldgen::WorldMapData::Coordinate> dug{{1, 1}, {1, 1}, {0, 0}};
    EXPECT_EQ(map->data().digging, dug);
    EXPECT_EQ(renderer->heaps, (std::vector<Point>{{1, 1}, {1, 1}, {0, 0}}));
}

TEST_F(WorldFogTest, OnlyPlainGroundWithAnInlandTileCanBeDug)
{
    MakeMap({"ggggg", "gggFg", "gg=gg", "ggggg", "....."});
    // The record still says ground at (1, 2), so the case for that cell turns on its missing tile
    // object.
    platform::Destroy(map->GetMapTile(At(1, 2))->node());
    struct Case
    {
        const char* what;
        Point cell;
        bool possible;
    };
    const Case cases[] = {
        {"inland ground", {1, 1}, true},
        {"ground on the coast", {0, 0}, false},
        {"ground above the shore", {2, 3}, false},
        {"a road", {2, 2}, false},
        {"a forest", {3, 1}, false},
        {"ground whose tile was never made", {1, 2}, false},
        {"water", {2, 4}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(map->CheckDiggingPossibility(At(c.cell)), c.possible) << c.what;
}

TEST_F(WorldFogTest, TheDigRollFallsWithTheDistanceToEarlierFinds)
{
    MakeMap({"gggggggggg"});
    platform::ScriptedRandom random;
    platform::Random::ScopedSource scoped(random);
    struct Case
    {
        const char* what;
        Vector3 point;
        float roll;
        bool found;
    };
    const Case cases[] = {
        {"a first dig below the chance", At(0, 0), 0.19f, true},
        {"the same spot has no chance left", At(0, 0), 0.0f, false},
        {"halfway to the minimum distance halves the chance", Vector3(2.5f, 0.0f, 0.0f), 0.099f, true},
        {"just above the full chance", Vector3(7.5f, 0.0f, 0.0f), 0.2001f, false},
        {"far from every find, below the full chance", Vector3(7.5f, 0.0f, 0.0f), 0.199f, true},
    };
    // The order of the cases matters, because each find joins the list that later rolls are
    // measured against. The last two points are 5 units from the find at 2.5, which is far enough
    // for the full chance of 0.2, while 2.5 units from the first find gives 0.1. At distance 0 the
    // chance is 0, and even a roll of 0 fails because it must be below the chance.
    for (const Case& c : cases) {
        random.PushValue(c.roll);
        EXPECT_EQ(map->CheckHiddenTreasurePoint(c.point), c.found) << c.what;
    }
    // Five rolls and three finds: a failed roll adds no point, so it does not lower the chance of
    // later digs nearby.
    EXPECT_EQ(map->hiddenTreasuresPoints.size(), 3u);
    // Each check uses up one roll, including the one on a spot with no chance left.
    EXPECT_EQ(random.Remaining(), 0u);
}

TEST_F(WorldFogTest, DigRollsCloseToAFindScaleTheChanceByDistance)
{
    MakeMap({"gggggggggg"});
    platform::ScriptedRandom random;
    platform::Random::ScopedSource scoped(random);
    map->hiddenTreasuresPoints = {Vector3(0.0f, 0.0f, 0.0f)};
    // 2.5 units away: the chance is 0.1.
    random.PushValue(0.101f);
    EXPECT_FALSE(map->CheckHiddenTreasurePoint(Vector3(1.5f, 2.0f, 0.0f)));
    random.PushValue(0.099f);
    // The point is 2.5 units from the find when z is counted, for a chance of 0.1. Without z the
    // distance would be 1.5 and the chance 0.06, and 0.099 would fail.
    EXPECT_TRUE(map->CheckHiddenTreasurePoint(Vector3(0.0f, 1.5f, 2.0f))) << "depth counts in the distance";
}

TEST_F(WorldFogTest, TreasurePointsAreIndexedByPositionInTheList)
{
    worldgen::WorldMapData record = RecordFromRows({"ggg", "ggg"});
    record.treasures = {{2, 1, worldgen::WorldGenerator::TREASURE}, {0, 1, worldgen::WorldGenerator::TREASURE}};
    // The id differs from the position on purpose: index 0 must still find this treasure, and the
    // id plays no part in the lookup.
    record.treasures[0].id = 7;
    MakeMap(record);
    EXPECT_EQ(map->GetTreasurePointById(0), (Point{2, 1}));
    EXPECT_EQ(map->GetTreasurePointById(1), (Point{0, 1}));
    EXPECT_FALSE(map->GetTreasurePointById(2).has_value());
    EXPECT_FALSE(map->GetTreasurePointById(-1).has_value());
}

} // namespace
