#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "content/WorldArt.h"
#include "gamedata/ScenarioResources.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/Renderers.h"
#include "tests/support/EngineFixture.h"
#include "worldgen/WorldGenerator.h"
#include "worldmap/CreepRenderer.h"
#include "worldmap/Environment.h"
#include "worldmap/MapTile.h"
#include "worldmap/MapTileBorderData.h"
#include "worldmap/MapTileData.h"
#include "worldmap/MiniMap.h"
#include "worldmap/Road.h"
#include "worldmap/WorldMap.h"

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

// What a map draws, by the texture each triangle samples and the triangle's corners in the world: the renderers
// under the map's renderer that are on, but the trees', which sway on their own.
std::multiset<std::tuple<std::string, std::array<float, 9>>> DrawnTriangles(platform::Node* root)
{
    std::multiset<std::tuple<std::string, std::array<float, 9>>> drawn;
    for (platform::MeshRenderer* r : root->GetComponentsInChildren<platform::MeshRenderer>()) {
        bool tree = false;
        for (platform::Node* n = r->node(); n && n != root; n = n->parent())
            tree = tree || n->GetComponent<worldmap::AnimatedTree>();
        auto* filter = r->node()->GetComponent<platform::MeshFilter>();
        if (tree || !r->enabled() || !filter || !filter->sharedMesh())
            continue;
        const auto texture = r->sharedMaterial() ? r->sharedMaterial()->mainTexture() : nullptr;
        const std::string name = texture ? texture->name : "-";
        const platform::Mesh& mesh = *filter->sharedMesh();
        const platform::Matrix4& toWorld = r->node()->localToWorldMatrix();
        const auto& t = mesh.triangleData();
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            std::array<float, 9> corners{};
            for (size_t k = 0; k < 3; ++k) {
                const platform::Vector3 v(toWorld *
                                          platform::Vector4(mesh.vertexData()[static_cast<size_t>(t[i + k])], 1.0f));
                corners[3 * k] = v.x;
                corners[3 * k + 1] = v.y;
                corners[3 * k + 2] = v.z;
            }
            drawn.emplace(name, corners);
        }
    }
    return drawn;
}

// The same world, rendered once with a node for every cell and once in batched regions, under the real art, with
// creep over a road crossing, a rock and a forest edge: the regions draw the very triangles the tiles, their coast
// pieces, rocks, props, road pieces, creep frames and reefs would, and make no node for a cell; the mini map paints
// the same picture of either.
class WorldArtBatchTest : public testing_support::EngineTest
{
};

