/*
 * Builds sprites on bare nodes and reads positions, texture coordinates, colours and dirty flags
 * back from the meshes they make. Activating a node builds the mesh from the fields as they stand,
 * so the fields are filled in first; a sprite that was never active gets its mesh when a colour is
 * set. From then on a change of frame, whether from a call or from an animator, has to reach the
 * texture coordinates of that mesh.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "foundation/Sprite.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "tests/foundation/MeshTestSupport.h"
#include "tests/support/EngineFixture.h"

using namespace foundation;
using namespace mesh_test;
using platform::Mesh;
using platform::MeshFilter;
using platform::Node;

namespace {

class SpriteTest : public testing_support::EngineTest
{
protected:
    Sprite* Make(bool active, const std::function<void(Sprite&)>& sceneData = {})
    {
        Node* n = Node::Create("sprite");
        // Switched off while components and fields are put in place, so that the mesh is built
        // from the finished values and not from the defaults.
        n->SetActive(false);
        n->AddComponent<MeshFilter>();
        n->AddComponent<platform::MeshRenderer>();
        Sprite* s = n->AddComponent<Sprite>();
        if (sceneData)
            sceneData(*s);
        n->SetActive(active);
        return s;
    }
};

TEST_F(SpriteTest, NewSpriteShowsTheBottomLeftCellOfTheAtlas)
{
    // Size 2 puts the edges at -1 and 1. Corners run bottom left, top left, top right, bottom
    // right. The default atlas is two cells by two, so cell 0 spans 0 to 0.5 both ways.
    Sprite* s = Make(true, [](Sprite& sp) { sp.size = 2; });
    const Mesh& m = *s->builtMesh();
    EXPECT_EQ(s->GetComponent<MeshFilter>()->sharedMesh().get(), &m);
    EXPECT_THAT(Xs(m, {0, 1, 2, 3}), Near({-1, -1, 1, 1}));
    EXPECT_THAT(Ys(m, {0, 1, 2, 3}), Near({-1, 1, 1, -1}));
    EXPECT_THAT(Us(m, {0, 1, 2, 3}), Near({0, 0, 0.5f, 0.5f}));
    EXPECT_THAT(Vs(m, {0, 1, 2, 3}), Near({0, 0.5f, 0.5f, 0}));
    EXPECT_EQ(m.triangles(), (std::vector<int32_t>{0, 2, 1, 2, 0, 3}));
}

struct FrameCase
{
    int cols, rows, frame;
    float u0, u1, v0, v1;
};

TEST_F(SpriteTest, FramesRunAlongARowThenUpwards)
{
    // The column is the frame modulo the columns and the row is the quotient. Frame 5 of a 4 by 2
    // atlas is column 1, row 1: u from 0.25 to 0.5, v from 0.5 to 1.
    const FrameCase cases[] = {
        {3, 3, 4, 1.0f / 3, 2.0f / 3, 1.0f / 3, 2.0f / 3},
        {3, 3, 5, 2.0f / 3, 1.0f, 1.0f / 3, 2.0f / 3},
        {4, 2, 5, 0.25f, 0.5f, 0.5f, 1.0f},
        {4, 2, 3, 0.75f, 1.0f, 0.0f, 0.5f},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.frame);
        Sprite* s = Make(true, [&](Sprite& sp) { sp.frames = {c.cols, c.rows}; });
        s->SetFrame(c.frame);
        EXPECT_THAT(Us(*s->builtMesh(), {0, 1, 2, 3}), Near({c.u0, c.u0, c.u1, c.u1}));
        EXPECT_THAT(Vs(*s->builtMesh(), {0, 1, 2, 3}), Near({c.v0, c.v1, c.v1, c.v0}));
    }
}

TEST_F(SpriteTest, SettingTheCurrentFrameLeavesTheMeshAlone)
{
    Sprite* s = Make(true);
    s->SetFrame(3);
    // Building the mesh and choosing frame 3 have left their marks; clearing them lets the mask
    // show what the next call alone does.
    s->builtMesh()->ClearDirty(Mesh::kAll);
    s->SetFrame(3);
    EXPECT_EQ(s->builtMesh()->dirtyMask(), 0u);
    s->SetFrame(1);
    EXPECT_EQ(s->builtMesh()->dirtyMask(), static_cast<uint32_t>(Mesh::kUV));
}

TEST_F(SpriteTest, ColourOnASpriteWithoutAMeshBuildsItWithFrameAndSize)
{
    Sprite* s = Make(false, [](Sprite& sp) {
        sp.size = 4;
        sp.frame = 1;
    });
    ASSERT_FALSE(s->builtMesh());
    // The colour call has to build the complete mesh, not just colours: size 4 gives edges at -2
    // and 2, and frame 1 is the right-hand cell, u from 0.5 to 1.
    s->SetColor(Color{1, 0, 0, 1});
    ASSERT_TRUE(s->builtMesh());
    EXPECT_EQ(s->builtMesh()->colors(), std::vector<Color>(4, (Color{1, 0, 0, 1})));
    EXPECT_THAT(Xs(*s->builtMesh(), {0, 2}), Near({-2, 2}));
    EXPECT_THAT(Us(*s->builtMesh(), {0, 2}), Near({0.5f, 1}));
    // Enabling later keeps the mesh it has.
    const Mesh* built = s->builtMesh().get();
    s->node()->SetActive(true);
    EXPECT_EQ(s->builtMesh().get(), built);
}

TEST_F(SpriteTest, ACopyEditsItsOwnMesh)
{
    Sprite* original = Make(true, [](Sprite& sp) { sp.size = 2; });
    Sprite* copy = original->Instantiate(nullptr);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->node()->name(), "sprite");
    EXPECT_NE(copy->builtMesh(), original->builtMesh());
    copy->SetFrame(3);
    // Frame 3 of the copy starts at u 0.5. The original still starts at 0, so the edit did not
    // reach it.
    EXPECT_THAT(Us(*original->builtMesh(), {0}), Near({0}));
}

TEST_F(SpriteTest, VisibleIsTheRenderersSwitch)
{
    Sprite* s = Make(true);
    s->SetVisible(false);
    EXPECT_FALSE(s->GetComponent<platform::MeshRenderer>()->enabled());
    EXPECT_FALSE(s->visible());
}

TEST_F(SpriteTest, AnAnimatorsFrameTrackFlipsThroughTheAtlas)
{
    Sprite* s = Make(true, [](Sprite& sp) { sp.size = 2; });
    platform::AnimationTrack frames;
    frames.property = platform::AnimatedProperty::SpriteFrame;
    // Step holds a key's value until the next key, so the frame jumps from 1 to 3 without passing
    // through 2.
    frames.interpolation = platform::Interpolation::Step;
    frames.times = {0.0f, 0.5f};
    frames.values = {platform::Vector4(1.0f), platform::Vector4(3.0f)};
    auto controller = std::make_shared<platform::AnimatorController>();
    controller->defaultClip = "Flip";
    platform::AnimationClip flip;
    flip.name = "Flip";
    flip.loop = true;
    flip.tracks = {frames};
    controller->clips = {flip};
    s->node()->AddComponent<platform::Animator>()->controller = controller;
    platform::Engine::Step(0.25f);
    EXPECT_EQ(s->frame, 1);
    // The field alone would not prove much; the mesh must follow it, and frame 1 is the right-hand
    // cell of the bottom row.
    EXPECT_THAT(Us(*s->builtMesh(), {0, 2}), Near({0.5f, 1.0f}));
    platform::Engine::Step(0.5f);
    EXPECT_EQ(s->frame, 3);
    EXPECT_THAT(Vs(*s->builtMesh(), {0, 1}), Near({0.5f, 1.0f}));
}

} // namespace
