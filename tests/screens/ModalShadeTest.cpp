// The shade each modal screen lays over the world or the battle behind it, as the builder makes it. What it draws is
// worked out as the renderer works it out (texel, times the colour of the triangle's last corner, times the
// material's tint) at points across the widest screen; it must be 35 % black everywhere, so that 65 % of what lies
// behind shows through, and stay so once its screen wakes again.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Renderers.h"
#include "screens/ScreensBuilder.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::Color;
using platform::Node;
using platform::Vector2;
using platform::Vector3;

// The widest screen the interface is laid out for, in interface units about its centre (21:9).
constexpr Vector2 kWidest{1493.0f, 640.0f};

// Gives nine points in a 3 by 3 grid: the corners, the middles of the edges and the centre. They
// lie one unit inside the border, at x of -745.5, 0 and 745.5 and y of -319, 0 and 319, so a point
// never depends on rounding at the very edge.
std::vector<Vector2> ProbePoints()
{
    std::vector<Vector2> points;
    const Vector2 h = kWidest * 0.5f - Vector2(1.0f);
    for (float x : {-h.x, 0.0f, h.x})
        for (float y : {-h.y, 0.0f, h.y})
            points.emplace_back(x, y);
    return points;
}

// Picks the single nearest texel with no filtering between neighbours. A main texture that is not
// a Texture2D, or one without pixels, gives the default Color. That check must come before the
// clamps below, whose upper bound would otherwise be -1, under the lower bound.
Color Texel(const platform::Material& material, Vector2 uv)
{
    auto texture = std::dynamic_pointer_cast<platform::Texture2D>(material.mainTexture());
    // An unset main texture reads as white.
    if (!material.mainTexture())
        return Color::White();
    if (!texture || texture->width() == 0 || texture->height() == 0)
        return Color{};
    uv = uv * material.mainTextureScale() + material.mainTextureOffset();
    // The clamp keeps the far edge inside the picture. With a width of 4, a uv.x of 1.0 floors to
    // 4 and becomes 3, and coordinates beyond 0 to 1 take the border texel instead of repeating.
    const int x =
        std::clamp(static_cast<int>(std::floor(uv.x * static_cast<float>(texture->width()))), 0, texture->width() - 1);
    const int y = std::clamp(static_cast<int>(std::floor(uv.y * static_cast<float>(texture->height()))), 0,
                             texture->height() - 1);
    return texture->GetPixel(x, y);
}

// What the renderer's picture takes from renderer at point (in the interface root's plane, before blending), or
// nothing when the point lies outside its mesh.
std::optional<Color> DrawnAt(Node* root, platform::MeshRenderer* renderer, Vector2 point)
{
    // A renderer without a filter, mesh or material counts as drawing nothing, so Covers passes
    // over it.
    auto* filter = renderer->node()->GetComponent<platform::MeshFilter>();
    const platform::Material* material = renderer->sharedMaterial().get();
    if (!filter || !filter->sharedMesh() || !material)
        return std::nullopt;
    const platform::Mesh& mesh = *filter->sharedMesh();
    const std::vector<Vector3>& vertices = mesh.vertexData();
    const std::vector<Vector2>& uvs = mesh.uvData();
    const std::vector<Color>& colors = mesh.colorData();
    const std::vector<int32_t>& triangles = mesh.triangleData();
    // Takes a vertex from the renderer's own space through the world into the root's space and
    // drops the depth. The positions and scales of the nodes in between are thus included, and the
    // result compares directly with the probe points.
    auto flat = [&](int32_t i) {
        const Vector3 p =
            root->InverseTransformPoint(renderer->node()->TransformPoint(vertices[static_cast<size_t>(i)]));
        return Vector2(p.x, p.y);
    };
    // The material's colour counts only when its shader lists that property. Otherwise the tint is
    // white and changes nothing.
    const auto& tints = material->shader().colorIds;
    const Color tint = std::find(tints.begin(), tints.end(), platform::Material::kColor) != tints.end()
                           ? material->color()
                           : Color::White();
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const Vector2 a = flat(triangles[t]), b = flat(triangles[t + 1]), c = flat(triangles[t + 2]);
        // This is twice the signed area of the flattened triangle. One seen edge-on or collapsed
        // to a line gives about zero and is skipped before the divisions below. The sign does not
        // matter, so both windings are accepted.
        const float d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
        if (std::abs(d) < 1e-6f)
            continue;
        // The three weights say how near the point is to each corner and add up to 1. At corner a
        // they are 1, 0 and 0, and a negative weight means that the point lies outside.
        const float la = ((b.y - c.y) * (point.x - c.x) + (c.x - b.x) * (point.y - c.y)) / d;
        const float lb = ((c.y - a.y) * (point.x - c.x) + (a.x - c.x) * (point.y - c.y)) / d;
        const float lc = 1.0f - la - lb;
        // The small tolerance keeps points that lie exactly on an edge, such as the diagonal
        // shared by the two triangles of a quad, from falling between both.
        if (la < -1e-4f || lb < -1e-4f || lc < -1e-4f)
            continue;
        const Vector2 uv = uvs.empty() ? Vector2(0.0f)
                                       : uvs[static_cast<size_t>(triangles[t])] * la +
                                             uvs[static_cast<size_t>(triangles[t + 1])] * lb +
                                             uvs[static_cast<size_t>(triangles[t + 2])] * lc;
        // The colour is not blended over the triangle as the texture coordinates are: the third
        // index alone decides it. The first triangle in index order that holds the point gives the
        // answer.
        const Color corner = colors.empty() ? Color::White() : colors[static_cast<size_t>(triangles[t + 2])];
        return Texel(*material, uv) * corner * tint;
    }
    return std::nullopt;
}

