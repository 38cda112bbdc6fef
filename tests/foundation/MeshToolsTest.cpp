// The whole-mesh tools that let the software renderer shade fewer vertices for the same picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "foundation/MeshTools.h"
#include "platform/Maths.h"
#include "platform/Render.h"

namespace {

// Faces as a camera looking along +z sees them (x right, y up, looking along +z): clockwise ones show.
TEST(MeshToolsTest, OnlyFacesTurnedAwayFromTheCameraAndTheirOwnVerticesGo)
{
    using platform::Color;
    using platform::Vector3;
    const Color red(1.0f, 0.0f, 0.0f, 1.0f);
    const Color blue(0.0f, 0.0f, 1.0f, 1.0f);
    const Color green(0.0f, 1.0f, 0.0f, 1.0f);
    auto fixture = [&] {
        auto mesh = std::make_shared<platform::Mesh>();
        // 0-2 a front face, 3-5 a back face of its own, 6-7 with 0 an edge-on sliver, 8 a back face sharing 0 and 2.
        mesh->SetVertices(
            {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {2, 1, 0}, {0, 0, 1}, {0, 0, 2}, {1, 1, 0.5f}});
        mesh->SetColors({red, red, red, blue, blue, blue, green, green, red});
        mesh->SetTriangles({0, 1, 2, 3, 4, 5, 0, 6, 7, 0, 2, 8});
        return mesh;
    };
    struct Case
    {
        const char* name;
        platform::Matrix4 toView;
        std::vector<std::array<Vector3, 3>> kept;
    };
    const std::array<Vector3, 3> front{{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}};
    const std::array<Vector3, 3> sliver{{{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}};
    const std::array<Vector3, 3> back{{{2, 0, 0}, {3, 0, 0}, {2, 1, 0}}};
    const std::array<Vector3, 3> shared{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0.5f}}};
    const Case cases[] = {
        {"as modelled", platform::Matrix4(1.0f), {front, sliver}},
        // A model turned half round about y shows its other side.
        {"turned about y",
         glm::rotate(platform::Matrix4(1.0f), glm::pi<float>(), Vector3(0, 1, 0)),
         {back, sliver, shared}},
        // Turning about the view's own axis and scaling keep what shows.
        {"turned about z and scaled",
         glm::scale(glm::rotate(platform::Matrix4(1.0f), 0.7f, Vector3(0, 0, 1)), Vector3(1.4f, 1.4f, 0.15f)),
         {front, sliver}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<platform::Mesh> mesh = fixture();
        ASSERT_TRUE(foundation::DropUnseenFaces(*mesh, c.toView));
        const auto& v = mesh->vertexData();
        const auto& t = mesh->triangleData();
        ASSERT_EQ(t.size(), c.kept.size() * 3);
        std::vector<bool> used(v.size(), false);
        for (size_t k = 0; k < c.kept.size(); ++k)
            for (size_t corner = 0; corner < 3; ++corner) {
                const size_t at = static_cast<size_t>(t[k * 3 + corner]);
                ASSERT_LT(at, v.size());
                EXPECT_EQ(v[at], c.kept[k][corner]) << "face " << k << " corner " << corner;
                used[at] = true;
            }
        EXPECT_EQ(std::count(used.begin(), used.end(), true), static_cast<long>(v.size())) << "no unused vertex left";
        ASSERT_EQ(mesh->colorData().size(), v.size());
        for (size_t i = 0; i < v.size(); ++i)
            EXPECT_EQ(mesh->colorData()[i], v[i].x >= 2.0f ? blue : v[i].z >= 1.0f ? green : red) << "vertex " << i;
    }
    auto broken = fixture();
    broken->SetTriangles({0, 1});
    EXPECT_FALSE(foundation::DropUnseenFaces(*broken, platform::Matrix4(1.0f)));
    EXPECT_EQ(broken->vertexData().size(), 9u);
}

// What a flat-coloured draw shows of a face: its corners' positions in drawing order, from any start, and the colour
// of the corner it ends on.
struct FlatFace
{
    std::array<platform::Vector3, 3> corners;
    platform::Color color;
};

std::vector<FlatFace> FlatFacesOf(const platform::Mesh& mesh)
{
    std::vector<FlatFace> faces;
    const auto& t = mesh.triangleData();
    const auto& v = mesh.vertexData();
    for (size_t k = 0; k + 2 < t.size(); k += 3) {
        std::array<platform::Vector3, 3> corners{v[static_cast<size_t>(t[k])], v[static_cast<size_t>(t[k + 1])],
                                                 v[static_cast<size_t>(t[k + 2])]};
        // The same turn of the corners, starting at the least.
        const size_t first =
            static_cast<size_t>(std::min_element(corners.begin(), corners.end(),
                                                 [](const auto& a, const auto& b) {
                                                     return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
                                                 }) -
                                corners.begin());
        std::rotate(corners.begin(), corners.begin() + static_cast<long>(first), corners.end());
        faces.push_back({corners, mesh.colorData()[static_cast<size_t>(t[k + 2])]});
    }
    return faces;
}

TEST(MeshToolsTest, FlatColouredFacesShareTheirCornersAndStillEndOnTheirOwnColour)
{
    using platform::Color;
    using platform::Vector3;
    // A low pyramid of four faces in four colours round one apex, each face with corners of its own, as exported.
    const Vector3 apex(0, 0, -0.5f);
    const std::array<Vector3, 4> base{{{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}}};
    const std::array<Color, 4> colours{{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}}};
    auto pyramid = std::make_shared<platform::Mesh>();
    std::vector<Vector3> vertices;
    std::vector<Color> colors;
    std::vector<int32_t> triangles;
    for (size_t f = 0; f < 4; ++f) {
        for (const Vector3& p : {apex, base[f], base[(f + 1) % 4]}) {
            triangles.push_back(static_cast<int32_t>(vertices.size()));
            vertices.push_back(p);
            colors.push_back(colours[f]);
        }
    }
    pyramid->SetVertices(vertices);
    pyramid->SetColors(colors);
    pyramid->SetTriangles(triangles);
    const std::vector<FlatFace> before = FlatFacesOf(*pyramid);