TEST_F(WorldArtBatchTest, BatchedRegionsDrawWhatTheTilesWouldWithoutANodePerCell)
{
    using G = worldgen::WorldGenerator;
    const std::vector<std::string> rows = {
        "..........", //
        ".gggFFgg..", //
        ".gg=ggRg~.", //
        ".g===gggg.", //
        ".gg=gPFFg.", //
        ".ggggg..g.", //
        "..gggggg..", //
        "..........", //
    };
    const std::vector<std::string> creepRows = {
        "..........", //
        "..........", //
        "...cccc...", //
        "..ccccc...", //
        "...ccccc..", //
        "......c...", //
        "..........", //
        "..........", //
    };
    std::multiset<std::tuple<std::string, std::array<float, 9>>> looks[2];
    std::vector<platform::Color32> miniMaps[2];
    for (const bool batched : {false, true}) {
        if (batched)
            Restart();
        platform::Random::Seed(3);
        auto* resources = platform::Node::Create("ScenarioResources")->AddComponent<gamedata::ScenarioResources>();
        worldgen::WorldMapData& record = resources->worldMapData;
        record.width = static_cast<int32_t>(rows[0].size());
        record.height = static_cast<int32_t>(rows.size());
        const size_t cells = static_cast<size_t>(record.width * record.height);
        record.tilesData.assign(cells, G::WATER);
        record.elementsData.assign(cells, 0);
        record.fogsMap.assign(cells, 0);
        record.creepsMap.assign(cells, 0);
        const std::map<char, uint8_t> kinds = {{'g', G::GROUND}, {'F', G::FOREST}, {'R', G::ROCK},
                                               {'=', G::ROAD},   {'P', G::PROPS},  {'~', G::REEF}};
        for (int32_t y = 0; y < record.height; ++y)
            for (int32_t x = 0; x < record.width; ++x)
                if (auto kind = kinds.find(rows[static_cast<size_t>(y)][static_cast<size_t>(x)]); kind != kinds.end())
                    record.tilesData[static_cast<size_t>(x + y * record.width)] = kind->second;
        platform::Node* node = platform::Node::Create("Map");
        auto* map = node->AddComponent<worldmap::WorldMap>();
        platform::Node* art = platform::Node::Create("Map Renderer", node);
        auto* renderer = art->AddComponent<worldmap::MapRenderer>();
        auto* creep = art->AddComponent<worldmap::CreepRenderer>();
        auto* roads = art->AddComponent<worldmap::RoadManager>();
        roads->worldMap = map;
        renderer->creepRenderer = creep;
        renderer->batchRegions = batched;
        renderer->regionSize = 4;
        content::SetUpWorldArt(*renderer, *creep, *roads);
        map->mapRenderer = renderer;
        map->Load(resources);
        map->RenderWorld();
        for (int32_t y = 0; y < record.height; ++y)
            for (int32_t x = 0; x < record.width; ++x)
                if (creepRows[static_cast<size_t>(y)][static_cast<size_t>(x)] == 'c')
                    map->SetCreep(x, y, 7);
        renderer->UpdateCreep(0, record.height - 1, record.width, record.height);
        platform::Engine::Step();
        looks[batched ? 1 : 0] = DrawnTriangles(art);
        miniMaps[batched ? 1 : 0] =
            platform::Node::Create("Mini Map")->AddComponent<worldmap::MiniMap>()->RenderBackground(*map)->pixels32();
        if (batched) {
            int32_t others = 0;
            for (int i = 0; i < art->childCount(); ++i) {
                const platform::Node* child = art->child(i);
                const bool region = child->name().rfind("Region ", 0) == 0;
                others += region || child->GetComponent<worldmap::AnimatedTree>() ? 0 : 1;
            }
            EXPECT_EQ(others, 0) << "nothing but the regions' meshes and the trees";
            EXPECT_EQ(renderer->treeObjects().size(), 4u);
        }
    }
    EXPECT_FALSE(looks[0].empty());
    EXPECT_EQ(looks[0].size(), looks[1].size());
    EXPECT_TRUE(looks[0] == looks[1]);
    EXPECT_TRUE(miniMaps[0] == miniMaps[1]) << "the mini map's picture";
}

