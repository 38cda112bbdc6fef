/*
 * Checks how a text renderer turns a string into a mesh of four corners and six indices per glyph,
 * and when it rebuilds, rewrites, recolours or leaves that mesh. The tests set a renderer up on an
 * inactive node and switch the node on, which does the first render. They then change text, colour
 * or font and read the mesh back through the node's mesh holder. Several write a public field
 * directly, to tell a stored value from an applied one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Render.h"
#include "platform/Renderers.h"
#include "tests/support/EngineFixture.h"
#include "ui/UIFont.h"
#include "ui/UITextRenderer.h"

using namespace ui;
using platform::Color;
using platform::Mesh;
using platform::MeshFilter;
using platform::Node;

namespace {

const Color kRed{1, 0, 0, 1};

class TextRendererTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        font = Node::Create("font")->AddComponent<UIFont>();
    }

    // A renderer on a new node with a mesh holder, its scene data set before the node becomes active.
    UITextRenderer* Make(const std::string& text, bool withFont = true)
    {
        Node* n = Node::Create("text");
        n->SetActive(false);
        n->AddComponent<MeshFilter>();
        auto* r = n->AddComponent<UITextRenderer>();
        r->textSource = text;
        if (withFont)
            r->font = font;
        // Activation does the first render, so callers get a finished mesh without calling Render.
        // Without a font no mesh appears.
        n->SetActive(true);
        return r;
    }
    static const std::shared_ptr<Mesh>& MeshOf(UITextRenderer* r)
    {
        return r->node()->GetComponent<MeshFilter>()->sharedMesh();
    }
    static void ExpectAllColors(const Mesh& mesh, Color c)
    {
        // A failed ASSERT leaves this helper but not the calling test. A mesh with neither
        // vertices nor colours passes, so this check says nothing about an empty mesh.
        ASSERT_EQ(mesh.colorData().size(), mesh.vertexData().size());
        for (const Color& v : mesh.colorData())
            EXPECT_TRUE(v == c) << v.r << " " << v.g << " " << v.b << " " << v.a;
    }

    UIFont* font = nullptr;
};

TEST_F(TextRendererTest, RendersFourCornersAndTwoTrianglesPerGlyphWhenEnabled)
{
    UITextRenderer* r = Make("hello");
    const auto& mesh = MeshOf(r);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->vertexCount(), 20);
    EXPECT_EQ(mesh->uvData().size(), 20u);
    ASSERT_EQ(mesh->triangleData().size(), 30u);
    // Indices 6 to 11 belong to the second glyph: the pattern 0 1 2, 2 3 0 shifted by the first
    // glyph's 4 corners.
    const std::vector<int32_t> second(mesh->triangleData().begin() + 6, mesh->triangleData().begin() + 12);
    EXPECT_EQ(second, (std::vector<int32_t>{4, 5, 6, 6, 7, 4}));
    ExpectAllColors(*mesh, Color::White());
    std::string why;
    EXPECT_TRUE(mesh->IsDrawable(&why)) << why;
}

TEST_F(TextRendererTest, GlyphCornersAndTexturePositionsFollowTheLayout)
{
    // "A" is code 65: column 1, row 4 of the default 16 x 16 grid. Centred and anchored at the top, the one glyph
    // of 10 x 10 spans x -5..5 and y 0..10.
    Node* n = Node::Create("text");
    n->SetActive(false);
    n->AddComponent<MeshFilter>();
    auto* r = n->AddComponent<UITextRenderer>();
    r->font = font;
    r->alignment = TextParser::Center;
    r->textSource = "A";
    n->SetActive(true);
    const Mesh& mesh = *MeshOf(r);
    ASSERT_EQ(mesh.vertexCount(), 4);
    const float c = 1.0f / 16.0f;
    // Corners run bottom left, top left, top right, bottom right, and the texture positions below
    // must keep the same order.
    const Vector3 corners[] = {{-5, 0, 0}, {-5, 10, 0}, {5, 10, 0}, {5, 0, 0}};
    // Texture v grows upwards while grid rows count from the top, so row 4 lies between v = 1 -
    // 5/16 = 0.6875 and 1 - 4/16 = 0.75. Column 1 spans u 0.0625 to 0.125.
    const Vector2 uvs[] = {{c, 1 - 5 * c}, {c, 1 - 4 * c}, {2 * c, 1 - 4 * c}, {2 * c, 1 - 5 * c}};
    for (int j = 0; j < 4; ++j) {
        EXPECT_FLOAT_EQ(mesh.vertexData()[j].x, corners[j].x) << j;
        EXPECT_FLOAT_EQ(mesh.vertexData()[j].y, corners[j].y) << j;
        EXPECT_FLOAT_EQ(mesh.uvData()[j].x, uvs[j].x) << j;
        EXPECT_FLOAT_EQ(mesh.uvData()[j].y, uvs[j].y) << j;
    }
}

TEST_F(TextRendererTest, SameGlyphCountRewritesPlacesOnlyAndAnotherCountRebuildsEverything)
{
    UITextRenderer* r = Make("hello");
    const std::vector<Vector2> helloUv = MeshOf(r)->uv();
    const std::vector<int32_t> triangles = MeshOf(r)->triangles();
    // Changed behind the renderer's back, so only a full build picks it up.
    r->colorSource = kRed;

    r->SetText("world");
    EXPECT_EQ(MeshOf(r)->vertexCount(), 20);
    EXPECT_NE(MeshOf(r)->uv(), helloUv);
    EXPECT_EQ(MeshOf(r)->triangles(), triangles);
    // Five glyphs again, so the vertex colours stay white although colorSource is already red.
    ExpectAllColors(*MeshOf(r), Color::White());

    // Six glyphs need 24 corners and 36 indices, so the full build runs and takes the red along.
    r->SetText("worlds");
    EXPECT_EQ(MeshOf(r)->vertexCount(), 24);
    EXPECT_EQ(MeshOf(r)->triangleData().size(), 36u);
    ExpectAllColors(*MeshOf(r), kRed);
}

TEST_F(TextRendererTest, EmptyTextClearsTheMeshAndTheNextTextBuildsItAgain)
{
    UITextRenderer* r = Make("hello");
    // Kept to prove that clearing empties the mesh object in place. The later checks through this
    // pointer rely on that object staying in use.
    const Mesh* mesh = MeshOf(r).get();
    r->SetText("");
    EXPECT_EQ(MeshOf(r).get(), mesh);
    EXPECT_EQ(mesh->vertexCount(), 0);
    EXPECT_TRUE(mesh->triangleData().empty());
    EXPECT_TRUE(mesh->colorData().empty());
    r->SetText("hello");
    EXPECT_EQ(mesh->vertexCount(), 20);
    EXPECT_EQ(mesh->triangleData().size(), 30u);
    ExpectAllColors(*mesh, Color::White());
    // Spaces alone lay out no glyph either.
    r->SetText("  ");
    EXPECT_EQ(mesh->vertexCount(), 0);
}

TEST_F(TextRendererTest, WritingTheHeldTextDoesNotRenderButRenderDoes)
{
    UITextRenderer* r = Make("ab");
    const std::vector<Vector3> before = MeshOf(r)->vertices();
    // Writing the field redraws nothing, and SetText skips a text equal to the held one, so the
    // new size waits for Render.
    r->fontSize = 20.0f;
    r->SetText("ab");
    EXPECT_EQ(MeshOf(r)->vertices(), before);
    r->Render();
    EXPECT_NE(MeshOf(r)->vertices(), before);
}

TEST_F(TextRendererTest, ColourChangesRecolourEveryVertexAndLeaveThePlaces)
{
    UITextRenderer* r = Make("a b");
    const std::vector<Vector3> places = MeshOf(r)->vertices();
    // SetAlpha keeps red, green and blue. SetColor then replaces the alpha too, which is why it
    // reads 1 again at the end.
    r->SetAlpha(0.5f);
    ExpectAllColors(*MeshOf(r), Color{1, 1, 1, 0.5f});
    r->SetColor(kRed);
    ExpectAllColors(*MeshOf(r), kRed);
    EXPECT_EQ(MeshOf(r)->vertices(), places);
    EXPECT_FLOAT_EQ(r->alpha(), 1.0f);
}

TEST_F(TextRendererTest, ColourBeforeAnyMeshIsKeptForTheFirstBuild)
{
    // No font yet: nothing renders, so there is no mesh to recolour.
    UITextRenderer* r = Make("abc", false);
    EXPECT_FALSE(MeshOf(r));
    r->SetColor(kRed);
    EXPECT_FALSE(MeshOf(r));
    r->font = font;
    r->Render();
    ExpectAllColors(*MeshOf(r), kRed);

    // An empty text stores the colour without applying it; the next text is built in it.
    UITextRenderer* empty = Make("");
    empty->SetColor(Color{0, 0, 1, 1});
    empty->SetText("xy");
    ExpectAllColors(*MeshOf(empty), Color{0, 0, 1, 1});
}

TEST_F(TextRendererTest, ColourOnAMeshItDidNotBuildCoversEachOfItsVertices)
{
    UITextRenderer* r = Make("abc", false);
    auto authored = std::make_shared<Mesh>();
    // Three vertices cannot come from whole glyphs of four, so the number of colours has to follow
    // the mesh and not the text.
    authored->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    r->node()->GetComponent<MeshFilter>()->SetSharedMesh(authored);
    r->SetColor(kRed);
    ASSERT_TRUE(MeshOf(r));
    EXPECT_EQ(MeshOf(r)->colorData().size(), 3u);
    ExpectAllColors(*MeshOf(r), kRed);
}

TEST_F(TextRendererTest, WithoutAFontNothingIsRenderedOrCleared)
{
    UITextRenderer* r = Make("abc", false);
    auto authored = std::make_shared<Mesh>();
    authored->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    r->node()->GetComponent<MeshFilter>()->SetSharedMesh(authored);
    // With a font an empty text would clear the mesh. Without one the three authored vertices stay
    // and both sizes read 0.
    r->SetText("");
    r->Render();
    EXPECT_EQ(MeshOf(r)->vertexCount(), 3);
    EXPECT_FLOAT_EQ(r->textWidth(), 0.0f);
    EXPECT_FLOAT_EQ(r->textHeight(), 0.0f);
}

TEST_F(TextRendererTest, TextHeightCountsTheLastLayoutsLinesAndWidthIgnoresWrapping)
{
    Node* n = Node::Create("text");
    n->SetActive(false);
    n->AddComponent<MeshFilter>();
    auto* r = n->AddComponent<UITextRenderer>();
    r->font = font;
    r->lineSpace = 12.0f;
    r->textSource = "a b c";
    r->wrapWords = true;
    EXPECT_FLOAT_EQ(r->textHeight(), 0.0f);
    n->SetActive(true);
    // A wrap box of width 0 puts every word on a line of its own.
    EXPECT_FLOAT_EQ(r->textHeight(), 36.0f);
    EXPECT_FLOAT_EQ(r->textWidth(), 32.0f);
    r->SetText("a#b");
    // The # breaks the line, giving 2 lines x 12 = 24, yet it still counts towards the width of
    // 30.
    EXPECT_FLOAT_EQ(r->textHeight(), 24.0f);
    EXPECT_FLOAT_EQ(r->textWidth(), 30.0f);
    // The height reads the current line space, the width the current size, before any new layout.
    r->lineSpace = 5.0f;
    r->fontSize = 20.0f;
    // Still the 2 lines of the last layout, so 2 x 5 = 10, while the width doubles with the size
    // from 30 to 60.
    EXPECT_FLOAT_EQ(r->textHeight(), 10.0f);
    EXPECT_FLOAT_EQ(r->textWidth(), 60.0f);
}

TEST_F(TextRendererTest, ACopiedTextDrawsIntoAMeshOfItsOwn)
{
    UITextRenderer* original = Make("ab");
    Node* copyNode = platform::Instantiate(original->node());
    auto* copy = copyNode->GetComponent<UITextRenderer>();
    ASSERT_TRUE(copy);
    // Four glyphs in the copy against two in the original: a shared mesh would show 16 vertices on
    // both sides.
    copy->SetText("abcd");
    EXPECT_EQ(MeshOf(copy)->vertexCount(), 16);
    EXPECT_EQ(MeshOf(original)->vertexCount(), 8);
    // The font lives outside the copied node, so both renderers keep pointing at the same one.
    EXPECT_EQ(copy->font.get(), font);
}

} // namespace
