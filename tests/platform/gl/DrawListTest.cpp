/*
 * Checks how a draw list turns the scene's renderers into batches and instances for one camera,
 * without a graphics window. Build is the entry point: it filters by layer, culls by view and clip
 * rectangle and groups what is left, and the tests then read its statistics, batches and
 * instances. Results describe the latest build only, so they are read before the next one. The
 * list also remembers renderers between builds, and many tests build, change one thing and build
 * again to prove that the change was noticed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/gl/DrawList.h"
#include "tests/support/WindowFixture.h"

using namespace platform;
using testing_support::Drawn;
using testing_support::OrthoCamera;
using testing_support::QuadMesh;
using testing_support::Solid;

namespace {

// The list is plain CPU work: no window needed.
class DrawListTest : public testing_support::EngineTest
{
protected:
    // One list serves all builds of a test, even for different cameras, so what it remembers from
    // one build is put to use in the next.
    DrawList list;
};

TEST_F(DrawListTest, ACameraWalksOnlyTheLayersItDrawsAndALayerChangeMovesTheRenderer)
{
    auto mesh = QuadMesh(1.0f);
    auto material = Solid({1, 1, 1, 1});
    std::vector<MeshRenderer*> world;
    for (int i = 0; i < 3; ++i)
        world.push_back(Drawn(mesh, material, Vector3(static_cast<float>(i), 0.0f, 0.0f), 0));
    for (int i = 0; i < 2; ++i)
        Drawn(mesh, material, Vector3(static_cast<float>(i), 1.0f, 0.0f), 30);
    // The mask has one bit per layer: 1u << 0 draws layer 0 alone, 1u << 30 layer 30 alone.
    Camera* main = OrthoCamera(5.0f, 1u << 0);
    Camera* ui = OrthoCamera(5.0f, 1u << 30);

    list.Build(*main);
    // Three rather than five: renderers on layers the camera does not draw are not even counted as
    // considered.
    EXPECT_EQ(list.stats().considered, 3);
    EXPECT_EQ(list.stats().instances, 3);
    list.Build(*ui);
    EXPECT_EQ(list.stats().considered, 2);

    // The middle one of the three moves, so its old layer has to close a gap: layer 0 goes from 3
    // to 2 and layer 30 from 2 to 3.
    world[1]->node()->SetLayer(30);
    list.Build(*main);
    EXPECT_EQ(list.stats().instances, 2);
    list.Build(*ui);
    EXPECT_EQ(list.stats().instances, 3) << "the moved renderer is drawn by the camera of its new layer";
}

TEST_F(DrawListTest, MaterialsAlikeButForColourShareABatchWhateverOrderTheirPropertiesWereSetIn)
{
    Shader layered;
    layered.name = "Test/Layered";
    layered.textures = {"_MainTex", "_OverTex"};
    layered.colors = {"_Color"};
    ASSERT_NE(Shader::Register(layered), nullptr);
    auto mesh = QuadMesh(1.0f);
    auto picture = std::make_shared<Texture2D>(2, 2);
    auto overlay = std::make_shared<Texture2D>(2, 2);
    auto a = std::make_shared<Material>("Test/Layered");
    // One material sets the overlay first and by name, the other sets it last and by property id.
    // A batch key that depended on insertion order would split these two.
    a->SetTexture("_OverTex", overlay);
    a->SetMainTexture(picture);
    a->SetColor(Color{1, 0, 0, 1});
    auto b = std::make_shared<Material>("Test/Layered");
    b->SetMainTexture(picture);
    b->SetTexture(Material::PropertyId("_OverTex"), overlay);
    b->SetColor(Color{0, 0, 1, 1});
    Drawn(mesh, a, Vector3(-1.0f, 0.0f, 0.0f));
    Drawn(mesh, b, Vector3(1.0f, 0.0f, 0.0f));
    list.Build(*OrthoCamera());
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.batches()[0].count, 2u);
    // The sum does not depend on which instance comes first: (1, 0, 0, 1) + (0, 0, 1, 1) = (1, 0,
    // 1, 2). Colour travels with the instance as a tint, which is why it need not split a batch.
    EXPECT_EQ(list.instances()[0].tint + list.instances()[1].tint, Vector4(1, 0, 1, 2)) << "each keeps its colour";
}

TEST_F(DrawListTest, ClipRectanglesSplitBatchesLandOnTheirPixelsAndCullWhatTheyHide)
{
    // 1136 x 640 at size 5: 64 pixels a unit, the origin at (568, 320).
    auto mesh = QuadMesh(1.0f);
    auto material = Solid({1, 1, 1, 1});
    Drawn(mesh, material, Vector3(-3.0f, 0.0f, 0.0f));
    // Both quads carry an equal rectangle in world units, so they can share one batch; the
    // unclipped quad at -3 needs its own although mesh and material are the same.
    for (float x : {0.0f, 1.0f})
        Drawn(mesh, material, Vector3(x, 0.0f, 0.0f))->SetClipRect(Rect{0.0f, -0.5f, 1.5f, 1.0f});
    // Its left edge lies at 568 + 20 * 64 = 1848 pixels, beyond the picture's width of 1136, so
    // nothing of the quad could show even though the quad itself is in view.
    Drawn(mesh, material, Vector3(2.0f, 0.0f, 0.0f))->SetClipRect(Rect{20.0f, 0.0f, 1.0f, 1.0f}); // off the picture
    Camera* camera = OrthoCamera();

    struct Case
    {
        const char* what;
        std::optional<Rect> cameraClip;
        Camera::PixelBox expected;
    };
    // The renderers' rectangle starts at x 568 and y 320 - 32 = 288 and measures 1.5 * 64 = 96 by
    // 64 pixels. The camera's clip is already in pixels: it cuts the width to 600.5 - 568 = 32.5,
    // widened to 33 so that the partly covered column is kept, and the height to 300 - 288 = 12.
    const Case cases[] = {
        {"the renderers' rectangle", std::nullopt, {568, 288, 96, 64}},
        {"within the camera's clip", Rect{0.0f, 0.0f, 600.5f, 300.0f}, {568, 288, 33, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera->clipRect = c.cameraClip;
        list.Build(*camera);
        EXPECT_EQ(list.stats().culled, 1) << "the one clipped off the picture";
        ASSERT_EQ(list.batches().size(), 2u);
        const DrawList::Batch* clipped = nullptr;
        for (const DrawList::Batch& b : list.batches()) {
            // The flag reflects a rectangle of the renderer's own; the batch without one stays
            // unflagged even in the case where the camera has a clip.
            if (!b.clipped)
                EXPECT_EQ(b.count, 1u);
            else
                clipped = &b;
        }
        ASSERT_NE(clipped, nullptr);
        EXPECT_EQ(clipped->count, 2u) << "one rectangle, one batch";
        EXPECT_EQ(clipped->clip, c.expected);
    }
}

} // namespace

namespace {

// An entry keeps the mesh it found while only its node moves; a mesh holder that takes another mesh, or whose mesh
// is edited, is seen at the next build even when the node moved in the same frame.
TEST_F(DrawListTest, AMovedNodeKeepsItsMeshUntilItsHolderChangesIt)
{
    auto small = QuadMesh(1.0f);
    auto large = QuadMesh(3.0f);
    MeshRenderer* r = Drawn(small, Solid({1, 1, 1, 1}), Vector3(0.0f), 0);
    Camera* camera = OrthoCamera(5.0f, 1u << 0);
    // Builds again on each call and returns the mesh of the single batch, or null when nothing was
    // drawn, so that an empty list fails the comparison instead of being indexed.
    auto drawn = [&] {
        list.Build(*camera);
        EXPECT_EQ(list.batches().size(), 1u);
        return list.batches().empty() ? nullptr : list.batches()[0].mesh;
    };
    EXPECT_EQ(drawn(), small.get());
    r->node()->SetLocalPosition(Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(drawn(), small.get());
    EXPECT_FLOAT_EQ(list.instances()[0].model[3].x, 1.0f) << "the new pose is drawn";

    r->node()->SetLocalPosition(Vector3(2.0f, 0.0f, 0.0f));
    // The move alone would let the entry keep its mesh. Changing both before one build shows that
    // the cheaper path for moved nodes does not hide the new mesh.
    r->GetComponent<MeshFilter>()->SetSharedMesh(large);
    EXPECT_EQ(drawn(), large.get()) << "a mesh taken in the frame the node moved";

    // Moved out of view by an edit of the mesh alone: the bounds follow the edit.
    std::vector<Vector3> far(large->vertices().size(), Vector3(40.0f, 0.0f, 0.0f));
    // The node stays at x 2, so the vertices now stand at x 42, while the view reaches only 568 /
    // 64 = 8.875 units to each side. Bounds kept from before the edit would still count as
    // visible.
    large->SetVertices(far);
    list.Build(*camera);
    EXPECT_EQ(list.stats().culled, 1);
}

// A camera looks again only at the nodes that moved: every way a node's world matrix can change must reach it.
TEST_F(DrawListTest, ARendererMovedIntoViewIsDrawnWhateverMovedIt)
{
    struct Case
    {
        const char* name;
        std::function<void(Node& parent, MeshRenderer& r)> move;
    };
    // Far outside the view's half width of 8.875, so a renderer here is culled until its case
    // moves it to x 1.
    const Vector3 far(40.0f, 0.0f, 0.0f);
    const Case cases[] = {
        {"its own node", [](Node&, MeshRenderer& r) { r.node()->SetPosition(Vector3(1.0f, 0.0f, 0.0f)); }},
        {"its parent", [](Node& parent, MeshRenderer&) { parent.SetPosition(Vector3(1.0f, 0.0f, 0.0f)); }},
        {"a new parent",
         [](Node&, MeshRenderer& r) {
             Node* there = Node::Create("there");
             there->SetPosition(Vector3(1.0f, 0.0f, 0.0f));
             r.node()->SetParent(there, false);
             // Zeroed after the change of parent, so the renderer stands exactly where its new
             // parent does, at x 1, and the check shared by all cases holds.
             r.node()->SetLocalPosition(Vector3(0.0f));
         }},
        {"a move read back before the next",
         [](Node&, MeshRenderer& r) {
             r.node()->SetPosition(Vector3(30.0f, 0.0f, 0.0f));
             // Reading the position brings the node's world state up to date between two moves.
             // The second move must still be reported, or the renderer would stay culled at x 30.
             EXPECT_EQ(r.node()->position().x, 30.0f);
             r.node()->SetPosition(Vector3(1.0f, 0.0f, 0.0f));
         }},
        {"its node, after another renderer on it left",
         [](Node&, MeshRenderer& r) {
             // GetComponent finds the renderer added first, not the one passed in. Once it is
             // disabled, the node's moves must still reach the renderer that remains.
             auto* first = r.node()->GetComponent<MeshRenderer>();
             first->SetEnabled(false);
             r.node()->SetPosition(Vector3(1.0f, 0.0f, 0.0f));
         }},
    };
    auto mesh = QuadMesh(1.0f);
    auto material = Solid({1, 1, 1, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nodes and cameras of the preceding case are gone after this, but the list is the
        // fixture's and carries over, so it must also let go of what it remembered about them.
        Restart();
        Camera* camera = OrthoCamera(5.0f, 1u << 0);
        Node* parent = Node::Create("parent");
        parent->SetPosition(far);
        MeshRenderer* r = Drawn(mesh, material, Vector3(0.0f), 0, parent);
        // The setup depends on the wording of the case's name: changing that text without changing
        // this search would drop the second renderer and leave the case with none to draw.
        if (std::string(c.name).find("another renderer") != std::string::npos) {
            // The one that stays came second.
            auto* second = r->node()->AddComponent<MeshRenderer>();
            second->SetSharedMaterial(material);
            r = second;
        }
        list.Build(*camera);
        EXPECT_EQ(list.stats().instances, 0);
        c.move(*parent, *r);
        list.Build(*camera);
        ASSERT_EQ(list.stats().instances, 1);
        EXPECT_FLOAT_EQ(list.instances()[0].model[3].x, 1.0f);
        // The way back matters too: a renderer once found visible must be tested again when it
        // moves, not kept in the picture.
        r->node()->SetPosition(far);
        list.Build(*camera);
        EXPECT_EQ(list.stats().instances, 0) << "and moved out again";
    }
}

// Renderers standing still where the view is not are passed by a cell at a time; what moves, changes its mesh or
// comes into the view's cells is looked at again.
TEST_F(DrawListTest, RenderersStandingStillOutsideTheViewAreNotLookedAt)
{
    auto mesh = QuadMesh(1.0f);
    auto material = Solid({1, 1, 1, 1});
    std::vector<MeshRenderer*> far;
    // Fills a block 50 wide and 10 high, from x 100 to 149 and y 0 to 9, all of it far outside the
    // view.
    for (int i = 0; i < 500; ++i)
        far.push_back(
            Drawn(mesh, material, Vector3(100.0f + static_cast<float>(i % 50), static_cast<float>(i / 50), 0)));
    for (int i = 0; i < 3; ++i)
        Drawn(mesh, material, Vector3(static_cast<float>(i), 0.0f, 0.0f));
    Camera* camera = OrthoCamera(5.0f, 1u << 0);
    list.Build(*camera);
    EXPECT_EQ(list.stats().instances, 3);
    // The first build has no bounds to go by and looks at all 503; the counter for visited
    // renderers drops only from the second build on.
    EXPECT_EQ(list.stats().considered, 503);
    EXPECT_EQ(list.stats().culled, 500);
    list.Build(*camera);
    EXPECT_EQ(list.stats().visited, 3) << "once measured, the far ones stand in cells the view misses";

    far[7]->node()->SetPosition(Vector3(-2.0f, 1.0f, 0.0f));
    list.Build(*camera);
    EXPECT_EQ(list.stats().instances, 4) << "moved into view";
    // The three near ones and the one that moved; its 499 former neighbours are still passed over.
    EXPECT_EQ(list.stats().visited, 4);

    // A mesh of its own, because the others share one: rewriting the shared vertices would shift
    // every renderer in the scene.
    auto edited = QuadMesh(1.0f);
    far[8]->GetComponent<MeshFilter>()->SetSharedMesh(edited);
    list.Build(*camera);
    EXPECT_EQ(list.stats().instances, 4);
    // Its vertices rewritten to stand in the view while its node stays far away.
    std::vector<Vector3> near = edited->vertices();
    // The node stands at (108, 0, 0), so taking its position off each vertex puts the quad around
    // the world's origin. Only the mesh's bounds bring it into view, as the node never moves.
    for (Vector3& v : near)
        v -= far[8]->node()->position();
    edited->SetVertices(near);
    list.Build(*camera);
    EXPECT_EQ(list.stats().instances, 5) << "an edited mesh's new bounds";
    // Two far renderers leave and one between them comes into view before a single build. The
    // count goes from 5 to 6 only if the records of those that stay still point at the right
    // renderers after the removals.
    far[9]->SetEnabled(false);
    far[10]->node()->SetPosition(Vector3(1.0f, -1.0f, 0.0f));
    far[499]->SetEnabled(false);
    list.Build(*camera);
    EXPECT_EQ(list.stats().instances, 6) << "renderers leaving move others within the lists";
}

// The renderers are gathered in the layer's own order whatever cells they stand in, so that a batch draws its
// instances in the order a walk of every renderer met them.
TEST_F(DrawListTest, InstancesKeepTheLayersOrderAcrossCells)
{
    auto mesh = QuadMesh(1.0f);
    auto material = Solid({1, 1, 1, 1});
    // Neighbours in this order lie far apart, so gathering cell by cell, or sorting by position,
    // would give a different sequence.
    const float xs[] = {1.0f, 20.0f, -3.0f, 18.0f, 2.0f, -18.0f, 33.0f};
    for (float x : xs)
        Drawn(mesh, material, Vector3(x, 0.0f, 0.0f));
    // At size 40 the view reaches 71 units to each side, so all seven are drawn and none is
    // missing from the comparison.
    Camera* camera = OrthoCamera(40.0f, 1u << 0);
    // The first round meets the renderers as new, the second finds them already placed in cells;
    // the order has to be the same both ways.
    for (int round = 0; round < 2; ++round) {
        list.Build(*camera);
        ASSERT_EQ(list.batches().size(), 1u);
        ASSERT_EQ(list.instances().size(), std::size(xs));
        for (size_t i = 0; i < std::size(xs); ++i)
            EXPECT_FLOAT_EQ(list.instances()[i].model[3].x, xs[i]) << i;
    }
}

} // namespace
