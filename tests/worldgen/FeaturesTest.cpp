/*
 * Runs the feature passes of ProjectVarnek (dungeons, signposts, village props, reefs, treasure
 * spots and rocks) one at a time on small maps. A test prepares the tile map and also the lists a
 * pass reads, such as roads, villages or resources, because setting a tile doesn't by itself make
 * these lists. It then checks tiles, spacing and returned positions. Some tests also compare the
 * next random value with a fresh source of the same seed, which fixes how many draws the pass
 * made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/Random.h"
#include "tests/support/WorldFixtures.h"
#include "worldgen/ProjectVarnek.h"

using testing_support::BlockFromRows;
using testing_support::RowsOf;
using worldgen::ProjectVarnek;
using Tile = worldgen::WorldGenerator::Tile;
using Block = worldgen::WorldGenerator::Block;
using G = worldgen::WorldGenerator;

namespace {

// Sets the tiles alone; the caller still has to supply the building, road and resource lists a
// pass needs.
Block Filled(int32_t side, uint8_t type)
{
    Block block(0, 0, side);
    for (int32_t x = 0; x < side; ++x)
        for (int32_t y = 0; y < side; ++y)
            block.SetTile(x, y, type);
    return block;
}

// Counts over the raw map, so it includes cells that a pass changed without listing them.
int32_t Count(const Block& block, uint8_t type)
{
    return static_cast<int32_t>(std::count(block.tilesmap.data().begin(), block.tilesmap.data().end(), type));
}

// The next value of the layout's own source after `draws` draws of a fresh one with the same seed.
float ValueAfter(uint64_t seed, int64_t draws)
{
    platform::Prng random(seed);
    for (int64_t i = 0; i < draws; ++i)
        random.NextDouble();
    // Matching this value means the pass consumed exactly the given number of draws; one more or
    // one fewer would shift the sequence.
    return static_cast<float>(random.NextDouble());
}

// Candidate cells in column order, starting 2 cells in from the edge. For side 64 and step 4 the
// coordinates run 2, 6, up to 58, since 62 is no longer below the limit.
std::vector<Tile> Lattice(int32_t side, int32_t step)
{
    std::vector<Tile> tiles;
    for (int32_t x = 2; x < side - 2; x += step)
        for (int32_t y = 2; y < side - 2; y += step)
            tiles.emplace_back(x, y, G::FOREST);
    return tiles;
}

TEST(FeaturesTest, DungeonsNumberAtMostOneMoreThanTheVillages)
{
    // Pairs of village count and expected dungeon count: none gives 1, two give 3.
    const std::pair<size_t, size_t> cases[] = {{0, 1}, {2, 3}};
    for (const auto& [villages, dungeons] : cases) {
        ProjectVarnek varnek(4);
        Block block = Filled(64, G::FOREST);
        auto pathfinder = varnek.GeneratePathfinder(block, {});
        block.SetTowns({{10, 10, G::TOWN}});
        std::vector<Tile> list;
        for (size_t i = 0; i < villages; ++i)
            list.emplace_back(20 + 10 * static_cast<int32_t>(i), 12, G::VILLAGE);
        block.SetVillages(list);
        // Far more candidates than dungeons, 15 x 15 = 225, so the number placed isn't limited by
        // a lack of resources.
        block.resources = Lattice(64, 4);
        const std::vector<Tile> placed = varnek.GenerateDungeons(block, pathfinder);
        EXPECT_EQ(placed.size(), dungeons);
        for (size_t i = 0; i < placed.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                EXPECT_GE(Tile::SqrDistance(placed[i], placed[j]), 144.0f);
        // The first is the resource farthest from every building.
        EXPECT_EQ(placed[0], Tile(58, 58));
        // A dungeon covers two cells, the listed one and its right-hand neighbour.
        EXPECT_EQ(block.GetType(59, 58), G::DUNGEON);
    }
}

TEST(FeaturesTest, DungeonWithoutBuildingsGetsNoTrack)
{
    ProjectVarnek varnek(4);
    Block block = Filled(30, G::FOREST);
    auto pathfinder = varnek.GeneratePathfinder(block, {});
    // With no buildings to measure from, both resources rank equally; the missing villages also
    // limit the result to one dungeon.
    block.resources = {{20, 20, G::FOREST}, {5, 5, G::FOREST}};
    const std::vector<Tile> placed = varnek.GenerateDungeons(block, pathfinder);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0], Tile(20, 20)); // equal keys keep the list order
    // Only the stamp's own clearing: two discs of radius 2 around its two cells (26 cells), less those two.
    EXPECT_EQ(Count(block, G::GROUND), 26 - 2);
}

TEST(FeaturesTest, TrackEndsAtTheFirstWaterFromTheBuilding)
{
    ProjectVarnek varnek(4);
    Block block = Filled(24, G::FOREST);
    // A full column of water separates the town on the left from the resource on the right.
    for (int32_t y = 0; y < 24; ++y)
        block.SetTile(10, y, G::WATER);
    auto pathfinder = varnek.GeneratePathfinder(block, {});
    // The town needs both the tile and the list entry, and is added after the pathfinder was built
    // from forest and water alone.
    block.SetTile(2, 12, G::TOWN);
    block.SetTowns({{2, 12, G::TOWN}});
    block.resources = {{18, 12, G::FOREST}};
    ASSERT_EQ(varnek.GenerateDungeons(block, pathfinder).size(), 1u);
    const std::string rows = RowsOf(block);
    // The track is cut on the town's side, from the cell beside the town up to the water at x =
    // 10.
    for (int32_t x = 3; x < 10; ++x)
        EXPECT_EQ(block.GetType(x, 12), G::GROUND) << x << "\n" << rows;
    // Forest beyond the water shows that the track didn't resume there. The check ends at x = 14,
    // before the dungeon's own clearing, which starts at x = 16.
    for (int32_t x = 11; x < 15; ++x)
        EXPECT_EQ(block.GetType(x, 12), G::FOREST) << x << "\n" << rows;
}

TEST(FeaturesTest, SignpostsStandAtTheOpenSideOfTJunctions)
{
    // Each map has its junction at (3, 3), and the post belongs on the one side without a road. In
    // the first case roads lie above, right and below, which leaves (2, 3). The last four maps are
    // T-junctions too, but their open cell isn't ground or has water next to it.
    const struct
    {
        std::vector<std::string> rows;
        Tile post; // (-1, -1): none
    } cases[] = {
        {{"ggggggg", "ggggggg", "ggg=ggg", "ggg==gg", "ggg=ggg", "ggggggg", "ggggggg"}, {2, 3}},   // 7
        {{"ggggggg", "ggggggg", "ggg=ggg", "gg===gg", "ggggggg", "ggggggg", "ggggggg"}, {3, 4}},   // 11
        {{"ggggggg", "ggggggg", "ggg=ggg", "gg==ggg", "ggg=ggg", "ggggggg", "ggggggg"}, {4, 3}},   // 13
        {{"ggggggg", "ggggggg", "ggggggg", "gg===gg", "ggg=ggg", "ggggggg", "ggggggg"}, {3, 2}},   // 14
        {{"ggggggg", "ggggggg", "ggg=ggg", "gg===gg", "ggg=ggg", "ggggggg", "ggggggg"}, {-1, -1}}, // crossing
        {{"ggggggg", "ggggggg", "ggg=ggg", "ggg==gg", "ggggggg", "ggggggg", "ggggggg"}, {-1, -1}}, // bend
        {{"ggggggg", "ggggggg", "ggg=ggg", "ggg=ggg", "ggg=ggg", "ggggggg", "ggggggg"}, {-1, -1}}, // straight
        {{"ggggggg", "ggggggg", "ggg=ggg", "ggF==gg", "ggg=ggg", "ggggggg", "ggggggg"}, {-1, -1}}, // forest
        {{"ggggggg", "ggggggg", "ggg=ggg", "gg.==gg", "ggg=ggg", "ggggggg", "ggggggg"}, {-1, -1}}, // water
        {{"ggggggg", "ggggggg", "ggg=ggg", "ggV==gg", "ggg=ggg", "ggggggg", "ggggggg"}, {-1, -1}}, // building
        {{"ggggggg", "ggggggg", "ggg=ggg", "ggg==gg", "g.g=ggg", "ggggggg", "ggggggg"}, {-1, -1}}, // water beside
    };
    for (const auto& c : cases) {
        ProjectVarnek varnek(1);
        Block block = BlockFromRows(0, 0, c.rows);
        // Only the centre is listed as a road, so the arms aren't examined as junctions of their
        // own.
        block.SetRoads({{3, 3, G::ROAD}});
        varnek.GenerateProps(block);
        // A negative x marks the maps that must get no post.
        if (c.post.x < 0) {
            EXPECT_TRUE(block.pointers.empty()) << RowsOf(block);
        } else {
            ASSERT_EQ(block.pointers.size(), 1u) << RowsOf(block);
            EXPECT_EQ(block.pointers[0], c.post);
            EXPECT_EQ(block.GetType(c.post.x, c.post.y), G::POINTER);
        }
    }
}

TEST(FeaturesTest, SignpostsKeepEightCellsApartAndJunctionsAtTheEdgeAreSafe)
{
    ProjectVarnek varnek(1);
    Block block = Filled(20, G::GROUND);
    auto road = [&block](std::initializer_list<std::pair<int32_t, int32_t>> cells) {
        for (const auto& [x, y] : cells)
            block.SetTile(x, y, G::ROAD);
    };
    // The roads are drawn as tiles first and listed below by junction centre alone; the list order
    // decides which of two close posts wins.
    road({{5, 2}, {5, 3}, {5, 4}, {6, 3}});        // open to the left: (4, 3)
    road({{5, 9}, {5, 10}, {5, 11}, {6, 10}});     // open to (4, 10), 7 cells from (4, 3): too near
    road({{4, 19}, {5, 19}, {6, 19}, {5, 18}});    // open below the block's last row
    road({{0, 7}, {0, 8}, {0, 9}, {1, 8}});        // open left of the block's first column
    road({{12, 9}, {12, 10}, {12, 11}, {13, 10}}); // open to (11, 10), far enough from (4, 3)
    block.SetRoads({{5, 3, G::ROAD}, {5, 10, G::ROAD}, {5, 19, G::ROAD}, {0, 8, G::ROAD}, {12, 10, G::ROAD}});
    varnek.GenerateProps(block);
    // (11, 10) is 7 cells from the refused (4, 10) as well, so a refused candidate must not block
    // later ones. From (4, 3) it is 7 cells off on both axes, about 9.9.
    EXPECT_EQ(block.pointers, (std::vector<Tile>{{4, 3}, {11, 10}})) << RowsOf(block);
}

TEST(FeaturesTest, VillagePropGoesOnTheFirstOpenRingCell)
{
    ProjectVarnek varnek(1);
    Block block = Filled(10, G::FOREST);
    block.SetTile(5, 5, G::VILLAGE);
    // The village occupies two cells but is listed once, by its left one.
    block.SetTile(6, 5, G::VILLAGE);
    // The two open cells both lie two columns left of the village. The one with the smaller y
    // comes first and takes the prop, and the other must stay ground.
    block.SetTile(3, 4, G::GROUND);
    block.SetTile(3, 5, G::GROUND);
    block.SetVillages({{5, 5, G::VILLAGE}});
    varnek.GenerateProps(block);
    EXPECT_EQ(block.GetType(3, 4), G::PROPS);
    EXPECT_EQ(Count(block, G::PROPS), 1);
    EXPECT_EQ(block.GetType(3, 5), G::GROUND);
}

TEST(FeaturesTest, ReefsStandInOpenSeaAndApart)
{
    for (uint64_t seed : {1u, 2u, 3u}) {
        ProjectVarnek varnek(seed);
        Block block = Filled(60, G::WATER);
        for (int32_t x = 20; x < 30; ++x)
            for (int32_t y = 25; y < 35; ++y)
                block.SetTile(x, y, G::FOREST);
        // Counted before the pass, because reefs replace water: 3600 cells less the 100 of the
        // island give 3500 draws.
        const int64_t water = Count(block, G::WATER);
        varnek.GenerateReefs(block);
        std::vector<Tile> reefs;
        for (int32_t x = 0; x < 60; ++x)
            for (int32_t y = 0; y < 60; ++y)
                if (block.GetType(x, y) == G::REEF) {
                    // Cells beyond the block's edge aren't returned, so a reef near the border is
                    // judged by the cells inside. Another reef this close would also fail the
                    // check.
                    for (const Tile& t : block.GetTilesAround(x, y, 2))
                        EXPECT_EQ(t.type, G::WATER) << x << ", " << y;
                    reefs.emplace_back(x, y);
                }
        ASSERT_GT(reefs.size(), 5u);
        for (size_t i = 0; i < reefs.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                EXPECT_GE(Tile::SqrDistance(reefs[i], reefs[j]), 36.0f);
        EXPECT_EQ(varnek.randomValue(), ValueAfter(seed, water)); // one draw per water cell
    }
}

TEST(FeaturesTest, SpotCandidateMovedOutsideIsDroppedAfterItsTwoDraws)
{
    ProjectVarnek varnek(8);
    // In a block of one cell, a shift in either direction takes the candidate outside.
    Block block = Filled(1, G::GROUND);
    block.treasures = {{0, 0, G::GROUND}};
    // Dereferencing the pointer gives an lvalue to pass, and the temporary owner lives until the
    // full expression ends.
    EXPECT_TRUE(varnek.GenerateSpots(block, *std::make_unique<grid::GridPathfinder>(1, 1)).empty());
    // The dropped candidate still uses two draws, so later random choices don't depend on whether
    // it was kept.
    EXPECT_EQ(varnek.randomValue(), ValueAfter(8, 2));
}

TEST(FeaturesTest, SpotsLieOnOpenedLandOrInOpenSea)
{
    for (uint64_t seed : {1u, 5u, 9u}) {
        ProjectVarnek varnek(seed);
        Block block = Filled(48, G::WATER);
        for (int32_t x = 8; x < 30; ++x)
            for (int32_t y = 8; y < 30; ++y)
                block.SetTile(x, y, (x + y) % 7 == 0 ? G::GROUND : G::FOREST);
        auto pathfinder = varnek.GeneratePathfinder(block, {});
        // One candidate every 4 cells, 12 x 12 = 144, spread over sea and land.
        for (int32_t x = 0; x < 48; x += 4)
            for (int32_t y = 0; y < 48; y += 4)
                block.treasures.emplace_back(x, y, block.GetType(x, y));
        // The pass changes the map, so this copy is what tells whether a spot started as water or
        // land.
        const Block before = block;
        const std::vector<Tile> spots = varnek.GenerateSpots(block, pathfinder);
        ASSERT_FALSE(spots.empty());
        for (const Tile& s : spots) {
            // The treasure type is carried by the returned tile alone; the map below still reads
            // water or ground at that cell.
            EXPECT_EQ(s.type, G::TREASURE);
            if (before.GetType(s.x, s.y) == G::WATER) {
                EXPECT_EQ(block.GetType(s.x, s.y), G::WATER);
                // A sea spot must have no ground within radius 2 even after the pass has opened
                // land for other spots.
                for (const Tile& t : block.GetTilesAround(s.x, s.y, 2))
                    EXPECT_NE(t.type, G::GROUND);
            } else {
                // Land spots end up as ground even where forest stood before.
                EXPECT_EQ(block.GetType(s.x, s.y), G::GROUND);
                EXPECT_TRUE(ProjectVarnek::CheckSpotLocation(s, block));
            }
        }
    }
}

TEST(FeaturesTest, RocksGrowOnlyInDeepForest)
{
    ProjectVarnek varnek(12);
    Block block = Filled(40, G::FOREST);
    // A road and a strip of ground cross the forest. At i = 20 both write the same cell and the
    // ground, written second, remains.
    for (int32_t i = 0; i < 40; ++i) {
        block.SetTile(i, 20, G::ROAD);
        block.SetTile(20, i, G::GROUND);
    }
    // Taken before rocks replace forest: 1600 cells less the 79 of the cross leave 1521.
    const int64_t forest = Count(block, G::FOREST);
    varnek.GenerateRocks(block);
    int rocks = 0;
    for (int32_t x = 0; x < 40; ++x)
        for (int32_t y = 0; y < 40; ++y)
            if (block.GetType(x, y) == G::ROCK) {
                ++rocks;
                for (const Tile& t : block.GetTilesAround(x, y, 1))
                    EXPECT_TRUE(t.type == G::FOREST || t.type == G::ROCK) << x << ", " << y;
            }
    EXPECT_GT(rocks, 20);
    // The count includes forest beside the road and the strip, so a cell uses its draw even where
    // no rock may stand.
    EXPECT_EQ(varnek.randomValue(), ValueAfter(12, forest)); // one draw per forest cell
}

} // namespace
