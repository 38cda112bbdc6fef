/*
 * Exercises the plane editors as components on live nodes. Activation builds a mesh from the
 * stored source fields into the node's MeshFilter, setters then rewrite that mesh, and disabling
 * and enabling builds it again. The build and the setters do not always give the same result for
 * the same values, and several tests fix exactly those differences. Expected positions follow from
 * the defaults seen here: a size of 64, a border of 16 and a texture border of one third.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "foundation/MeshEditor.h"
#include "tests/foundation/MeshTestSupport.h"
#include "tests/support/EngineFixture.h"

using namespace foundation;
using namespace mesh_test;
using platform::Mesh;
using platform::MeshFilter;
using platform::Node;

namespace {

class MeshEditorTest : public testing_support::EngineTest
{
protected:
    // An editor with its scene data set before its node becomes active, as a scene builds it.
    template <class E> E* Make(const std::function<void(E&)>& sceneData = {})
    {
        // The editor reads its source fields when the node becomes active, so they have to be
        // filled in while it is still inactive.
        Node* n = Node::Create("panel");
        n->SetActive(false);
        n->AddComponent<MeshFilter>();
        E* editor = n->AddComponent<E>();
        if (sceneData)
            sceneData(*editor);
        n->SetActive(true);
        return editor;
    }
    // The reference belongs to the mesh now in the filter. Fetch it again after a call that
    // replaces the mesh, such as SetVertical.
    static Mesh& MeshOf(platform::Component* c) { return *c->GetComponent<MeshFilter>()->sharedMesh(); }
    // Enabling again runs the build from the stored values, which shows what an edit stored as
    // opposed to what it merely drew.
    static void Rebuild(platform::Component* c)
    {
        c->SetEnabled(false);
        c->SetEnabled(true);
    }
};

// Vertices of the nine-slice grid by column (left to right) and by row (bottom to top).
const std::vector<int> kColumns = {8, 10, 13, 14};
// Vertex 8 is the bottom-left corner and starts both lists. The other entries of kColumns do not
// all lie in one row: the bottom row is 8, 11, 13 and 15.
const std::vector<int> kRows = {8, 9, 0, 1};

TEST_F(MeshEditorTest, NewPlaneShowsA64QuadWithTheWholeTexture)
{
    auto* e = Make<PlaneEditor>();
    const Mesh& m = MeshOf(e);
    EXPECT_THAT(Xs(m, {0, 1, 2, 3}), Near({-32, -32, 32, 32}));
    EXPECT_THAT(Ys(m, {0, 1, 2, 3}), Near({-32, 32, 32, -32}));
    EXPECT_THAT(Us(m, {0, 1, 2, 3}), Near({0, 0, 1, 1}));
    EXPECT_THAT(Vs(m, {0, 1, 2, 3}), Near({0, 1, 1, 0}));
}

// Mesh v grows upwards while the rectangle's y grows downwards, so y 0 with height 0.25 becomes v
// from 1 - 0.25 = 0.75 up to 1.
TEST_F(MeshEditorTest, PlaneTextureRectangleIsMeasuredFromTheTop)
{
    auto* e = Make<PlaneEditor>();
    e->SetUV(Rect{0, 0, 0.5f, 0.25f});
    EXPECT_THAT(Us(MeshOf(e), {0, 1, 2, 3}), Near({0, 0, 0.5f, 0.5f}));
    EXPECT_THAT(Vs(MeshOf(e), {0, 1, 2, 3}), Near({0.75f, 1, 1, 0.75f}));
}

TEST_F(MeshEditorTest, EditsRewriteTheMeshInPlace)
{
    auto* e = Make<PlaneNineEditor>();
    // Anyone holding the mesh sees the edits only as long as none of these five setters swaps it
    // for a new one.
    const Mesh* before = &MeshOf(e);
    e->SetSize(Vector2(100, 40));
    e->SetBorder(Vector2(8, 8));
    e->SetUV(Rect{0, 0, 0.5f, 0.5f});
    e->SetColor(Color{1, 0, 0, 1});
    e->SetAlpha(0.5f);
    EXPECT_EQ(&MeshOf(e), before);
}

TEST_F(MeshEditorTest, NineSliceGridFollowsSizeBorderAndRate)
{
    // The inner lines stand one border of 16 in from the edges: 50 - 16 = 34 across and 20 - 16 =
    // 4 up. The texture is cut at thirds whatever the panel's size.
    auto* e = Make<PlaneNineEditor>([](PlaneNineEditor& p) { p.sizeSource = Vector2(100, 40); });
    const Mesh& m = MeshOf(e);
    EXPECT_THAT(Xs(m, kColumns), Near({-50, -34, 34, 50}));
    EXPECT_THAT(Ys(m, kRows), Near({-20, -4, 4, 20}));
    EXPECT_THAT(Us(m, kColumns), Near({0, 1.0f / 3, 2.0f / 3, 1}));
    EXPECT_THAT(Vs(m, kRows), Near({0, 1.0f / 3, 2.0f / 3, 1}));
    // Every vertex of a column shares its x, and of a row its y.
    for (int v : {9, 0, 1})
        EXPECT_EQ(m.vertexData()[v].x, -50.0f);
    for (int v : {15, 13, 11})
        EXPECT_EQ(m.vertexData()[v].y, -20.0f);
}

TEST_F(MeshEditorTest, NineSliceSmallerThanItsBordersDependsOnHowItGotThere)
{
    // Half of 20 is 10, less than the border of 16, so the size step widens the outer edges to 16
    // and puts the inner lines at 16 - 16 = 0. The border step that follows in a build uses
    // min(16, 10) = 10 and moves the inner lines to 16 - 10 = 6.
    auto* e = Make<PlaneNineEditor>([](PlaneNineEditor& p) { p.sizeSource = Vector2(20, 20); });
    // The build applies the border after the size, and the border step clamps to half the panel.
    EXPECT_THAT(Xs(MeshOf(e), kColumns), Near({-16, -6, 6, 16}));
    // A later size write alone leaves an empty middle column with full borders.
    e->SetSize(Vector2(20, 20));
    EXPECT_THAT(Xs(MeshOf(e), kColumns), Near({-16, 0, 0, 16}));
}

TEST_F(MeshEditorTest, NineSliceBorderIsStoredAsGivenButDrawnAtMostHalfThePanel)
{
    auto* e = Make<PlaneNineEditor>([](PlaneNineEditor& p) { p.sizeSource = Vector2(40, 40); });
    e->SetBorder(Vector2(30, 30));
    // The getter returns the full 30, while the drawing uses min(30, 20) = 20, so both inner lines
    // meet at 0. Read the border back for its stored value, not for what is drawn.
    EXPECT_EQ(e->border(), Vector2(30, 30));
    EXPECT_THAT(Xs(MeshOf(e), kColumns), Near({-20, 0, 0, 20}));
    EXPECT_THAT(Ys(MeshOf(e), kRows), Near({-20, 0, 0, 20}));
}

TEST_F(MeshEditorTest, ThreeSliceSwitchesArrangementWithANewMesh)
{
    auto* e = Make<PlaneThreeEditor>([](PlaneThreeEditor& p) { p.sizeSource = Vector2(100, 20); });
    EXPECT_THAT(Xs(MeshOf(e), {0, 2, 4, 6}), Near({-50, -34, 34, 50}));
    EXPECT_THAT(Ys(MeshOf(e), {0, 1}), Near({-10, 10}));
    const Mesh* horizontal = &MeshOf(e);
    e->SetSize(Vector2(20, 100));
    // The two arrangements have different triangles, so switching builds another mesh instead of
    // moving vertices. Pointers to the earlier mesh no longer show the panel.
    e->SetVertical(true);
    EXPECT_NE(&MeshOf(e), horizontal);
    EXPECT_THAT(Ys(MeshOf(e), {0, 2, 4, 6}), Near({-50, -34, 34, 50}));
    EXPECT_THAT(Xs(MeshOf(e), {0, 1}), Near({-10, 10}));
    EXPECT_EQ(MeshOf(e).triangles(), MeshBuilder::CreatePlaneTree(true)->triangles());
    // Rewriting the same value still rebuilds.
    const Mesh* vertical = &MeshOf(e);
    e->SetVertical(true);
    EXPECT_NE(&MeshOf(e), vertical);
}

// Unlike the nine-slice, nothing is clamped here: the inner lines land at -10 + 16 = 6 and 10 - 16
// = -6, past each other.
TEST_F(MeshEditorTest, ThreeSliceShorterThanTwoBordersCrossesItsInnerVertices)
{
    auto* e = Make<PlaneThreeEditor>([](PlaneThreeEditor& p) { p.sizeSource = Vector2(20, 20); });
    EXPECT_THAT(Xs(MeshOf(e), {0, 2, 4, 6}), Near({-10, 6, -6, 10}));
}

TEST_F(MeshEditorTest, ThreeSliceVerticalTextureRunsAlongTheBar)
{
    auto* e = Make<PlaneThreeEditor>([](PlaneThreeEditor& p) {
        p.verticalSorce = true;
        p.borderUVRateSource = 0.25f;
    });
    // The border rate of 0.25 applies along the bar, giving v 0, 0.25, 0.75 and 1, while u just
    // spans the rectangle from 0.5 to 1 across it.
    e->SetUV(Rect{0.5f, 0, 0.5f, 1});
    EXPECT_THAT(Vs(MeshOf(e), {0, 2, 4, 6}), Near({0, 0.25f, 0.75f, 1}));
    EXPECT_THAT(Us(MeshOf(e), {0, 1}), Near({0.5f, 1}));
}

// One cut of a 64-wide plane. The right edge is expected at -32 + 64 * ratio, so 0.25 gives -16.
// The anchor picks the end of the texture that stays: for the same ratio, Left shows 0 to 0.25 and
// Right 0.75 to 1.
struct CutCase
{
    MutablePlaneEditor::UVAnchor anchor;
    float ratio;
    float right;
    float u0;
    float u1;
};

TEST_F(MeshEditorTest, CutKeepsTheLeftEdgeAndShowsThePartOfTheTextureAtItsAnchor)
{
    const CutCase cases[] = {
        {MutablePlaneEditor::UVAnchor::Left, 0.25f, -16, 0, 0.25f},
        {MutablePlaneEditor::UVAnchor::Right, 0.25f, -16, 0.75f, 1},
        {MutablePlaneEditor::UVAnchor::Left, 0.0f, -32, 0, 0},
        {MutablePlaneEditor::UVAnchor::Left, 1.0f, 32, 0, 1},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.ratio);
        // Each case gets its own editor, since the anchor is set before the build and a former cut
        // would otherwise carry over.
        auto* e = Make<MutablePlaneEditor>([&](MutablePlaneEditor& p) { p.uvAnchor = c.anchor; });
        e->Cut(c.ratio);
        EXPECT_THAT(Xs(MeshOf(e), {0, 1, 2, 3}), Near({-32, -32, c.right, c.right}));
        EXPECT_THAT(Us(MeshOf(e), {0, 2}), Near({c.u0, c.u1}));
    }
}

// The ratio is kept and applied again by a build, but SetSize draws the whole width even when the
// size is unchanged. A caller that resizes a cut plane has to cut it again.
TEST_F(MeshEditorTest, CutSurvivesARebuildAndASizeWriteShowsTheFullSize)
{
    auto* e = Make<MutablePlaneEditor>();
    e->Cut(0.5f);
    Rebuild(e);
    EXPECT_THAT(Xs(MeshOf(e), {0, 2}), Near({-32, 0}));
    e->SetSize(Vector2(64, 64));
    EXPECT_THAT(Xs(MeshOf(e), {0, 2}), Near({-32, 32}));
}

TEST_F(MeshEditorTest, UnchangedColourAndAlphaLeaveTheColoursUntouched)
{
    auto* e = Make<PlaneEditor>();
    Mesh& m = MeshOf(e);
    e->SetAlpha(0.5f);
    // Wipes the marks left by the build and the first alpha write, so a mark seen later can only
    // come from the calls below.
    m.ClearDirty(Mesh::kAll);
    e->SetAlpha(0.5f);
    EXPECT_EQ(m.dirtyMask() & Mesh::kColors, 0u);
    // A difference of 0.000001 counts as the same colour. The comparison is with the stored
    // colour, not with the mesh, whose alpha is 0.5 by now.
    e->SetColor(Color{1, 1, 1, 1.000001f});
    EXPECT_EQ(m.dirtyMask() & Mesh::kColors, 0u);
    e->SetColor(Color{1, 1, 0.9f, 1});
    EXPECT_NE(m.dirtyMask() & Mesh::kColors, 0u);
}

// SetColor draws the alpha of 0.5 but does not store it as the panel's alpha. That is still 1, and
// the rebuild puts it back.
TEST_F(MeshEditorTest, ColourCarriesItsOwnAlphaUntilARebuildAppliesTheStoredAlpha)
{
    auto* e = Make<PlaneEditor>();
    e->SetColor(Color{1, 0, 0, 0.5f});
    EXPECT_EQ(MeshOf(e).colors(), std::vector<Color>(4, Color{1, 0, 0, 0.5f}));
    Rebuild(e);
    EXPECT_EQ(MeshOf(e).colors(), std::vector<Color>(4, Color{1, 0, 0, 1}));
}

TEST_F(MeshEditorTest, SlicedPanelsIgnoreTheStoredColourWhenBuilt)
{
    const Color red{1, 0, 0, 1};
    auto* e = Make<PlaneNineEditor>([&](PlaneNineEditor& p) {
        p.colorSource = red;
        p.alphaSource = 0.5f;
    });
    EXPECT_EQ(MeshOf(e).colors(), std::vector<Color>(16, (Color{1, 1, 1, 0.5f})));
    // Red equals the stored colour, so the call changes nothing and the panel stays white. Blue
    // differs and is written together with its own alpha, replacing the 0.5.
    e->SetColor(red);
    EXPECT_EQ(MeshOf(e).colors()[0], (Color{1, 1, 1, 0.5f}));
    e->SetColor(Color{0, 0, 1, 1});
    EXPECT_EQ(MeshOf(e).colors(), std::vector<Color>(16, (Color{0, 0, 1, 1})));
}

// The stored alpha of 1 is passed over in favour of the colour's 0.25, the reverse of what a
// rebuilt PlaneEditor does.
TEST_F(MeshEditorTest, MutablePlaneBuildsWithTheColoursOwnAlpha)
{
    auto* e = Make<MutablePlaneEditor>([](MutablePlaneEditor& p) {
        p.colorSource = Color{0, 1, 0, 0.25f};
        p.alphaSource = 1.0f;
    });
    EXPECT_EQ(MeshOf(e).colors()[0], (Color{0, 1, 0, 0.25f}));
}

TEST_F(MeshEditorTest, EditsOfAMeshOfAnotherShapeOnlyStoreTheValue)
{
    auto* e = Make<PlaneEditor>();
    // A 16-vertex mesh takes the place of the editor's quad. Writing four corners into it would
    // tear it, so the edit must recognise the mismatch and leave the vertices alone.
    e->GetComponent<MeshFilter>()->SetSharedMesh(MeshBuilder::CreatePlaneNine());
    const auto before = MeshOf(e).vertices();
    e->SetSize(Vector2(10, 10));
    EXPECT_EQ(MeshOf(e).vertices(), before);
    EXPECT_EQ(e->size(), Vector2(10, 10));
    // The build replaces the foreign mesh with a quad of the size stored meanwhile, 10 wide and so
    // from -5 to 5.
    Rebuild(e);
    EXPECT_THAT(Xs(MeshOf(e), {0, 2}), Near({-5, 5}));
}

} // namespace