// Every stretch of shore on a small map, just inside the land, lies under an opaque part of some coast piece (foam,
// sand or the water beyond a rounded corner): no grass meets the sea bare.
TEST_F(WorldArtTest, TheCoastPiecesLineEveryShore)
{
    const std::vector<std::vector<std::string>> maps = {
        {"......", ".gg...", ".ggg..", ".ggg..", "......"},      // a bay corner above the middle row
        {".......", ".ggggg.", ".gg.gg.", ".ggggg.", "......."}, // a lake of one cell
        {"......", ".g.g..", ".ggg..", "......"},                // a cove between two capes
        {"....", ".g..", "..g.", "...."},                        // two cells touching at a corner
    };
    for (const std::vector<std::string>& rows : maps) {
        const int32_t h = static_cast<int32_t>(rows.size());
        const int32_t w = static_cast<int32_t>(rows[0].size());
        auto land = [&](int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < w && y < h && rows[y][x] == 'g'; };
        // The opaque triangles of every land cell's pieces, in map space (x right, y up, cell (x, y) at (x, -y)).
        std::vector<std::array<platform::Vector2, 3>> opaque;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                if (!land(x, y))
                    continue;
                int32_t mask = 0;
                for (int32_t dy = -1; dy <= 1; ++dy)
                    for (int32_t dx = -1; dx <= 1; ++dx)
                        if (land(x + dx, y + dy))
                            mask |= 1 << ((dy + 1) * 3 + (dx + 1));
                const std::shared_ptr<platform::Mesh> mesh = renderer->borderData->GetMesh(mask);
                const auto& v = mesh->vertexData();
                const auto& c = mesh->colorData();
                const auto& t = mesh->triangleData();
                for (size_t i = 0; i + 2 < t.size(); i += 3) {
                    bool solid = true;
                    std::array<platform::Vector2, 3> tri;
                    for (size_t k = 0; k < 3; ++k) {
                        const size_t at = static_cast<size_t>(t[i + k]);
                        solid = solid && c[at].a > 0.99f;
                        tri[k] = platform::Vector2(v[at].x + static_cast<float>(x), v[at].y - static_cast<float>(y));
                    }
                    if (solid)
                        opaque.push_back(tri);
                }
            }
        auto covered = [&](platform::Vector2 p) {
            for (const auto& tri : opaque) {
                auto side = [&](platform::Vector2 a, platform::Vector2 b) {
                    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
                };
                const float d0 = side(tri[0], tri[1]);
                const float d1 = side(tri[1], tri[2]);
                const float d2 = side(tri[2], tri[0]);
                if ((d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0))
                    return true;
            }
            return false;
        };
        // Along each edge between land and water, a little inside the land.
        const int32_t sides[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                if (!land(x, y))
                    continue;
                for (const auto& s : sides) {
                    if (land(x + s[0], y + s[1]))
                        continue;
                    // Map space: the neighbour's direction with y up.
                    const platform::Vector2 out(static_cast<float>(s[0]), static_cast<float>(-s[1]));
                    const platform::Vector2 along(out.y, out.x);
                    for (float f = -0.45f; f <= 0.45f; f += 0.05f) {
                        const platform::Vector2 p =
                            platform::Vector2(static_cast<float>(x), -static_cast<float>(y)) + out * 0.485f + along * f;
                        EXPECT_TRUE(covered(p)) << rows[1] << "... cell " << x << "," << y << " towards " << s[0] << ","
                                                << s[1] << " at " << f;
                    }
                }
            }
    }
}

} // namespace

namespace {

// The fog's dispersal breaks up rather than fading: whatever a frame still covers is as dense as the fog, so that no
// cell's trees show through a thinning veil as grey ghosts along the fog's edge.
TEST(FogArtTest, TheDispersalPuffIsDenseWhereverItStillCovers)
{
    const auto atlas = platform::Texture2D::LoadPng(std::string(GAME_SOURCE_DIR) + "/assets/world/fog/FogAtlas.png");
    ASSERT_NE(atlas, nullptr);
    // 3 x 3 frames.
    const int32_t side = atlas->width() / 3;
    ASSERT_EQ(atlas->height(), side * 3);
    const std::vector<platform::Color32> pixels = atlas->pixels32();
    for (int32_t frame = 0; frame < 9; ++frame) {
        int covered = 0;
        int thin = 0;
        for (int32_t y = 0; y < side; ++y)
            for (int32_t x = 0; x < side; ++x) {
                const int32_t px = (frame % 3) * side + x;
                const int32_t py = (frame / 3) * side + y;
                const uint8_t a = pixels[static_cast<size_t>(px + py * atlas->width())].a;
                covered += a > 12 ? 1 : 0;
                thin += a > 12 && a < 230 ? 1 : 0;
            }
        // A frame's soft rim is all that may be see-through.
        EXPECT_LE(thin * 2, covered) << "frame " << frame << ": " << thin << " of the " << covered
                                     << " pixels it covers are see-through";
    }
}

} // namespace
