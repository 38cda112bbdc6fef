/*
 * Pins down how a nine-cell land pattern becomes mini map pixels, lookup masks and coast meshes. A
 * pattern is nine bits read row by row from the north-west cell, so 1 is the top-left, 16 the
 * centre and 256 the bottom-right. The pixel tests build a MapTileData from such bits and compare
 * whole blocks, written north first and flipped by a helper. The border tests first check which
 * pieces a mask selects, then that MapTileBorderData merges them into one cached mesh that tiles
 * share.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Render.h"
#include "platform/Renderers.h"
#include "tests/support/EngineFixture.h"
#include "worldmap/MapTile.h"
#include "worldmap/MapTileBorderData.h"
#include "worldmap/MapTileData.h"

namespace {

using platform::Color;
using worldmap::MapTileBorderData;
using worldmap::MapTileData;
using Kind = MapTileBorderData::Kind;
using Type = MapTileData::MaskType;

// No test here sets a ground colour, so this has to match what a default MapTileData paints.
const Color G{0.0f, 1.0f, 0.0f, 1.0f};
const Color W{0.0f, 0.0f, 1.0f, 1.0f};
// Water times the outline gray.
const Color O{0.0f, 0.0f, 0.5f, 1.0f};
const Color E{0.2f, 0.6f, 0.1f, 1.0f};
// Ground times the outline gray.
const Color GB{0.0f, 0.5f, 0.0f, 1.0f};

// Rows drawn north first, so the last row given is the block's row 0.
std::vector<Color> FromRows(const std::vector<std::vector<Color>>& rows)
{
    // The rows must form a square, since their count also serves as the width. With n = 4, drawn
    // row 0 lands at pixels 12 to 15.
    const size_t n = rows.size();
    std::vector<Color> pixels(n * n);
    for (size_t r = 0; r < n; ++r)
        for (size_t px = 0; px < n; ++px)
            pixels[px + (n - 1 - r) * n] = rows[r][px];
    return pixels;
}

// Builds a scheme without wildcard cells; a test that needs Anything overwrites single cells
// afterwards.
MapTileData SchemeOf(int32_t groundBits)
{
    MapTileData data;
    for (int32_t bit = 0; bit < 9; ++bit)
        data.maskScheme[static_cast<size_t>(bit)] = (groundBits >> bit) & 1 ? Type::Ground : Type::Water;
    return data;
}

TEST(MapTileDataTest, TileBlockIsPlainForAnAllGroundScheme)
{
    // 511 is all nine bits set, so no neighbour is water and no outline may appear in the 16
    // pixels.
    const MapTileData data = SchemeOf(511);
    EXPECT_EQ(data.GenerateTileMiniMap(4, W), std::vector<Color>(16, G));
}

TEST(MapTileDataTest, TileBlockOutlinesWaterAndRoundsAnOuterCorner)
{
    // Land to the centre, right, bottom and bottom-right: the north-west corner is coast.
    const MapTileData data = SchemeOf(16 | 32 | 128 | 256);
    // Water above and to the left turns the corner pixel to W and pushes the outline one pixel
    // inwards at the diagonal. The right and bottom edges meet land and stay plain ground.
    EXPECT_EQ(data.GenerateTileMiniMap(4, W), FromRows({{W, O, O, O}, //
                                                        {O, O, G, G},
                                                        {O, G, G, G},
                                                        {O, G, G, G}}));
}

TEST(MapTileDataTest, EnvironmentBlockShapesCornersByTheirTwoNeighbours)
{
    MapTileData data = SchemeOf(511);
    // The forest layer comes from the mask passed to the call; the all-ground scheme supplies only
    // the land beneath it.
    data.environmentMiniMapColor = E;
    // Forest on the top-left, top and centre cells.
    EXPECT_EQ(data.GenerateEnvironmentMiniMap(4, 1 | 2 | 16), FromRows({{GB, E, E, GB}, //
                                                                        {GB, E, E, GB},
                                                                        {GB, GB, GB, GB},
                                                                        {G, GB, GB, G}}));
    // A lone forest cell loses its inner pixels to the four corners.
    EXPECT_EQ(data.GenerateEnvironmentMiniMap(4, 16), FromRows({{G, GB, GB, G}, //
                                                                {GB, GB, GB, GB},
                                                                {GB, GB, GB, GB},
                                                                {G, GB, GB, G}}));
}

// The masks must ascend, with the lowest free cell changing fastest: freeing cells 0 and 2 around
// the centre adds 0, 1, 4 and 5 to 16.
TEST(MapTileDataTest, GeneratedMasksCoverEveryCombinationOfTheFreeCellsInCountingOrder)
{
    MapTileData data = SchemeOf(16);
    data.GenerateMasks();
    EXPECT_EQ(data.masks, std::vector<int32_t>{16});
    data.maskScheme[0] = Type::Anything;
    // A repeated call has to replace the earlier list; appending would give 16, 16, 17.
    data.GenerateMasks();
    EXPECT_EQ(data.masks, (std::vector<int32_t>{16, 17}));
    data.maskScheme[2] = Type::Anything;
    data.GenerateMasks();
    EXPECT_EQ(data.masks, (std::vector<int32_t>{16, 17, 20, 21}));
}

// Index 0 is returned even when there are no variants, so a caller must still be ready for a null
// material at that index.
TEST(MapTileDataTest, RandomVariantWithoutVariantsIsZero)
{
    const MapTileData data;
    EXPECT_EQ(data.GetRandomMaterialIndex(), 0);
    EXPECT_EQ(data.GetMaterial(0), nullptr);
}

// The piece list is compared as a vector, so its order counts as well as its contents. The text
// only labels a failure.
struct BorderCase
{
    std::string what;
    int32_t mask;
    std::vector<MapTileBorderData::Piece> pieces;
};

class BorderPiecesTest : public ::testing::TestWithParam<BorderCase>
{
};

TEST_P(BorderPiecesTest, CollectsThePiecesOfTheMaskInOrder)
{
    EXPECT_EQ(MapTileBorderData::Pieces(GetParam().mask), GetParam().pieces) << GetParam().what;
}

// Corners stand where both adjacent sides are water, backcorners where both are land but the
// diagonal is water. A straight shore takes two half sides, as 0 and 1 do in the north.
INSTANTIATE_TEST_SUITE_P(
    Masks, BorderPiecesTest,
    ::testing::Values(
        BorderCase{"an islet: water on all sides",
                   16,
                   {{Kind::Corner, 0}, {Kind::Corner, 1}, {Kind::Corner, 2}, {Kind::Corner, 3}}},
        BorderCase{"land on all sides, water on the diagonals",
                   2 | 8 | 16 | 32 | 128,
                   {{Kind::Backcorner, 0}, {Kind::Backcorner, 1}, {Kind::Backcorner, 2}, {Kind::Backcorner, 3}}},
        BorderCase{"a north shore", 8 | 16 | 32 | 64 | 128 | 256, {{Kind::Side, 0}, {Kind::Side, 1}}},
        BorderCase{"a north-west point", 16 | 32 | 128 | 256, {{Kind::Corner, 0}, {Kind::Side, 1}, {Kind::Side, 6}}},
        BorderCase{"inland", 511, {}}));

class BorderMeshTest : public testing_support::EngineTest
{
};

// The x offset marks a piece, so the merged vertices reveal which piece they came from and in what
// order.
std::shared_ptr<platform::Mesh> Piece(float x)
{
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->SetVertices({{x, 0.0f, 0.0f}, {x, 1.0f, 0.0f}, {x + 1.0f, 0.0f, 0.0f}});
    mesh->SetTriangles({0, 1, 2});
    return mesh;
}

TEST_F(BorderMeshTest, MergesThePiecesOnceAndSharesTheMeshUnderEveryTile)
{
    MapTileBorderData border;
    // Corners start at x = 0, backcorners at 10 and sides at 20, so no two pieces share a first
    // vertex.
    for (size_t i = 0; i < 4; ++i) {
        border.corners[i] = Piece(static_cast<float>(i));
        border.backcorners[i] = Piece(10.0f + static_cast<float>(i));
    }
    for (size_t i = 0; i < 8; ++i)
        border.sides[i] = Piece(20.0f + static_cast<float>(i));
    border.borderTemplate = platform::Engine::BuildDormant([] {
                                platform::Node* n = platform::Node::Create("Border");
                                n->AddComponent<platform::MeshRenderer>();
                                return n;
                            })->AddComponent<platform::MeshFilter>();

    // A north-west point: outer corner 0, then the halves 1 and 6.
    const std::shared_ptr<platform::Mesh> merged = border.GetMesh(16 | 32 | 128 | 256);
    ASSERT_EQ(merged->vertexData().size(), 9u);
    EXPECT_EQ(merged->vertexData()[0].x, 0.0f);
    EXPECT_EQ(merged->vertexData()[3].x, 21.0f);
    EXPECT_EQ(merged->vertexData()[6].x, 26.0f);
    // Each piece arrives with indices 0, 1, 2, so merging must shift them by the vertices already
    // added: 3 for the second piece, 6 for the third.
    EXPECT_EQ(merged->triangleData(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(border.GetMesh(511)->vertexData().empty());

    auto* a = platform::Node::Create("A")->AddComponent<worldmap::MapTile>();
    auto* b = platform::Node::Create("B")->AddComponent<worldmap::MapTile>();
    // Moved off the origin so that a border left at the world's zero point would fail the position
    // check below.
    b->SetPosition({3.0f, -2.0f, 0.0f});
    platform::MeshFilter* first = border.Instantiate(a, 16 | 32 | 128 | 256);
    platform::MeshFilter* second = border.Instantiate(b, 16 | 32 | 128 | 256);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->node()->parent(), b->node());
    EXPECT_EQ(second->node()->position(), b->position());
    EXPECT_EQ(first->sharedMesh(), merged);
    EXPECT_EQ(second->sharedMesh(), merged);
    // Two distinct masks were requested, the point and 511. The empty inland mesh takes a cache
    // entry too, while both Instantiate calls reuse the first.
    EXPECT_EQ(border.cachedCount(), 2u);
}

} // namespace