    ASSERT_TRUE(foundation::ShareCornersOfFlatFaces(*pyramid));
    const std::vector<FlatFace> after = FlatFacesOf(*pyramid);
    ASSERT_EQ(after.size(), before.size());
    for (size_t f = 0; f < after.size(); ++f) {
        EXPECT_EQ(after[f].corners, before[f].corners) << "face " << f << " keeps its corners and its winding";
        EXPECT_EQ(after[f].color, before[f].color) << "face " << f;
    }
    EXPECT_LT(pyramid->vertexData().size(), 8u) << "five corners, a colour more where one cannot serve";

    // A face blended between colours cannot be drawn flat.
    auto blended = std::make_shared<platform::Mesh>();
    blended->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    blended->SetColors({colours[0], colours[0], colours[1]});
    blended->SetTriangles({0, 1, 2});
    EXPECT_FALSE(foundation::ShareCornersOfFlatFaces(*blended));
    EXPECT_EQ(blended->colorData()[2], colours[1]);
}

// Vertices alike in every attribute are stored once, and the faces keep their corners; two that differ in any one
// attribute, or a mesh whose attributes do not line up with its vertices, stay as they are.
TEST(MeshToolsTest, RepeatedVerticesAreStoredOnceAndDifferingOnesStay)
{
    using platform::Color;
    const Color red(1.0f, 0.0f, 0.0f, 1.0f);
    const Color blue(0.0f, 0.0f, 1.0f, 1.0f);
    platform::Mesh mesh;
    // 3 repeats 0 whole; 4 is 1 in another colour; 5 is 2 at another uv.
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    mesh.SetUVs({{0, 0}, {0, 1}, {1, 0}, {0, 0}, {0, 1}, {0.5f, 0}});
    mesh.SetColors({red, red, red, red, blue, red});
    mesh.SetTriangles({0, 1, 2, 3, 4, 5});
    foundation::WeldVertices(mesh);
    ASSERT_EQ(mesh.vertexData().size(), 5u);
    const auto& t = mesh.triangleData();
    ASSERT_EQ(t.size(), 6u);
    EXPECT_EQ(t[3], t[0]) << "the repeat is the first";
    EXPECT_NE(t[4], t[1]) << "another colour is another vertex";
    EXPECT_NE(t[5], t[2]) << "another uv is another vertex";
    EXPECT_EQ(mesh.colorData()[static_cast<size_t>(t[4])], blue);
    EXPECT_EQ(mesh.uvData()[static_cast<size_t>(t[5])], platform::Vector2(0.5f, 0));

    platform::Mesh ragged;
    ragged.SetVertices({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}});
    ragged.SetColors({red, red});
    ragged.SetTriangles({0, 1, 2});
    foundation::WeldVertices(ragged);
    EXPECT_EQ(ragged.vertexData().size(), 3u) << "colours that do not line up with the vertices";
}

} // namespace
