/*
 * Checks the map's model: layer bits and zones derived from the tiles, cell queries, the filing of
 * buildings, and the order of events when a world is loaded or generated. Many tests load a small
 * map of characters through the fixture, while those on loading and generating put the map
 * component together by hand to choose its renderer, picture or generator. The test components and
 * event handlers write into one shared list, cleared before each test, so that their order can be
 * compared as a whole.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/Engine.h"
#include "platform/Node.h"
#include "tests/support/WorldFixtures.h"
#include "tests/worldmap/WorldMapFixture.h"
#include "worldmap/MapTile.h"
#include "worldmap/WorldMap.h"

using worldmap::WorldMap;
using namespace worldmap_testing;

namespace {

// The list is a function-local static and outlives a single test, which is why SetUp has to clear
// it.
std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

class TestPicture final : public platform::Component, public worldmap::WorldPicture
{
    PLATFORM_COMPONENT(TestPicture)
public:
    void Show(worldgen::WorldGenerator*) override { Calls().push_back("Show"); }
};

class RecordingRenderer final : public TestRenderer
{
    PLATFORM_COMPONENT(RecordingRenderer)
public:
    void Init(WorldMap* worldMap) override
    {
        TestRenderer::Init(worldMap);
        Calls().push_back("renderer Init " + std::to_string(worldMap->width()) + "x" +
                          std::to_string(worldMap->height()));
    }
};

// The kind is a compile-time constant of the class, so each value of K gives a separate type that
// the map can file without asking the object.
template <WorldMap::Kind K> class TestBuilding final : public gamedata::Structure
{
    PLATFORM_COMPONENT(TestBuilding)
public:
    static constexpr WorldMap::Kind kMapRegistry = K;
};

// Carries no kMapRegistry, unlike the buildings above, so adding one must not create a registry.
class UnfiledBuilding final : public gamedata::Structure
{
    PLATFORM_COMPONENT(UnfiledBuilding)
};

class WorldMapModelTest : public WorldMapTest
{
protected:
    void SetUp() override
    {
        WorldMapTest::SetUp();
        Calls().clear();
    }

    // The id is set before the building is returned, because AddMapElement files it under the id
    // it has at that moment.
    template <class T> T* Building(int32_t id)
    {
        auto* building = platform::Node::Create("Building")->AddComponent<T>();
        building->SetId(id);
        return building;
    }

    // The zone of every cell, one digit per cell (9 for zones above 9).
    std::vector<std::string> ZoneRows()
    {
        std::vector<std::string> rows;
        // Rows are the outer loop so that the result reads like the map's own rows, although zones
        // are numbered column by column.
        for (int32_t y = 0; y < map->height(); ++y) {
            std::string row;
            for (int32_t x = 0; x < map->width(); ++x)
                row += static_cast<char>('0' + std::min(map->GetZone(Point{x, y}), 9));
            rows.push_back(row);
        }
        return rows;
    }
};

TEST_F(WorldMapModelTest, LayerBitsFollowTheTileByteAndTheFog)
{
    MakeMap({"g=F#r*PTVHCD.", "g............"}, {".............", "~~..........."});
    // An obstacle tile keeps the ground bit and adds 4, so it reads 5. Fog adds 16 to whatever
    // lies below: fogged ground is 17 and fogged water 18.
    constexpr uint8_t kGround = 1, kWater = 2, kObstacle = 1 | 4, kFog = 16;
    struct Case
    {
        Point cell;
        uint8_t bits;
    };
    const Case cases[] = {
        {{0, 0}, kGround},   {{1, 0}, kGround},   {{2, 0}, kObstacle},      {{3, 0}, kObstacle},
        {{4, 0}, kObstacle}, {{5, 0}, kObstacle}, {{6, 0}, kObstacle},      {{7, 0}, kObstacle},
        {{8, 0}, kObstacle}, {{9, 0}, kObstacle}, {{10, 0}, kObstacle},     {{11, 0}, kObstacle},
        {{12, 0}, kWater},   {{12, 1}, kWater},   {{0, 1}, kGround | kFog}, {{1, 1}, kWater | kFog},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bits(c.cell.x, c.cell.y), c.bits) << c.cell.x << "," << c.cell.y;
    // A fogged ground cell is open to fog-passing land routes only.
    EXPECT_TRUE(map->pathfinder()->CheckLayerMask(0, 1, WorldMap::GROUND_MASK));
    // The mask with fog in its name is the stricter one: it refuses the fogged cell that
    // GROUND_MASK lets through.
    EXPECT_FALSE(map->pathfinder()->CheckLayerMask(0, 1, WorldMap::GROUND_WITH_FOG_MASK));
    EXPECT_TRUE(map->pathfinder()->CheckLayerMask(0, 0, WorldMap::GROUND_WITH_FOG_MASK));
}

TEST_F(WorldMapModelTest, ZonesNumberWaterAndEachSideConnectedPieceOfLandInScanOrder)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> rows;
        std::vector<std::string> zones;
    };
    // Water is 1 and land counts from 2. In the first case column 0 meets the reef, which takes 2.
    // Column 1 then meets (1, 2), and its piece, with (2, 1) and (2, 2), takes 3.
    const Case cases[] = {
        {"a reef and an island, lower column first", {"r..", "..g", ".gg"}, {"211", "113", "133"}},
        {"a reef along a side joins the island", {"rg.", "...", "..."}, {"221", "111", "111"}},
        {"a reef touching only at a corner does not", {"r..", ".g.", "..."}, {"211", "131", "111"}},
        {"buildings, forests and rocks join their land", {"gTF", "..#", "D=g"}, {"222", "112", "222"}},
        {"a lake is water like the sea", {"ggg", "g.g", "ggg"}, {"222", "212", "222"}},
    };
    for (const Case& c : cases) {
        MakeMap(c.rows);
        EXPECT_EQ(ZoneRows(), c.zones) << c.what;
        // The expected answer comes from the two corner digits: 2 against 3 in the first case
        // means different zones, 2 against 2 around the lake means the same one.
        EXPECT_EQ(map->CheckZone(At(0, 0), At(2, 2)), c.zones[0][0] == c.zones[2][2]) << c.what;
    }
}

TEST_F(WorldMapModelTest, HundredsOfIsolatedReefsEachGetAZoneOfTheirOwn)
{
    // 400 reefs two cells apart: more land zones than a byte can number.
    std::vector<std::string> rows(40, std::string(40, '.'));
    for (int32_t y = 0; y < 40; y += 2)
        for (int32_t x = 0; x < 40; x += 2)
            rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = 'r';
    MakeMap(rows);
    std::set<int32_t> zones;
    for (int32_t y = 0; y < 40; y += 2)
        for (int32_t x = 0; x < 40; x += 2)
            zones.insert(map->GetZone(Point{x, y}));
    // Twenty columns of twenty reefs give 400 zones, numbered 2 to 401. Numbers cut to a byte
    // would repeat, and separate reefs would look connected.
    EXPECT_EQ(zones.size(), 400u);
    EXPECT_EQ(*zones.begin(), 2);
    EXPECT_EQ(*zones.rbegin(), 401);
    // Scan order: column by column, row by row within a column.
    EXPECT_EQ(map->GetZone(Point{0, 2}), 3);
    // Column 0 holds twenty reefs, numbered 2 to 21, so the first reef of the next reef column
    // gets 22.
    EXPECT_EQ(map->GetZone(Point{2, 0}), 22);
    EXPECT_EQ(map->GetZone(Point{1, 1}), WorldMap::WATER_ZONE);
}

TEST_F(WorldMapModelTest, LoadingTheWorldAgainKeepsTheZoneGrid)
{
    MakeMap({"g.g", "g.g"});
    ASSERT_EQ(map->GetZone(Point{2, 0}), 3);
    // A number only the kept grid can hold.
    map->zonesMap()[2] = 7;
    // The new map reads the same holder. Numbering the zones again would give 3 at (2, 0), so the
    // 7 survives only if the stored grid is reused. Index 2 is that cell because the grid is laid
    // out row by row.
    LoadAgain();
    EXPECT_EQ(map->GetZone(Point{2, 0}), 7);
    EXPECT_EQ(map->GetZone(Point{0, 0}), 2);
}

TEST_F(WorldMapModelTest, CellAndTileQueriesAnswerForClampedCellsAndFalseOffTheMap)
{
    MakeMap({"ggg.", "ggg.", "ggg=", "...="});
    EXPECT_TRUE(map->CheckTilesAround(Point{1, 1}, worldgen::WorldGenerator::GROUND, 1));
    // A radius of 0 looks at the cell itself, so a corner passes; with radius 1 the cells beyond
    // the edge make the same corner fail.
    EXPECT_TRUE(map->CheckTilesAround(Point{0, 0}, worldgen::WorldGenerator::GROUND, 0));
    EXPECT_FALSE(map->CheckTilesAround(Point{0, 0}, worldgen::WorldGenerator::GROUND, 1)) << "off the map";
    EXPECT_FALSE(map->CheckTilesAround(Point{1, 2}, worldgen::WorldGenerator::GROUND, 1)) << "water below";
    // An empty list of types matches nothing. With several types, as in the next check, one match
    // is enough.
    EXPECT_FALSE(map->CheckTileTypes(At(0, 0), {}));
    EXPECT_TRUE(map->CheckTileTypes(At(3, 3), {worldgen::WorldGenerator::GROUND, worldgen::WorldGenerator::ROAD}));
    // Both points round to column 2, row 4, and depth is ignored. The next pair is only 0.2 apart
    // but rounds to columns 3 and 2.
    EXPECT_TRUE(WorldMap::CheckLocation(Vector3(2.4f, -3.6f, 0.0f), Vector3(1.6f, -4.4f, -0.5f)));
    EXPECT_FALSE(WorldMap::CheckLocation(Vector3(2.6f, -3.6f, 0.0f), Vector3(2.4f, -3.6f, 0.0f)));
    EXPECT_FALSE(map->Contains(4, 0));
    EXPECT_FALSE(map->Contains(0, -1));
    EXPECT_TRUE(map->Contains(3, 3));
    // Cell coordinates are not clamped, so column 4 is simply false. A world point beyond the
    // edge, as below, is moved to the nearest cell first.
    EXPECT_FALSE(map->CheckTileType(4, 2, worldgen::WorldGenerator::ROAD));
    // A point beyond the right edge stands for the last column.
    const Vector3 beyond(9.0f, -2.0f, 0.0f);
    EXPECT_TRUE(map->CheckTileType(beyond, worldgen::WorldGenerator::ROAD));
    EXPECT_EQ(map->GetZone(beyond), map->GetZone(Point{3, 2}));
    EXPECT_EQ(map->GetMapPosition(beyond), Vector3(3.0f, -2.0f, -0.2f));
    EXPECT_TRUE(map->CheckPoint(At(0, 0), WorldMap::Type::Land));
    EXPECT_FALSE(map->CheckPoint(At(3, 0), WorldMap::Type::Land));
    EXPECT_TRUE(map->CheckPoint(At(3, 0), WorldMap::Type::Water));
    EXPECT_TRUE(map->CheckPoint(At(3, 0), WorldMap::Type::Air));
}

TEST_F(WorldMapModelTest, ObstaclesAreSetAndClearedNeverFlipped)
{
    MakeMap({"gg", "g."}, {"~.", ".."});
    map->SetObstacle(0, 0, true);
    map->SetObstacle(0, 0, true);
    // Ground 1, obstacle 8 and fog 16 make 25. A flip on the second call would have cleared the 8
    // and opened the cell to land routes.
    EXPECT_EQ(Bits(0, 0), 1 | 8 | 16) << "a second set leaves the bit set";
    EXPECT_FALSE(map->CheckPoint(At(0, 0), WorldMap::Type::Land));
    // The obstacle closes the cell to land movement, but this mask still accepts it.
    EXPECT_TRUE(map->pathfinder()->CheckLayerMask(0, 0, WorldMap::GROUND_AIR_MASK));
    map->SetObstacle(0, 0, false);
    map->SetObstacle(0, 0, false);
    EXPECT_EQ(Bits(0, 0), 1 | 16) << "a second clear leaves it clear";
    map->SetObstacle(At(1, 1), true);
    EXPECT_EQ(Bits(1, 1), 2 | 8);
    map->SetObstacle(5, 5, true); // off the map: nothing
}

TEST_F(WorldMapModelTest, ElementsAreFiledByTheirClassUnderTheirId)
{
    MakeMap({"gg"});
    // A registry does not exist until its first element is filed, so code that reads one has to
    // check for a value first.
    EXPECT_FALSE(map->castles.has_value());
    auto* castle = Building<TestBuilding<WorldMap::Kind::Castle>>(3);
    auto* town = Building<TestBuilding<WorldMap::Kind::Town>>(0);
    auto* dungeon = Building<TestBuilding<WorldMap::Kind::Dungeon>>(1);
    // The town also has id 0. Ids need to be unique only within a kind, since each kind has its
    // own registry.
    auto* first = Building<TestBuilding<WorldMap::Kind::Capital>>(0);
    auto* second = Building<TestBuilding<WorldMap::Kind::Capital>>(0);
    map->AddMapElement(castle);
    map->AddMapElement(town);
    map->AddMapElement(dungeon);
    map->AddMapElement(first);
    map->AddMapElement(second);
    map->AddMapElement(Building<UnfiledBuilding>(5));
    // The null pointer needs a type because the kind is taken from the class. Adding it must leave
    // the village registry without a value, as checked below.
    map->AddMapElement(static_cast<TestBuilding<WorldMap::Kind::Village>*>(nullptr));
    ASSERT_TRUE(map->castles.has_value());
    EXPECT_EQ(map->castles->size(), 1u);
    EXPECT_EQ(map->castles->at(3).get(), castle);
    EXPECT_EQ(map->towns->at(0).get(), town);
    EXPECT_EQ(map->dungeons->at(1).get(), dungeon);
    EXPECT_EQ(map->capital.get(), second) << "a second capital replaces the first";
    EXPECT_FALSE(map->villages.has_value());
    EXPECT_FALSE(map->taverns.has_value());
    EXPECT_FALSE(map->pointers.has_value());
}

TEST_F(WorldMapModelTest, InitSetsUpTheRendererShowsThePictureThenAnnounces)
{
    resources = platform::Node::Create("ScenarioResources")->AddComponent<gamedata::ScenarioResources>();
    resources->worldMapData = RecordFromRows({"ggg", "ggg"});
    platform::Node* node = platform::Node::Create("Map");
    map = node->AddComponent<WorldMap>();
    auto* recording = node->AddComponent<RecordingRenderer>();
    // The renderer, picture and handlers are attached before Load, since Load itself runs the
    // setup and raises the event.
    map->mapRenderer = recording;
    map->worldView = node->AddComponent<TestPicture>();
    map->demoView = true;
    map->onInitiated.Add([&](grid::Map* initiated) {
        // The pathfinder must already exist when the event is raised, so that listeners can ask
        // for routes straight away.
        Calls().push_back(initiated == map && map->pathfinder() ? "initiated" : "initiated too early");
    });
    map->onWorldRendered.Add([&](WorldMap*) { Calls().push_back("rendered"); });
    map->Load(resources);
    // No "rendered" entry appears here: Load sets up the renderer but does not draw, and
    // RenderWorld is a separate call.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"renderer Init 3x2", "Show", "initiated"}));
    map->RenderWorld();
    EXPECT_EQ(recording->calls.back(), "RenderRect 0 0 3 2");
    EXPECT_EQ(Calls().back(), "rendered");
    EXPECT_NE(map->GetMapTile(At(1, 1)), nullptr);

    Calls().clear();
    map->demoView = false;
    map->Load(resources);
    // The picture is still attached but is skipped with demoView off. The handler from the first
    // load is still subscribed, so it records the second one too.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"renderer Init 3x2", "initiated"}));
}

TEST_F(WorldMapModelTest, GenerateBuildsTheRecordAndInitialisesBeforeTheCallback)
{
    resources = platform::Node::Create("ScenarioResources")->AddComponent<gamedata::ScenarioResources>();
    // A zone grid of an earlier world of the same size must not survive the new one.
    resources->zonesMap.assign(1600, 9);
    map = platform::Node::Create("Map")->AddComponent<WorldMap>();
    map->generator = testing_support::MakeWorldGenerator();
    map->generator->seed = 5;
    map->mapTemplates = {testing_support::MakeSmallMapTemplate()};
    bool initiated = false;
    int completed = 0;
    map->onInitiated.Add([&](grid::Map*) { initiated = true; });
    // The callback refers to locals of this test, so the test has to pump frames until it has run.
    map->Generate(resources, [&] {
        EXPECT_TRUE(initiated);
        ++completed;
    });
    EXPECT_EQ(completed, 0) << "generation runs over frames";
    ASSERT_TRUE(testing_support::PumpUntil([&] { return completed > 0; }));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(map->width(), 40);
    EXPECT_EQ(resources->worldMapData.width, 40);
    // The size was already 1600 before generation, so it says nothing about whether the grid is
    // new; the scan below settles that.
    EXPECT_EQ(resources->zonesMap.size(), 1600u);
    int32_t firstLand = -1;
    // Column by column is the order in which zones are numbered, so the first land met must be
    // zone 2. A leftover grid would show 9.
    for (int32_t x = 0; x < 40; ++x)
        for (int32_t y = 0; y < 40; ++y) {
            const int32_t zone = map->GetZone(Point{x, y});
            ASSERT_NE(zone, WorldMap::EMPTY_ZONE);
            if (firstLand < 0 && zone != WorldMap::WATER_ZONE)
                firstLand = zone;
        }
    EXPECT_EQ(firstLand, 2) << "zones numbered anew";
}

TEST_F(WorldMapModelTest, AMapDestroyedDuringGenerationIsNotCalledBack)
{
    resources = platform::Node::Create("ScenarioResources")->AddComponent<gamedata::ScenarioResources>();
    platform::Node* mapNode = platform::Node::Create("Map");
    map = mapNode->AddComponent<WorldMap>();
    auto* generator = testing_support::MakeWorldGenerator();
    map->generator = generator;
    map->mapTemplates = {testing_support::MakeSmallMapTemplate()};
    bool called = false;
    map->Generate(resources, [&] { called = true; });
    platform::Destroy(mapNode);
    // The generator goes on without the map until it has its block. The three extra frames after
    // that give a late callback time to show up.
    ASSERT_TRUE(testing_support::PumpUntil([&] { return generator->blocks().size() == 1; }));
    platform::Engine::StepFrames(3);
    EXPECT_FALSE(called);
    // The record is untouched as well: the result of the generation is not written for a map that
    // is gone.
    EXPECT_EQ(resources->worldMapData.width, 0);
}

} // namespace
