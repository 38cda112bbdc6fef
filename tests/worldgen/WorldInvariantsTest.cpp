// Whole worlds from the authored templates, through the real driver and worker, checked against the rules every
// generated world keeps, over several seeds of each template.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "grid/GridPathfinder.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/WorldFixtures.h"
#include "worldgen/MapTemplate.h"
#include "worldgen/WorldGenerator.h"
#include "worldgen/WorldMapData.h"

using worldgen::WorldGenerator;
using worldgen::WorldMapData;
using G = worldgen::WorldGenerator;
using Tile = G::Tile;
using Element = WorldMapData::MapElement;

namespace {

// One parameter of the suite: the name of an authored template and the seed its world is made
// from.
struct Case
{
    const char* name;
    uint64_t seed;
};

class WorldInvariantsTest : public testing_support::EngineTest, public ::testing::WithParamInterface<Case>
{
protected:
    // Seeds the shared stream and the generator with the same number, then steps the engine until
    // the completion callback has run, so the caller receives a finished world.
    WorldGenerator* Generate()
    {
        platform::Random::Seed(GetParam().seed);
        auto* t = platform::Node::Create("Template")->AddComponent<worldgen::MapTemplate>();
        EXPECT_TRUE(t->Load(GetParam().name));
        WorldGenerator* generator = testing_support::MakeWorldGenerator();
        generator->seed = GetParam().seed;
        bool done = false;
        generator->Generate(*t, [&](WorldGenerator*) { done = true; });
        EXPECT_TRUE(testing_support::PumpUntil([&] { return done; }));
        return generator;
    }
};

TEST_P(WorldInvariantsTest, GeneratedWorldKeepsItsRules)
{
    const WorldGenerator* generator = Generate();
    // Without blocks the loops below would have nothing to check and would pass.
    ASSERT_FALSE(generator->blocks().empty());
    const WorldMapData data(*generator);
    const int32_t size = data.width;

    for (const G::Block& block : generator->blocks()) {
        SCOPED_TRACE("block at " + std::to_string(block.x) + ", " + std::to_string(block.y));
        // Squared distances save the root: 256 means towns of one block stand at least 16 cells
        // apart. With j below i each pair is compared once and no town with itself.
        for (size_t i = 0; i < block.towns.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                EXPECT_GE(Tile::SqrDistance(block.towns[i], block.towns[j]), 256.0f);
        std::vector<Tile> reefs;
        for (int32_t x = 0; x < block.size; ++x)
            for (int32_t y = 0; y < block.size; ++y)
                if (block.GetType(x, y) == G::REEF) {
                    // Cells within two of a reef must be water, judged inside the block in its
                    // local coordinates.
                    for (const Tile& t : block.GetTilesAround(x, y, 2))
                        EXPECT_EQ(t.type, G::WATER) << "around the reef at " << x << ", " << y;
                    reefs.emplace_back(x, y);
                }
        // 36 is the square of 6 cells, the least distance between two reefs of a block.
        for (size_t i = 0; i < reefs.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                EXPECT_GE(Tile::SqrDistance(reefs[i], reefs[j]), 36.0f);
        EXPECT_FALSE(block.towns.empty());
    }

    // insert reports false for a cell already in the set, which exposes a spot listed twice, even
    // by different blocks.
    std::set<std::pair<int32_t, int32_t>> spots;
    for (const Element& t : data.treasures)
        EXPECT_TRUE(spots.insert({t.x, t.y}).second) << "treasure twice at " << t.x << ", " << t.y;
    EXPECT_FALSE(data.treasures.empty());

    int starts = 0;
    // The start flag and the capital go together: one flagged island when there is a capital, none
    // otherwise.
    for (const auto& island : data.islands)
        starts += island.startLocation ? 1 : 0;
    EXPECT_EQ(starts, data.capital ? 1 : 0);
    // This stops the test on failure, because the lines below read through the optional.
    ASSERT_TRUE(data.capital);
    EXPECT_TRUE(data.capital->type == G::CASTLE || data.capital->type == G::VILLAGE);
    // The building chosen as capital leaves its island's list, so it must not turn up again as an
    // ordinary castle or village.
    for (const auto& island : data.islands)
        for (const auto* list : {&island.castles, &island.villages})
            for (const Element& e : *list)
                EXPECT_FALSE(e.x == data.capital->x && e.y == data.capital->y);

    // The ring is four cells wide and three high, reaching one cell further right than left: a
    // dungeon at (10, 10) covers x 9 to 12 and y 9 to 11. Cells beyond the map are skipped.
    for (const Element& d : data.GetDungeons())
        for (int32_t dx = -1; dx <= 2; ++dx)
            for (int32_t dy = -1; dy <= 1; ++dy)
                if (data.Contains(d.x + dx, d.y + dy)) {
                    EXPECT_EQ(data.GetCreep(d.x + dx, d.y + dy), WorldMapData::DUNGEON_CREEP);
                }

    // Every building of an island with towns stands on that island's land; an island without towns holds one.
    grid::GridPathfinder land(size, size);
    // Land goes on layer 1 and water on layer 2, so a path asked for with mask 1 cannot cross
    // water.
    for (int32_t x = 0; x < size; ++x)
        for (int32_t y = 0; y < size; ++y)
            land.SetLayer(x, y, data.GetTile(x, y) == G::WATER ? 2 : 1);
    // The first town serves as the anchor: a building is on the island if a land path from that
    // town reaches it, and a null path means it is cut off. The buildings are counted before the
    // town check, so that the count also holds for islands without towns.
    for (size_t i = 0; i < data.islands.size(); ++i) {
        const auto& island = data.islands[i];
        size_t buildings = 0;
        for (const auto* list :
             {&island.towns, &island.villages, &island.castles, &island.taverns, &island.dungeons, &island.pointers}) {
            buildings += list->size();
            if (island.towns.empty())
                continue;
            for (const Element& e : *list)
                EXPECT_NE(land.GetPath(island.towns[0].mapPoint(), e.mapPoint(), 1), nullptr)
                    << "island " << i << ": building at " << e.x << ", " << e.y;
        }
        if (island.towns.empty()) {
            EXPECT_EQ(buildings, 1u) << "island " << i;
        }
    }

    // A generated world has to survive saving and loading unchanged, and its flat tile array must
    // equal the generator's own map.
    WorldMapData loaded;
    ASSERT_TRUE(WorldMapData::Load(data.Save(), loaded));
    EXPECT_EQ(loaded, data);
    EXPECT_EQ(data.tilesData, generator->tilesmap().data());
}

// The name function turns template and seed into names such as small_seed1. Test names must be
// unique, so two cases may not share both values.
INSTANTIATE_TEST_SUITE_P(Templates, WorldInvariantsTest,
                         ::testing::Values(Case{"small", 1}, Case{"small", 2}, Case{"small", 3}, Case{"small", 4},
                                           Case{"medium", 1}, Case{"medium", 2}, Case{"large", 1}, Case{"large", 2}),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return std::string(param.param.name) + "_seed" + std::to_string(param.param.seed);
                         });

} // namespace
