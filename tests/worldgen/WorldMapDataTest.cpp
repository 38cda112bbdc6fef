/*
 * Builds world records from hand-drawn blocks or by setting members directly, then checks what is
 * derived from them and what the text form keeps. Blocks with local cells are merged into a tile
 * map and passed, with the same blocks, to the WorldMapData constructor, which groups buildings
 * into islands, picks a capital, rings dungeons and gathers treasure spots. The road tests set
 * just the size and tiles and hand an island to the walk separately. The last tests edit saved
 * text and load it again, expecting acceptance, repairs or a refusal that leaves the target alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "platform/Log.h"
#include "platform/Random.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/WorldFixtures.h"
#include "worldgen/WorldMapData.h"

using testing_support::BlockFromRows;
using testing_support::TilesFromRows;
using worldgen::Array2D;
using worldgen::WorldMapData;
using Block = worldgen::WorldGenerator::Block;
using Tile = worldgen::WorldGenerator::Tile;
using Element = WorldMapData::MapElement;
using Point = grid::Pathfinder::Point;
using G = worldgen::WorldGenerator;

namespace {

// The world tile map of blocks merged the way the generator merges them.
Array2D<uint8_t> Merge(int32_t size, const std::vector<Block>& blocks)
{
    // Every cell starts as water and later blocks write over earlier ones, but their water cells
    // are skipped. The order of the block list therefore decides what an overlap shows.
    Array2D<uint8_t> tiles(size, size, G::WATER);
    for (const Block& b : blocks)
        for (int32_t i = 0; i < b.size; ++i)
            for (int32_t j = 0; j < b.size; ++j)
                if (b.GetType(i, j) != G::WATER)
                    tiles(b.x + i, b.y + j) = b.GetType(i, j);
    return tiles;
}

// The merged tiles and the block lists have to describe the same world, so both come from the one
// list given here.
WorldMapData Build(int32_t size, const std::vector<Block>& blocks)
{
    return WorldMapData(size, Merge(size, blocks), blocks);
}

// Keeps the order of the elements and drops id and type, so a test can compare positions and their
// sequence in one expression.
std::vector<Point> Cells(const std::vector<Element>& elements)
{
    std::vector<Point> cells;
    for (const Element& e : elements)
        cells.push_back(e.mapPoint());
    return cells;
}

// A block of land (forest) holding one island's buildings at the given cells.
Block Land(int32_t x, int32_t y, int32_t size)
{
    // The outermost ring of cells stays water, which keeps neighbouring blocks apart: with size
    // 30, blocks at x = 0 and x = 30 have land up to 28 and again from 31, with two columns of
    // water between.
    Block block(x, y, size);
    for (int32_t i = 1; i < size - 1; ++i)
        for (int32_t j = 1; j < size - 1; ++j)
            block.SetTile(i, j, G::FOREST);
    return block;
}

// Writes the tile and the list entry together so that they agree. Coordinates are local to the
// block, and the list passed must be one of that same block's lists.
void Place(Block& block, std::vector<Tile>& list, int32_t x, int32_t y, uint8_t type)
{
    block.SetTile(x, y, type);
    list.emplace_back(x, y, type);
}

TEST(WorldMapDataTest, BuildingsJoinTheIslandOfATownThatReachesThemOverLand)
{
    Block block = BlockFromRows(10, 20,
                                {
                                    "............",
                                    ".FFFFF..FFF.",
                                    ".FTFFF..FVF.",
                                    ".FFF#F..FFF.",
                                    ".FCFVF..F=F.",
                                    ".FFFFF..FHF.",
                                    "............",
                                    ".FFF........",
                                    ".FDF........",
                                    ".FFF........",
                                    "............",
                                    "............",
                                });
    // These cells are local and must match the letters drawn above. The block stands at (10, 20),
    // so the town at (2, 2) appears at (12, 22) in the world.
    block.SetTowns({{2, 2, G::TOWN}});
    block.SetVillages({{4, 4, G::VILLAGE}, {9, 2, G::VILLAGE}});
    block.SetCastles({{2, 4, G::CASTLE}});
    block.SetTaverns({{9, 5, G::TAVERN}});
    block.SetDungeons({{2, 8, G::DUNGEON}});
    const WorldMapData data = Build(40, {block});

    // The town's land gathers its village; the town-less land on the right holds one island per building, and so
    // does the dungeon's islet.
    ASSERT_EQ(data.islands.size(), 4u);
    // Islands with a town come first. Those without follow in the order village, tavern, dungeon,
    // and the village and tavern stay apart although land and road connect them.
    EXPECT_EQ(Cells(data.islands[0].towns), (std::vector<Point>{{12, 22}}));
    EXPECT_EQ(Cells(data.islands[0].villages), (std::vector<Point>{{14, 24}}));
    EXPECT_TRUE(data.islands[0].castles.empty()); // its castle became the capital
    ASSERT_TRUE(data.capital);
    EXPECT_EQ(data.capital->mapPoint(), Point(12, 24));
    EXPECT_TRUE(data.islands[0].startLocation);
    EXPECT_EQ(Cells(data.islands[1].villages), (std::vector<Point>{{19, 22}}));
    EXPECT_EQ(Cells(data.islands[2].taverns), (std::vector<Point>{{19, 25}}));
    EXPECT_EQ(Cells(data.islands[3].dungeons), (std::vector<Point>{{12, 28}}));
    EXPECT_EQ(data.islands[0].villages[0].type, G::VILLAGE);
    EXPECT_EQ(data.islands[0].villages[0].id, 0);
    // The query gathers villages across islands: one from the town's island and one standing
    // alone.
    EXPECT_EQ(data.GetVillages().size(), 2u);
    EXPECT_EQ(data.GetTile(12, 22), G::TOWN);
    // A new world starts fogged and without elements on its cells.
    EXPECT_EQ(data.GetFog(0, 0), 1);
    EXPECT_EQ(data.GetElement(5, 5), 0);
}

TEST(WorldMapDataTest, IslandLocationIsTheMeanOfItsTownsRoundedHalfToEven)
{
    // Each axis is averaged by itself: 10 and 20 give 15, 40 and 60 give 50.
    WorldMapData::Island island;
    island.towns = {{10, 40}, {20, 60}};
    EXPECT_EQ(island.mapLocation(), Point(15, 50));
    island.towns = {{10, 40}, {11, 41}};
    EXPECT_EQ(island.mapLocation(), Point(10, 40)); // 10.5 and 40.5 go to the even neighbours
    // The towns are emptied first, so that the castle is the one building left to take the
    // position from.
    island.towns.clear();
    island.castles = {{7, 9}};
    EXPECT_EQ(island.mapLocation(), Point(7, 9)); // a town-less island stands on its one building
}

// Two choices are made in turn. First the island: the second and third tie with three castles
// each, and the earlier wins. Then the castle, by its distance from the mean of that island's
// towns.
TEST(WorldMapDataTest, CapitalIsTheCastleNearestTheTownsOnTheIslandWithMostCastles)
{
    std::vector<Block> blocks;
    const int castles[] = {2, 3, 3};
    for (int b = 0; b < 3; ++b) {
        Block block = Land(30 * b, 0, 30);
        Place(block, block.towns, 5, 5, G::TOWN);
        Place(block, block.towns, 5, 15, G::TOWN);
        // Each further castle stands four cells to the left and one down, so the distances to the
        // towns differ. In the second block the squares are 225, 122 and 53.
        for (int c = 0; c < castles[b]; ++c)
            Place(block, block.castles, 20 - 4 * c, 10 + c, G::CASTLE);
        blocks.push_back(block);
    }
    const WorldMapData data = Build(90, blocks);
    ASSERT_EQ(data.islands.size(), 3u);
    ASSERT_TRUE(data.capital);
    // Towns' mean (35, 10): of the castles (50, 10), (46, 11), (42, 12) the last is nearest.
    EXPECT_EQ(data.capital->mapPoint(), Point(42, 12));
    EXPECT_EQ(data.capital->type, G::CASTLE);
    // One of its three castles has become the capital and left the list.
    EXPECT_EQ(data.islands[1].castles.size(), 2u);
    EXPECT_TRUE(data.islands[1].startLocation);
    EXPECT_FALSE(data.islands[0].startLocation);
    EXPECT_FALSE(data.islands[2].startLocation);
    // The spawn point is the cell with y one greater than the capital's.
    EXPECT_EQ(data.GetCapitalSpawnPoint(), Point(42, 13));
}

// With no castle anywhere, the island with more villages is taken, here the second. From its town
// at (40, 10) the squared distances are 200 to the village at (50, 20) and 8 to the one at (42,
// 12). Three villages less the capital leave two.
TEST(WorldMapDataTest, WithoutCastlesTheCapitalIsAVillage)
{
    Block a = Land(0, 0, 30);
    Place(a, a.towns, 5, 5, G::TOWN);
    Place(a, a.villages, 20, 20, G::VILLAGE);
    Block b = Land(30, 0, 30);
    Place(b, b.towns, 10, 10, G::TOWN);
    Place(b, b.villages, 20, 20, G::VILLAGE);
    Place(b, b.villages, 12, 12, G::VILLAGE);
    const WorldMapData data = Build(60, {a, b});
    ASSERT_TRUE(data.capital);
    EXPECT_EQ(data.capital->mapPoint(), Point(42, 12));
    EXPECT_EQ(data.capital->type, G::VILLAGE);
    EXPECT_EQ(data.GetVillages().size(), 2u);
}

// With no towns there is no mean to measure from, yet the lone castle is still chosen. Its island
// stays in the list and carries the start flag, although its one building has moved out.
TEST(WorldMapDataTest, TownlessIslandCanGiveTheCapital)
{
    Block a = Land(0, 0, 20);
    Place(a, a.castles, 8, 8, G::CASTLE);
    const WorldMapData data = Build(20, {a});
    ASSERT_TRUE(data.capital);
    EXPECT_EQ(data.capital->mapPoint(), Point(8, 8));
    EXPECT_TRUE(data.islands[0].startLocation);
}

// A missing capital is written as an explicit null rather than left out, and that null has to load
// back as no capital.
TEST(WorldMapDataTest, WorldWithoutCastlesOrVillagesHasNoCapitalAndSavesIt)
{
    Block a = Land(0, 0, 20);
    Place(a, a.towns, 8, 8, G::TOWN);
    const WorldMapData data = Build(20, {a});
    EXPECT_FALSE(data.capital);
    const std::string text = data.Save();
    EXPECT_NE(text.find("\"capital\":null"), std::string::npos);
    WorldMapData loaded;
    ASSERT_TRUE(WorldMapData::Load(text, loaded));
    EXPECT_FALSE(loaded.capital);
    EXPECT_EQ(loaded, data);
}

TEST(WorldMapDataTest, DungeonsAreRingedByPermanentCreep)
{
    // Local (10, 10) plus the block's origin (20, 10) gives the world cell (30, 20), from which
    // the bounds of the first ring below are taken: x 29 to 32, y 19 to 21.
    Block a = Land(20, 10, 20);
    Place(a, a.dungeons, 10, 10, G::DUNGEON); // world (30, 20)
    Block edge = Land(0, 0, 6);
    Place(edge, edge.dungeons, 0, 0, G::DUNGEON); // the ring would reach outside the map
    const WorldMapData data = Build(50, {a, edge});
    int creep = 0;
    for (int32_t x = 0; x < 50; ++x)
        for (int32_t y = 0; y < 50; ++y)
            if (data.GetCreep(x, y) == WorldMapData::DUNGEON_CREEP) {
                ++creep;
                const bool ringA = x >= 29 && x <= 32 && y >= 19 && y <= 21;
                const bool ringEdge = x <= 2 && y <= 1;
                EXPECT_TRUE(ringA || ringEdge) << x << ", " << y;
            }
    // The first ring is whole, 4 by 3 cells; the one at the corner keeps columns 0 to 2 and rows 0
    // to 1. Since no creep was found outside these 18 cells, a count of 18 proves that both rings
    // are filled.
    EXPECT_EQ(creep, 12 + 6);
}

// Duplicates are judged by world cell, not by local one. The second block starts at (3, 3), so its
// (2, 2) falls on (5, 5), which the first block already named, while the first block's own (2, 2)
// is another place. The order of first appearance is kept.
TEST(WorldMapDataTest, TreasureSpotsOfDifferentBlocksOnOneCellMakeOneElement)
{
    Block a(0, 0, 10);
    a.SetTile(5, 5, G::GROUND);
    a.treasures = {{5, 5, G::TREASURE}, {2, 2, G::TREASURE}};
    Block b(3, 3, 10);
    b.treasures = {{2, 2, G::TREASURE}, {0, 0, G::TREASURE}};
    const WorldMapData data = Build(20, {a, b});
    ASSERT_EQ(data.treasures.size(), 3u);
    EXPECT_EQ(Cells(data.treasures), (std::vector<Point>{{5, 5}, {2, 2}, {3, 3}}));
    // The type comes from the merged map and not from the entry in the block's list, which says
    // TREASURE in each case.
    EXPECT_EQ(data.treasures[0].type, G::GROUND); // the world tile at the spot
    EXPECT_EQ(data.treasures[1].type, G::WATER);
}

TEST(WorldMapDataTest, CellQueries)
{
    WorldMapData data = Build(10, {Block(0, 0, 10)});
    // SetFog returns whether the cell changed: a new world is fogged, so setting 1 again gives
    // false, the first 0 gives true and a second 0 gives false.
    EXPECT_FALSE(data.SetFog(3, 3, 1));
    EXPECT_TRUE(data.SetFog(3, 3, 0));
    EXPECT_FALSE(data.SetFog(3, 3, 0));
    EXPECT_EQ(data.GetTilesAround(5, 5, 1).size(), 8u);
    // Radius 2 leaves out the centre and the four far corners: 25 - 1 - 4 = 20. At the corner of
    // the map just three neighbours of radius 1 exist.
    EXPECT_EQ(data.GetTilesAround(5, 5, 2).size(), 20u);
    EXPECT_EQ(data.GetTilesAround(0, 0, 1).size(), 3u);
    // The first two arguments are the corner of the square and the third its side. Cells outside
    // the map are dropped, so a side of 3 from (8, 8) leaves 2 by 2 on a map of 10.
    EXPECT_EQ(data.GetTilesBlock(2, 2, 3, {}).size(), 9u);
    EXPECT_EQ(data.GetTilesBlock(8, 8, 3, {}).size(), 4u);
    const auto block = data.GetTilesBlock(8, 8, 3, {});
    EXPECT_EQ(block[1], Tile(9, 8)); // rows outer, columns inner
    // The last argument lists the types to return. An empty list returns the cells unfiltered, as
    // above; asking for roads in a world of water gives nothing.
    EXPECT_TRUE(data.GetTilesBlock(0, 0, 10, {G::ROAD}).empty());
    data.SetCreep(1, 2, 7);
    EXPECT_EQ(data.GetCreep(1, 2), 7);
    // 130 is more than a signed byte can hold, so it must come back without turning negative.
    data.SetElement(1, 2, 130);
    EXPECT_EQ(data.GetElement(1, 2), 130);
}

// A crossroad at (2, 3) with arms left, up and right; the right arm runs past a village to a town, the upper arm
// is a single cell beside a tavern. A second crossroad at (4, 6).
const std::vector<std::string> kRoads = {
    "..........", "..........", "..=H.V....", ".=======T.", "..........",
    "....=.....", "...===....", "....H.....", "..........", "..........",
};

// Sets just what the road queries need: the size and the tiles. The island is kept beside the
// record instead of in its island list, because the walk takes it as an argument. The building
// cells must match the letters in the rows.
struct RoadWorld
{
    RoadWorld()
    {
        data.width = data.height = 10;
        const Array2D<uint8_t> tiles = TilesFromRows(kRoads);
        data.tilesData = tiles.data();
        island.towns = {{8, 3, G::TOWN}};
        island.villages = {{5, 2, G::VILLAGE}};
        island.taverns = {{3, 2, G::TAVERN}, {4, 7, G::TAVERN}};
    }
    WorldMapData data;
    WorldMapData::Island island;
};

TEST(WorldMapDataTest, RoadRouteReturnsTheLastBuildingMetAlongIt)
{
    RoadWorld w;
    WorldMapData::Crossroad crossroad;
    // The cell asked about is not the crossroad itself: the search looks at its neighbours and
    // returns the one above it, (2, 3). This check stops the test on failure, since the arms found
    // are used below.
    ASSERT_TRUE(w.data.FindCrossroad(2, 4, crossroad)); // a signpost below the crossroad
    EXPECT_EQ(crossroad.origin, Tile(2, 3));
    EXPECT_EQ(crossroad.routes(), 3);
    // The second argument sets the direction of the walk. Along y = 3 it passes the tavern above
    // (3, 3) and the village above (5, 3) before reaching the town at (8, 3), and each later find
    // replaces the earlier one.
    const Element* found = w.data.FindRoadRouteElement(crossroad.origin, crossroad.right, w.island);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->mapPoint(), Point(8, 3)); // past the village to the town
    // The left arm ends at once; the upper arm is a single cell whose neighbours are not examined.
    EXPECT_EQ(w.data.FindRoadRouteElement(crossroad.origin, crossroad.left, w.island), nullptr);
    EXPECT_EQ(w.data.FindRoadRouteElement(crossroad.origin, crossroad.top, w.island), nullptr);
}

// An arm has to be road. The cell (7, 3) has road on its left but a town on its right, so it falls
// short of three.
TEST(WorldMapDataTest, CrossroadNeedsThreeArms)
{
    RoadWorld w;
    WorldMapData::Crossroad crossroad;
    EXPECT_FALSE(w.data.FindCrossroad(7, 4, crossroad)); // next to a straight road only
    EXPECT_FALSE(w.data.FindCrossroad(4, 4, crossroad)); // (4, 5) and (4, 3) have two arms at most
    ASSERT_TRUE(w.data.FindCrossroad(4, 5, crossroad));
    EXPECT_EQ(crossroad.origin, Tile(4, 6));
    EXPECT_EQ(crossroad.routes(), 3);
    // The tavern below (4, 6) is recorded as that side's cell but does not count as a route, which
    // is why the number stays three.
    EXPECT_EQ(crossroad.down.type, G::TAVERN);
    EXPECT_EQ(w.data.FindRoadRouteElement(crossroad.origin, crossroad.left, w.island), nullptr);
    // Cells beyond the map read as water.
    EXPECT_EQ(w.data.GetCrossroad(0, 0).left.type, G::WATER);
}

// The roads from (1, 4) close on themselves through (1, 1) and (4, 1), so a walk that did not
// notice its own track could go round without end. The town borders both (4, 3) on the ring and
// (5, 4) on the bottom road, so it lies beside the way in either direction.
TEST(WorldMapDataTest, RoadRingEndsTheWalk)
{
    WorldMapData data;
    data.width = data.height = 6;
    data.tilesData = TilesFromRows({
                                       "......",
                                       ".====.",
                                       ".=..=.",
                                       ".=..=T",
                                       "======",
                                       "......",
                                   })
                         .data();
    WorldMapData::Island island;
    island.towns = {{5, 3, G::TOWN}};
    const Element* found = data.FindRoadRouteElement({0, 4, G::ROAD}, {1, 4, G::ROAD}, island);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->mapPoint(), Point(5, 3));
}

// The whole text is compared, so member order, spacing and the presence of empty lists all count.
// Renaming or moving a member changes the expected string.
TEST(WorldMapDataTest, SavedTextListsTheMembersInOrder)
{
    WorldMapData data;
    data.width = 2;
    data.height = 2;
    WorldMapData::Island island;
    island.towns = {{1, 0, G::TOWN}};
    island.pointers = {{0, 1, G::POINTER}};
    island.startLocation = true;
    // It differs from what a loaded island holds, yet the two records compare equal below, so
    // equality does not look at the location.
    island.location = {5, 5}; // not saved
    data.islands = {island};
    data.treasures = {{0, 0, G::WATER}};
    data.digging = {{1, 1}};
    data.capital = Element(1, 1, G::CASTLE);
    // An id other than zero shows that ids are written and read back rather than reset.
    data.capital->id = 7;
    // The per-cell arrays run row by row: index x + y * 2. So 11 at index 1 is the town at (1, 0),
    // 6 at index 2 the pointer at (0, 1) and 14 at index 3 the castle at (1, 1).
    data.tilesData = {0, 11, 6, 14};
    // 129 lies above the range of a signed byte and has to be written as a number, neither
    // negative nor as a character.
    data.elementsData = {0, 0, 129, 0};
    data.fogsMap = {1, 0, 1, 1};
    // 2147483647 is the largest 32-bit signed integer and must pass through the text without loss.
    data.creepsMap = {0, 2147483647, 3, 0};
    data.generation = 12;
    const std::string expected =
        R"({"width":2,"height":2,"islands":[{"towns":[{"id":0,"x":1,"y":0,"type":11}],"villages":[],"castles":[],)"
        R"("taverns":[],"dungeons":[],"pointers":[{"id":0,"x":0,"y":1,"type":6}],"startLocation":true}],)"
        R"("treasures":[{"id":0,"x":0,"y":0,"type":0}],"digging":[{"x":1,"y":1}],)"
        R"("capital":{"id":7,"x":1,"y":1,"type":14},"tilesData":[0,11,6,14],"elementsData":[0,0,129,0],)"
        R"("fogsMap":[1,0,1,1],"creepsMap":[0,2147483647,3,0],"generation":12})";
    EXPECT_EQ(data.Save(), expected);
    WorldMapData loaded;
    ASSERT_TRUE(WorldMapData::Load(expected, loaded));
    EXPECT_EQ(loaded, data);
    EXPECT_EQ(loaded.islands[0].location, Point(0, 0));
}

TEST(WorldMapDataTest, BrokenRecordsAreRefusedNamingTheField)
{
    // The starting point has to load by itself, or the refusals below would prove nothing. It
    // leaves out the generation member, whose absence does not refuse a record.
    const std::string good = R"({"width":2,"height":2,"islands":[],"treasures":[],"digging":[],"capital":null,)"
                             R"("tilesData":[0,0,0,0],"elementsData":[0,0,0,0],"fogsMap":[1,1,1,1],)"
                             R"("creepsMap":[0,0,0,0]})";
    WorldMapData loaded;
    ASSERT_TRUE(WorldMapData::Load(good, loaded));
    // Each pair holds a piece of the good text and what replaces it. The first piece must occur in
    // that text exactly as written, or the replacement has no place to go.
    const std::pair<std::string, std::string> breaks[] = {
        {R"("tilesData":[0,0,0,0])", R"("tilesData":[0,0,0])"},
        {R"("creepsMap":[0,0,0,0])", R"("creepsMap":[0,0,0,0,0])"},
        {R"("digging":[])", R"("digging":[{"x":2,"y":0}])"},
        {R"("capital":null)", R"("capital":{"id":0,"x":0,"y":-1,"type":14})"},
        {R"("islands":[])", R"("islands":[{"castles":[{"id":0,"x":9,"y":0,"type":14}]}])"},
        {R"("fogsMap":[1,1,1,1])", R"("fogsMap":[1,1,1,256])"},
        {R"("width":2,"height":2)", R"("width":2,"height":1)"},
        {R"("tilesData":[0,0,0,0])", R"("tilesData":[0,0,0,99])"},
        {R"("tilesData":[0,0,0,0])", R"("tilesData":[255,0,0,0])"},
        {R"("islands":[])",
         [] {
             // Gives 65 empty islands, one from the opening text and 64 from the loop. The list as
             // a whole is refused, so the expected field carries no index.
             std::string many = R"("islands":[{})";
             for (int i = 0; i < 64; ++i)
                 many += ",{}";
             return many + "]";
         }()},
    };
    // Runs in step with the pairs above: entry i names the field that pair i breaks, so both
    // arrays must be changed together. A wrong height is reported under width, because the size is
    // judged as one.
    const char* fields[] = {"tilesData",  "creepsMap", "digging[0]", "capital",   "islands[0].castles[0]",
                            "fogsMap[3]", "width",     "tilesData",  "tilesData", "islands"};
    for (size_t i = 0; i < std::size(breaks); ++i) {
        std::string text = good;
        text.replace(text.find(breaks[i].first), breaks[i].first.size(), breaks[i].second);
        WorldMapData target;
        // Differs from the width of 2 in the text, so a load that wrote into the target before
        // failing would show.
        target.width = 5;
        const platform::LoadResult result = WorldMapData::Load(text, target, "scenario.2.map.data");
        ASSERT_FALSE(result) << text;
        ASSERT_EQ(result.errors().size(), 1u);
        EXPECT_EQ(result.errors()[0].source, "scenario.2.map.data");
        EXPECT_EQ(result.errors()[0].field, fields[i]) << result.ToString();
        EXPECT_EQ(target.width, 5); // a refused record leaves the target alone
    }
}

// Each layer holds only values of its kind: a fog cell is fogged or revealed, a creep cell carries no negative id, and
// a cell is one treasure spot and dug once. What strays is mended with one repair a layer, naming it.
TEST(WorldMapDataTest, LayerValuesOutsideTheirKindsAreMended)
{
    // Seventy copies of one spot. They shrink to a single one, and the repair list still has one
    // entry for the layer, not one for each copy.
    std::string spots;
    for (int i = 0; i < 70; ++i)
        spots += std::string(i ? "," : "") + R"({"id":0,"x":1,"y":1,"type":1})";
    const std::string text = R"({"width":2,"height":2,"islands":[],"treasures":[)" + spots +
                             "],"
                             R"("digging":[{"x":0,"y":1},{"x":1,"y":0},{"x":0,"y":1}],"capital":null,)"
                             R"("tilesData":[1,1,1,1],"elementsData":[0,0,0,0],"fogsMap":[1,7,0,255],)"
                             R"("creepsMap":[0,-5,-2147483648,3]})";
    WorldMapData loaded;
    const platform::LoadResult result = WorldMapData::Load(text, loaded, "scenario.4.map.data");
    ASSERT_TRUE(result) << result.ToString();
    // Fog values above 1 become 1, so 7 and 255 count as fogged, while the revealed cell keeps its
    // 0.
    EXPECT_EQ(loaded.fogsMap, (std::vector<uint8_t>{1, 1, 0, 1}));
    // Both negative values become 0, the lowest 32-bit integer included; the id 3 is left as it
    // was.
    EXPECT_EQ(loaded.creepsMap, (std::vector<int32_t>{0, 0, 0, 3}));
    EXPECT_EQ(loaded.treasures.size(), 1u);
    // The third entry repeats the first and is dropped; the two that remain keep their order.
    ASSERT_EQ(loaded.digging.size(), 2u);
    EXPECT_EQ(loaded.digging[1].x, 1);
    std::vector<std::string> fields;
    for (const platform::LoadError& repair : result.repairs()) {
        EXPECT_EQ(repair.source, "scenario.4.map.data");
        fields.push_back(repair.field);
    }
    // Repairs come in a fixed order of layers, not in the order of the text, where the treasures
    // stand first.
    EXPECT_EQ(fields, (std::vector<std::string>{"creepsMap", "fogsMap", "treasures", "digging"}));
    WorldMapData again;
    // Saving the mended record and loading it again must need no further repairs.
    const platform::LoadResult reread = WorldMapData::Load(loaded.Save(), again);
    EXPECT_TRUE(reread.repairs().empty()) << "mended for good";

    // Treasure spots on cells of their own, more than a world of this size holds.
    WorldMapData wide;
    wide.width = wide.height = 16;
    wide.tilesData.assign(256, G::GROUND);
    wide.elementsData.assign(256, 0);
    wide.fogsMap.assign(256, 1);
    wide.creepsMap.assign(256, 0);
    // Fills rows 0 to 5 and four cells of row 6, so no two spots share a cell. Any loss is then
    // due to the limit on their number, which leaves 64 of the 100 here.
    for (int32_t i = 0; i < 100; ++i)
        wide.treasures.push_back(Element(i % 16, i / 16, G::GROUND));
    WorldMapData trimmed;
    const platform::LoadResult capped = WorldMapData::Load(wide.Save(), trimmed, "scenario.4.map.data");
    ASSERT_TRUE(capped) << capped.ToString();
    EXPECT_EQ(trimmed.treasures.size(), 64u);
    ASSERT_EQ(capped.repairs().size(), 1u);
    EXPECT_EQ(capped.repairs()[0].field, "treasures");
}

// Every number of the world record driven to what a hand-edited text can hold. The size must be the square the
// per-cell arrays fill, within the largest side; every cell named must lie inside the map; a building's type byte
// is its list's, and the capital's a castle's or a village's; a creep cell carries no tumour id past the bound. What
// breaks one of these refuses the record naming the field, or is mended with a repair naming it; a number that is no
// integer of the member's type refuses the record; an absent member is told.
TEST(WorldMapDataTest, EveryNumberIsKeptMendedOrRefusedWithAMessage)
{
    // The outcome a test value should have: accepted as written, accepted with one repair, or the
    // whole record refused.
    enum class Verdict
    {
        Keep,
        Mend,
        Refuse
    };
    // One number of the record under test. The path locates it in the text and also names it when
    // the value does not fit its type; mendedTo is what a repair writes in its place. The element
    // flag marks a number inside a per-cell array, which has no name of its own and so cannot be
    // absent.
    struct Field
    {
        const char* path;
        // What a value the member's type can hold gives; the field a refusal or a repair names.
        std::function<Verdict(int64_t)> verdict;
        const char* named;
        int64_t mendedTo = 0;
        bool element = false;
    };
    // A 4 x 4 world with one building of every kind on one island, the capital, a treasure spot and a dug cell.
    auto world = [] {
        // Each building has a cell of its own, and all values are valid, so an edit to one number
        // is the sole cause of whatever Load reports.
        WorldMapData d;
        d.width = d.height = 4;
        d.tilesData.assign(16, G::GROUND);
        d.elementsData.assign(16, 0);
        d.fogsMap.assign(16, 1);
        d.creepsMap.assign(16, 0);
        WorldMapData::Island island;
        island.towns = {{1, 0, G::TOWN}};
        island.villages = {{2, 0, G::VILLAGE}};
        island.castles = {{3, 0, G::CASTLE}};
        island.taverns = {{0, 1, G::TAVERN}};
        island.dungeons = {{1, 1, G::DUNGEON}};
        island.pointers = {{2, 1, G::POINTER}};
        island.startLocation = true;
        d.islands = {island};
        d.treasures = {{0, 3, G::GROUND}};
        d.digging = {{3, 3}};
        d.capital = Element(2, 2, G::CASTLE);
        // Index 2 + 2 * 4 = 10 is the cell (2, 2), so the tile under the capital agrees with the
        // capital's type.
        d.tilesData[2 + 2 * 4] = G::CASTLE;
        return d;
    };
    // The side is 4, so 0 to 3 lie on the map; of the values tried below, just 0 does.
    auto inside = [](int64_t v) { return v >= 0 && v < 4 ? Verdict::Keep : Verdict::Refuse; };
    // Builds a rule for a type byte. A number outside 0 to 255 cannot be stored and is refused;
    // one that fits but differs from the wanted type is mended. The inner function copies the
    // wanted value, as it outlives this call.
    auto byte = [](int64_t wanted) {
        return [wanted](int64_t v) {
            return v < 0 || v > 255 ? Verdict::Refuse : v == wanted ? Verdict::Keep : Verdict::Mend;
        };
    };
    // For ids, which may hold whatever fits in 32 bits, negative numbers included.
    auto any = [](int64_t v) { return v < INT32_MIN || v > INT32_MAX ? Verdict::Refuse : Verdict::Keep; };
    const Field fields[] = {
        {"width", [](int64_t v) { return v == 4 ? Verdict::Keep : Verdict::Refuse; }, "width"},
        {"height", [](int64_t v) { return v == 4 ? Verdict::Keep : Verdict::Refuse; }, "width"},
        {"islands[0].towns[0].x", inside, "islands[0].towns[0]"},
        {"islands[0].castles[0].y", inside, "islands[0].castles[0]"},
        {"islands[0].dungeons[0].id", any, ""},
        {"islands[0].taverns[0].type", byte(G::TAVERN), "islands[0].taverns[0].type", G::TAVERN},
        {"capital.x", inside, "capital"},
        {"capital.type", byte(G::CASTLE), "capital.type", G::CASTLE},
        {"treasures[0].y", inside, "treasures[0]"},
        {"digging[0].x", inside, "digging[0]"},
        {"creepsMap[5]",
         [](int64_t v) {
             // The order of the conditions matters: values that do not fit in 32 bits are refused
             // before the bound is looked at, and the dungeon mark is excepted from that bound,
             // being no tumour id.
             return v < INT32_MIN || v > INT32_MAX                                       ? Verdict::Refuse
                    : v > WorldMapData::MAX_TUMOR_ID && v != WorldMapData::DUNGEON_CREEP ? Verdict::Mend
                    : v < 0                                                              ? Verdict::Mend
                                                                                         : Verdict::Keep;
         },
         "creepsMap", 0, true},
        {"fogsMap[5]",
         [](int64_t v) { return v < 0 || v > 255 ? Verdict::Refuse
                                : v > 1          ? Verdict::Mend
                                                 : Verdict::Keep; },
         "fogsMap", 1, true},
        // Water is a tile; no other value of the extremes is.
        {"tilesData[5]", [](int64_t v) { return v == 0 ? Verdict::Keep : Verdict::Refuse; }, "tilesData", 0, true},
    };
    // Where each field's member stands in the saved text of the world above, found by its neighbours.
    const std::string text = world().Save();
    // Returns where the value begins and the position just after it. A member name such as x
    // occurs many times, so the search starts from an anchor that stands before the wanted object.
    auto locate = [&](const std::string& path) -> std::pair<size_t, size_t> {
        std::string anchor;
        // A path without a dot gives npos, and npos + 1 wraps to 0, so the whole path is taken as
        // the name.
        std::string name = path.substr(path.find_last_of('.') + 1);
        if (path == "width" || path == "height")
            anchor = "";
        else if (path.rfind("islands[0].", 0) == 0) {
            // The prefix is 11 characters long, so the list name runs from there to the next
            // bracket: islands[0].towns[0].x gives towns.
            const std::string list = path.substr(11, path.find('[', 11) - 11);
            anchor = "\"" + list + "\":[";
        } else if (path.rfind("capital", 0) == 0)
            anchor = "\"capital\":";
        else if (path.rfind("treasures", 0) == 0)
            anchor = "\"treasures\":[";
        else if (path.rfind("digging", 0) == 0)
            anchor = "\"digging\":[";
        if (path.find("Map[") != std::string::npos || path.find("Data[") != std::string::npos) {
            // The sixth number of the per-cell array.
            size_t at = text.find("\"" + path.substr(0, path.find('[')) + "\":[") + path.find('[') + 4;
            // The position so far is that of the first number: the name's length plus 4 for two
            // quotes, a colon and a bracket. Skipping five commas leads to index 5, the one in the
            // paths.
            for (int i = 0; i < 5; ++i)
                at = text.find(',', at) + 1;
            return {at, text.find_first_of(",]", at)};
        }
        const size_t from = anchor.empty() ? 0 : text.find(anchor);
        // The added 3 covers the two quotes and the colon around the name, so the position is that
        // of the value's first character.
        const size_t at = text.find("\"" + name + "\":", from) + name.size() + 3;
        return {at, text.find_first_of(",}", at)};
    };
    // The limits of 32 bits and one past the upper one, a large number that still fits, and values
    // that are no integers. The null pointer at the end stands for leaving the member out
    // altogether, unlike the text null before it.
    const char* extremes[] = {"0",   "-1",   "2147483647", "-2147483648", "2147483648", "1000000001",
                              "NaN", "1e30", "-1e30",      "\"7\"",       "null",       nullptr};
    for (const Field& f : fields) {
        const auto [at, end] = locate(f.path);
        ASSERT_LT(at, text.size()) << f.path;
        for (const char* extreme : extremes) {
            // Taking a number out of an array would shorten the array instead of making a member
            // absent.
            if (!extreme && f.element)
                continue;
            SCOPED_TRACE(std::string(f.path) + " = " + (extreme ? extreme : "(absent)"));
            std::string edited = text;
            if (extreme) {
                edited.replace(at, end - at, extreme);
            } else {
                // Position at - 2 is the quote that closes the member's name; the outer search
                // finds the one that opens it.
                const size_t name = edited.rfind('"', edited.rfind('"', at - 2) - 1);
                // One comma has to go with the member to keep the text well formed: the one after
                // it, or for the last member of an object the one before it. Both cuts have the
                // same length.
                if (edited[end] == ',')
                    edited.erase(name, end - name + 1);
                else
                    edited.erase(name - 1, end - name + 1);
            }
            WorldMapData loaded;
            const platform::LoadResult result = WorldMapData::Load(edited, loaded, "scenario.0.map.data");
            if (!extreme) {
                // Every member left out keeps its default and is told, unless that default breaks the record.
                if (result) {
                    // Repairs for absent members name the path without indices, so
                    // islands[0].towns[0].x is looked for as islands.towns.x.
                    std::string indexFree = f.path;
                    for (size_t open; (open = indexFree.find('[')) != std::string::npos;)
                        indexFree.erase(open, indexFree.find(']', open) - open + 1);
                    EXPECT_TRUE(result.RepairMentions(indexFree + ": absent")) << result.repairs().size();
                } else {
                    // Just the source is checked, because the field named depends on which rule
                    // the default breaks.
                    EXPECT_EQ(result.errors()[0].source, "scenario.0.map.data");
                }
                continue;
            }
            const std::string e = extreme;
            // Catches every value containing something other than digits and a minus sign. NaN is
            // not JSON at all, so the text fails before a field is reached and the error names
            // none; the others are read and refused at their own path.
            if (e.find_first_not_of("-0123456789") != std::string::npos) {
                ASSERT_FALSE(result) << "no integer";
                EXPECT_EQ(result.errors()[0].field, e == "NaN" ? "" : f.path);
                continue;
            }
            // The values left are plain integers that fit in 64 bits, so the conversion cannot
            // overflow.
            const int64_t v = std::stoll(e);
            switch (f.verdict(v)) {
            case Verdict::Keep:
                ASSERT_TRUE(result) << result.ToString();
                EXPECT_TRUE(result.repairs().empty()) << result.repairs()[0].ToString();
                // Saving a copy must give back the edited text character for character, which also
                // shows that copying loses nothing.
                EXPECT_EQ(WorldMapData(loaded).Save(), edited) << "kept as written";
                break;
            case Verdict::Mend:
                ASSERT_TRUE(result) << result.ToString();
                ASSERT_EQ(result.repairs().size(), 1u);
                EXPECT_EQ(result.repairs()[0].field, f.named);
                // The expected text is the edited one with the tried value swapped for the mended
                // number: a creep cell written as -1 is saved as 0, with everything around it
                // untouched.
                EXPECT_EQ(loaded.Save(), std::string(edited).replace(at, e.size(), std::to_string(f.mendedTo)));
                break;
            case Verdict::Refuse:
                ASSERT_FALSE(result);
                // Two kinds of refusal name different fields. A number that does not fit its
                // member is reported at the member: 2147483648 for digging[0].x names
                // digging[0].x. One that fits but lies off the map is reported at the object:
                // 2147483647 there names digging[0].
                if (e == "2147483648" || v < INT32_MIN || (f.element && (v < 0 || v > 255)) ||
                    std::string(f.path).find("type") != std::string::npos)
                    EXPECT_EQ(result.errors()[0].field.rfind(f.path, 0), 0u) << result.ToString();
                else
                    EXPECT_EQ(result.errors()[0].field, f.named) << result.ToString();
                break;
            }
        }
    }
}

} // namespace