std::string Describe(Color c)
{
    std::ostringstream out;
    out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
    return out.str();
}

// One test's parameters. The scene decides which set of screens SetUp builds, and the screen is
// the node name searched for beneath the interface root.
struct ShadeCase
{
    const char* scene;
    const char* screen;
};

void PrintTo(const ShadeCase& c, std::ostream* out)
{
    *out << c.scene << " " << c.screen;
}

class ModalShadeTest : public testing_support::EngineTest, public ::testing::WithParamInterface<ShadeCase>
{
protected:
    // Builds only the half of the interface the case needs. A scene name other than "World" gets
    // the statistics and battle screens. Two frames run before the test looks at anything.
    void SetUp() override
    {
        EngineTest::SetUp();
        screens::ScreensBuilder b;
        b.MakeInterface();
        // As the two scenes build their interfaces.
        if (std::string(GetParam().scene) == "World") {
            b.MakeHud();
        } else {
            b.MakeStatisticsScreen();
            b.MakeBattleScreens();
        }
        root = b.root();
        platform::Engine::StepFrames(2);
    }

    // Searches depth first, the node itself before its children, and returns the first match, or
    // null when no node has the name.
    static Node* Find(Node* n, const std::string& name)
    {
        if (n->name() == name)
            return n;
        for (int i = 0; i < n->childCount(); ++i)
            if (Node* found = Find(n->child(i), name))
                return found;
        return nullptr;
    }

    // The views of the screen that cover the whole widest screen.
    std::vector<platform::MeshRenderer*> Covers(Node* screen) const
    {
        // A renderer counts only when its mesh holds all nine probe points, so panels, buttons and
        // labels that miss even one corner are left out.
        std::vector<platform::MeshRenderer*> found;
        for (platform::MeshRenderer* r : screen->GetComponentsInChildren<platform::MeshRenderer>()) {
            const std::vector<Vector2> points = ProbePoints();
            if (std::all_of(points.begin(), points.end(), [&](Vector2 p) { return DrawnAt(root, r, p).has_value(); }))
                found.push_back(r);
        }
        return found;
    }

    // Checks that exactly one renderer covers the screen and that its colour is right at each
    // probe point. The offending points are gathered into one message, so a single failure shows
    // the whole pattern. The ASSERT leaves only this function, but it does so before covers[0] is
    // read.
    void ExpectOneShade(Node* screen, const std::string& when) const
    {
        const std::vector<platform::MeshRenderer*> covers = Covers(screen);
        ASSERT_EQ(covers.size(), 1u) << screen->name() << " " << when << ": one shade over the whole screen";
        std::ostringstream wrong;
        for (Vector2 p : ProbePoints()) {
            // The optional surely holds a value here, since Covers accepted this renderer at these
            // same points and no frame has run since.
            const Color drawn = *DrawnAt(root, covers[0], p);
            // Alpha may lie about 0.01 either side of 0.35, and the brightest colour channel may
            // reach 0.01.
            if (std::abs(drawn.a - 0.35f) > 0.01f || std::max({drawn.r, drawn.g, drawn.b}) > 0.01f)
                wrong << " (" << p.x << ", " << p.y << "): " << Describe(drawn);
        }
        EXPECT_EQ(wrong.str(), "") << screen->name() << " " << when << ": black at 0.35, not so at";
    }

    Node* root = nullptr;
};

TEST_P(ModalShadeTest, LetsTwoThirdsOfWhatLiesBehindShowThroughEverywhere)
{
    Node* screen = Find(root, GetParam().screen);
    ASSERT_NE(screen, nullptr) << GetParam().screen;
    ExpectOneShade(screen, "as built");
    // Switching the screen off and on, then running a frame, gives its components the chance to
    // redo their waking work, which must not change the shade or add a second one.
    screen->SetActive(false);
    screen->SetActive(true);
    platform::Engine::Step();
    ExpectOneShade(screen, "woken again");
}

INSTANTIATE_TEST_SUITE_P(Screens, ModalShadeTest,
                         ::testing::Values(ShadeCase{"World", "MessageDialog"}, ShadeCase{"World", "CapitalScreen"},
                                           ShadeCase{"World", "ConfirmDialog"}, ShadeCase{"World", "MenuConfirmDialog"},
                                           ShadeCase{"World", "TownScreen"}, ShadeCase{"World", "CastleScreen"},
                                           ShadeCase{"World", "RecruitScreen"}, ShadeCase{"World", "QuestScreen"},
                                           ShadeCase{"World", "RewardScreen"}, ShadeCase{"World", "TreasureScreen"},
                                           ShadeCase{"World", "PointerScreen"}, ShadeCase{"World", "CreatureDialog"},
                                           ShadeCase{"World", "PromotionScreen"}, ShadeCase{"Battle", "MagicScreen"},
                                           ShadeCase{"Battle", "SurrenderScreen"},
                                           ShadeCase{"Battle", "TutorialScreen"},
                                           ShadeCase{"Battle", "StatisticsScreen"}),
                         [](const ::testing::TestParamInfo<ShadeCase>& named) {
                             // Joins scene and screen into names such as WorldTownScreen.
                             // GoogleTest needs these to be unique and free of spaces and
                             // punctuation.
                             return std::string(named.param.scene) + named.param.screen;
                         });

} // namespace
