/*
 * Pins down the vertex order, triangles, colours and texture coordinates of the freshly built
 * meshes. Other code addresses these vertices by number, so a changed order breaks it even where
 * the picture would look the same. The tests share no state and need no engine, as each builds its
 * own mesh and reads it directly or through the mesh_test helpers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "foundation/MeshBuilder.h"
#include "tests/foundation/MeshTestSupport.h"

using namespace foundation;
using namespace mesh_test;
using platform::Color;

namespace {

// The corners run bottom-left, top-left, top-right, bottom-right. Both triangles share the
// diagonal 0-2 and turn clockwise with y pointing up.
TEST(MeshBuilderTest, DefaultPlaneIsTheUnitQuadWithTheFullTexture)
{
    auto mesh = MeshBuilder::CreatePlane();
    EXPECT_THAT(Xs(*mesh, {0, 1, 2, 3}), Near({-0.5f, -0.5f, 0.5f, 0.5f}));
    EXPECT_THAT(Ys(*mesh, {0, 1, 2, 3}), Near({-0.5f, 0.5f, 0.5f, -0.5f}));
    EXPECT_THAT(Us(*mesh, {0, 1, 2, 3}), Near({0, 0, 1, 1}));
    EXPECT_THAT(Vs(*mesh, {0, 1, 2, 3}), Near({0, 1, 1, 0}));
    EXPECT_EQ(mesh->triangles(), (std::vector<int32_t>{0, 1, 2, 2, 3, 0}));
    EXPECT_EQ(mesh->colors(), std::vector<Color>(4, Color::White()));
}

TEST(MeshBuilderTest, SizedPlaneTakesSizeAndTextureEdges)
{
    // The vector holds the left, bottom, right and top texture edges in that order. Vertex 1, the
    // top-left corner, therefore takes the first and last values, 0.25 and 1.0.
    auto mesh = MeshBuilder::CreatePlane(Vector2(2, 4), Vector4(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(mesh->vertexData()[1], Vector3(-1, 2, 0));
    EXPECT_EQ(mesh->uvData()[1], Vector2(0.25f, 1.0f));
    EXPECT_EQ(mesh->vertexData()[3], Vector3(1, -2, 0));
    EXPECT_EQ(mesh->uvData()[3], Vector2(0.75f, 0.5f));
}

TEST(MeshBuilderTest, NineSliceBlocksNameTheCornersOfOneGridCellEach)
{
    auto mesh = MeshBuilder::CreatePlaneNine();
    ASSERT_EQ(mesh->vertexCount(), 16);
    EXPECT_EQ(mesh->colors(), std::vector<Color>(16, Color::White()));
    // Nine cells of two triangles with three indices each make 54.
    ASSERT_EQ(mesh->triangleData().size(), 54u);
    const auto& v = mesh->vertexData();
    // Holds the bottom-left corner of each block. Nine distinct entries prove that no cell is
    // named twice and, with the size checks, that none is left out.
    std::set<std::pair<float, float>> cells;
    for (const auto& block : MeshBuilder::BLOCKS) {
        const Vector3 bl = v[block[0]], tl = v[block[1]], tr = v[block[2]], br = v[block[3]];
        EXPECT_EQ(bl.x, tl.x);
        EXPECT_EQ(tr.x, br.x);
        EXPECT_EQ(bl.y, br.y);
        EXPECT_EQ(tl.y, tr.y);
        // Neighbouring grid lines are 0.2 apart: one cell, not two.
        EXPECT_NEAR(tr.x - bl.x, 0.2f, 1e-6f);
        EXPECT_NEAR(tl.y - bl.y, 0.2f, 1e-6f);
        cells.insert({bl.x, bl.y});
    }
    EXPECT_EQ(cells.size(), 9u);
    // Each cell is drawn as (a, b, c) and (c, d, a), top-left cell first.
    const auto& t = mesh->triangleData();
    // Drawing starts with the last three blocks: cell 0 is BLOCKS[6], and cell 4 is BLOCKS[4] at
    // indices 24 to 29.
    const int order[9] = {6, 7, 8, 3, 4, 5, 0, 1, 2};
    for (int cell = 0; cell < 9; ++cell) {
        const auto& b = MeshBuilder::BLOCKS[order[cell]];
        EXPECT_EQ(std::vector<int32_t>(t.begin() + cell * 6, t.begin() + cell * 6 + 6),
                  (std::vector<int32_t>{b[0], b[1], b[2], b[2], b[3], b[0]}));
    }
}

// Both meshes start from the same vertices. Laying the bar along y later swaps the axes, which
// mirrors the shape, so the vertical triangles are wound the other way: (0, 1, 2) becomes (0, 2,
// 1).
TEST(MeshBuilderTest, ThreeSliceArrangementsDifferOnlyInTheirTriangles)
{
    auto horizontal = MeshBuilder::CreatePlaneTree(false);
    auto vertical = MeshBuilder::CreatePlaneTree(true);
    EXPECT_EQ(horizontal->vertices(), vertical->vertices());
    EXPECT_EQ(horizontal->uv(), vertical->uv());
    EXPECT_EQ(horizontal->triangles(), (std::vector<int32_t>{0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5, 4, 5, 6, 6, 5, 7}));
    EXPECT_EQ(vertical->triangles(), (std::vector<int32_t>{0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5, 4, 6, 5, 5, 6, 7}));
    // A unit-wide bar in three equal parts has its lines at -1/2, -1/6, 1/6 and 1/2.
    EXPECT_EQ(horizontal->vertexData()[2].x, -1.0f / 6.0f);
}

TEST(MeshBuilderTest, GlyphQuadIsNarrowedByKerningAndCentredInItsCell)
{
    // Kerning 0.5 halves the width of 10 to 5 and narrows the texture about its middle: 0.2 to 0.3
    // becomes 0.225 to 0.275. The rectangle's y is its top edge, so v runs from 0.9 down to 0.8.
    MeshChar glyph(10.0f, 0.5f, platform::Rect{0.2f, 0.9f, 0.1f, 0.1f});
    EXPECT_EQ(glyph.width(), 5.0f);
    EXPECT_EQ(glyph.height(), 10.0f);
    EXPECT_EQ(glyph.vertices()[0], Vector3(-2.5f, -5, 0));
    EXPECT_EQ(glyph.vertices()[2], Vector3(2.5f, 5, 0));
    EXPECT_NEAR(glyph.uv()[0].x, 0.225f, 1e-6f);
    EXPECT_NEAR(glyph.uv()[2].x, 0.275f, 1e-6f);
    EXPECT_NEAR(glyph.uv()[0].y, 0.8f, 1e-6f);
    EXPECT_NEAR(glyph.uv()[1].y, 0.9f, 1e-6f);
    // Offsets add up instead of replacing each other: two moves by 1 take the left edge from -2.5
    // to -0.5.
    glyph.SetOffset(Vector3(1, 0, 0));
    glyph.SetOffset(Vector3(1, 0, 0));
    EXPECT_EQ(glyph.vertices()[0], Vector3(-0.5f, -5, 0));
}

} // namespace
