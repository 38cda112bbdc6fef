#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/WorldArt.h"
#include "platform/Node.h"
#include "platform/Renderers.h"
#include "tests/support/EngineFixture.h"
#include "worldmap/CreepRenderer.h"
#include "worldmap/Environment.h"
#include "worldmap/MapTile.h"
#include "worldmap/MapTileBorderData.h"
#include "worldmap/MapTileData.h"
#include "worldmap/Road.h"

namespace {

class WorldArtTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        platform::Node* node = platform::Node::Create("Map Renderer");
        renderer = node->AddComponent<worldmap::MapRenderer>();
        creep = node->AddComponent<worldmap::CreepRenderer>();
        roads = node->AddComponent<worldmap::RoadManager>();
        content::SetUpWorldArt(*renderer, *creep, *roads);
    }
    worldmap::MapRenderer* renderer = nullptr;
    worldmap::CreepRenderer* creep = nullptr;
    worldmap::RoadManager* roads = nullptr;
};

TEST_F(WorldArtTest, EveryLandMaskHasExactlyOneTileAndOnlyInlandGroundHasVariants)
{
    ASSERT_EQ(renderer->settings.size(), 1u);
    std::map<int32_t, int32_t> served;
    for (const std::shared_ptr<worldmap::MapTileData>& tile : renderer->settings[0].tiles) {
        ASSERT_TRUE(tile->mapTile) << tile->name;
        EXPECT_EQ(tile->mapTile->border, tile->masks != std::vector<int32_t>{511}) << tile->name;
        EXPECT_EQ(tile->customizable(), !tile->mapTile->border) << tile->name;
        for (int32_t mask : tile->masks)
            ++served[mask];
    }
    for (int32_t mask = 0; mask < 512; ++mask)
        EXPECT_EQ(served[mask], (mask & 16) ? 1 : 0) << "land mask " << mask;
}

TEST_F(WorldArtTest, EveryCreepMaskHasAFrameForEveryGroundVariant)
{
    const size_t variants = renderer->settings[0].tiles[0]->materials.size();
    ASSERT_EQ(variants, 4u);
    std::map<std::shared_ptr<platform::Material>, int32_t> uses;
    for (int32_t mask = 16; mask < 512; ++mask) {
        if (!(mask & 16))
            continue;
        for (int32_t variant = 0; variant < 4; ++variant) {
            std::shared_ptr<platform::Material> material = creep->GetCreepMaterial(mask, variant);
            ASSERT_TRUE(material) << mask;
            ++uses[material];
        }
    }
    // Sixteen sets of creeped sides times four variants.
    EXPECT_EQ(uses.size(), 64u);
    // Creep above and to the left only: the frame of sides 1 + 8 in the atlas's second row.
    const std::shared_ptr<platform::Material> upLeft = creep->GetCreepMaterial(16 | 2 | 8 | 1, 2);
    const platform::Vector2 offset = upLeft->GetTextureOffset("_MainTex");
    EXPECT_NEAR(offset.x, 0.25f, 0.01f);
    EXPECT_NEAR(offset.y, 0.5f, 0.01f);
}

TEST_F(WorldArtTest, RoadPiecesJoinTheirMaskAndFrameTheirCreepedConnections)
{
    ASSERT_EQ(renderer->roads.size(), 16u);
    for (const worldmap::MapRenderer::Road& entry : renderer->roads) {
        auto* road = dynamic_cast<worldmap::Road*>(entry.element.get());
        ASSERT_TRUE(road) << entry.mask;
        ASSERT_TRUE(road->meshFilter) << entry.mask;
        EXPECT_EQ(road->meshFilter->sharedMesh()->uv2().size(), 4u);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(road->connections[i], ((entry.mask >> i) & 1) != 0);
        // Creep on a side the piece does not join shows nothing.
        EXPECT_EQ(roads->GetFrame(road->type, 15), entry.mask == 15 ? 15 : 0);
        EXPECT_EQ(roads->GetFrame(road->type, entry.mask), entry.mask);
    }
}

TEST_F(WorldArtTest, TreesRocksReefsPropsAndTheHeapAreThere)
{
    const worldmap::MapRenderer::Setting& setting = renderer->settings[0];
    EXPECT_TRUE(setting.Problems().empty());
    for (const platform::Ref<worldmap::Environment>& tree : setting.trees) {
        auto* animated = dynamic_cast<worldmap::AnimatedTree*>(tree.get());
        ASSERT_TRUE(animated);
        EXPECT_TRUE(animated->defaultView && animated->creepedView);
        EXPECT_EQ(animated->elements.size(), 2u) << "both crowns sway";
        EXPECT_TRUE(animated->mainRenderer);
    }
    for (int32_t mask : {16, 16 | 2, 16 | 2 | 8 | 32 | 128})
        EXPECT_FALSE(renderer->borderData->GetMesh(mask)->vertexData().empty()) << mask;
}

} // namespace
