/*
 * Drives a map camera rig with touches, moves, zooms and engine frames, and checks where it ends
 * up, what it stores and what it announces. The rig is built under an inactive node and switched
 * on once wired, so its startup already meets the stored zoom and whatever border exists. Tests
 * then call its handlers directly, or in one case go through the touch layer, and step frames to
 * let glides, animated moves and following play out. Expected numbers rest on a screen 640 pixels
 * high and a view 40 to 60 units high, depending on zoom. The last tests query the border without
 * a rig.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "tests/support/TouchLayerFixture.h"
#include "worldmap/CameraBorder.h"
#include "worldmap/DynamicCamera.h"

namespace worldmap_test {
namespace {

using platform::Node;
using platform::TouchPhase;
using platform::Vector2;
using platform::Vector3;
using testing_support::Journal;
using testing_support::JournalText;
using touch_test::TestElement;
using touch_test::TouchLayerTest;
using worldmap::CameraBorder;
using worldmap::DynamicCamera;

void ExpectNear(Vector3 got, Vector3 want, float tolerance = 1e-4f)
{
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// A rig at the origin carrying an orthographic camera, inside a 50 x 50 border in a 200 x 200 world; every
// displacement it announces is kept.
class DynamicCameraTest : public TouchLayerTest
{
protected:
    void SetUp() override
    {
        TouchLayerTest::SetUp();
        // The base fixture's camera goes first, because MakeRig brings its own lens and marks that
        // one as the main camera.
        platform::Destroy(camera->node());
        // Width and height keep their defaults, so the edges lie at -25 and 25 on both axes; the
        // clamp tests count on those numbers.
        border = Make<CameraBorder>("Border", nullptr, Vector3(0.0f), [](CameraBorder& b) {
            b.worldRect = platform::Rect{-100.0f, -100.0f, 200.0f, 200.0f};
        });
    }

    DynamicCamera* MakeRig(std::optional<float> storedZoom = std::nullopt)
    {
        // The zoom must be in the store before the rig is activated, since it is read at startup.
        // Without a value the store is left as it is.
        if (storedZoom)
            platform::Settings().SetFloat(DynamicCamera::ZOOM, *storedZoom);
        Node* rig = Node::Create("Rig");
        // Kept inactive until gameCamera and the listener are set, so that activation starts a
        // fully wired component.
        rig->SetActive(false);
        Node* lens = Node::Create("Main Camera", rig);
        lens->SetLocalPosition(Vector3(0.0f, 0.0f, -10.0f));
        lens->AddComponent<platform::Camera>()->isMain = true;
        auto* c = rig->AddComponent<DynamicCamera>();
        c->gameCamera = lens->GetComponent<platform::Camera>();
        c->onPositionUpdated.Add([this](DynamicCamera*, Vector3 d) { moves.push_back(d); });
        rig->SetActive(true);
        // SetUp destroyed the fixture's camera, so the touch layer has to be given the rig's lens
        // as well.
        layer->gameCamera = c->gameCamera;
        return c;
    }
    void Frames(int n, float dt = 1.0f / 60.0f)
    {
        // At the default dt, 60 frames make one second of game time.
        for (int i = 0; i < n; ++i)
            platform::Engine::Step(dt);
    }
    // A drag whose last step is length world units along +x, then its release.
    void Fling(DynamicCamera* rig, float length)
    {
        // The pixel step undoes the rig's own factor: at zoom 0.5 a length of 1 becomes -1 / (2 x
        // 50 / 640) = -6.4 pixels, negative because the camera moves against the finger. No frame
        // runs between the calls, so the release directly follows that step.
        rig->OnTouchBegan(Vector3(0.0f));
        rig->OnTouchMoved(Vector3(0.0f), Vector2(-length / (rig->sensitivity() * rig->scaleRatio), 0.0f));
        rig->OnTouchEnded(Vector3(0.0f));
    }
    // Where a glide from a fling of length comes to rest.
    float GlideDistance(DynamicCamera* rig, float length)
    {
        // Taken before the fling, so the result holds the drag step of length as well as the
        // glide. The 600 frames give the glide ten seconds to die down.
        const float start = rig->position().x;
        Fling(rig, length);
        Frames(600);
        return rig->position().x - start;
    }

    // Exists before any rig does, because a rig that starts without a border logs a complaint.
    CameraBorder* border = nullptr;
    std::vector<Vector3> moves;
};

// One stored value and the state it must lead to. The orthographic size runs linearly from 20 at
// zoom 0 to 30 at zoom 1.
struct ZoomCase
{
    const char* name;
    // Empty means that nothing is written to the store before the rig starts.
    std::optional<float> stored;
    float zoom;
    float orthographicSize;
};

class StoredZoomTest : public DynamicCameraTest, public ::testing::WithParamInterface<ZoomCase>
{
};

TEST_P(StoredZoomTest, IsAppliedClampedAndWrittenBack)
{
    const ZoomCase& c = GetParam();
    DynamicCamera* rig = MakeRig(c.stored);
    EXPECT_FLOAT_EQ(rig->zoom(), c.zoom);
    EXPECT_FLOAT_EQ(rig->gameCamera->orthographicSize, c.orthographicSize);
    // An orthographic size is half the view height, so 25 gives 50 units over 640 pixels, or
    // 0.078125 units per pixel.
    EXPECT_FLOAT_EQ(rig->scaleRatio, 2.0f * c.orthographicSize / 640.0f);
    // The fallback of -1 lies outside the zoom range, so a value that was never written back fails
    // here, even in the row that stores nothing.
    EXPECT_FLOAT_EQ(platform::Settings().GetFloat(DynamicCamera::ZOOM, -1.0f), c.zoom);
}

// NaN compares false with both limits and would slip through a plain range check, yet it has to
// end halfway like an absent value. The row names become test names, so they must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(Start, StoredZoomTest,
                         ::testing::Values(ZoomCase{"AbsentIsHalfway", std::nullopt, 0.5f, 25.0f},
                                           ZoomCase{"AboveOneIsOne", 1.7f, 1.0f, 30.0f},
                                           ZoomCase{"BelowZeroIsZero", -0.3f, 0.0f, 20.0f},
                                           ZoomCase{"NotANumberIsHalfway", NAN, 0.5f, 25.0f}),
                         [](const ::testing::TestParamInfo<ZoomCase>& param) { return std::string(param.param.name); });

TEST_F(DynamicCameraTest, ZoomWithoutSavingLeavesTheStore)
{
    DynamicCamera* rig = MakeRig(0.25f);
    std::vector<float> announced;
    // Added after startup, so the list holds just the change made by SetZoom below and not the
    // zoom applied on activation.
    rig->onZoomUpdated.Add([&](DynamicCamera*, float z) { announced.push_back(z); });
    rig->SetZoom(0.75f, false);
    // 20 + 0.75 x 10 = 27.5: the camera follows the new zoom although the store keeps 0.25.
    EXPECT_FLOAT_EQ(rig->gameCamera->orthographicSize, 27.5f);
    EXPECT_FLOAT_EQ(platform::Settings().GetFloat(DynamicCamera::ZOOM), 0.25f);
    EXPECT_EQ(announced, std::vector<float>{0.75f});
}

TEST_F(DynamicCameraTest, SpreadingFingersZoomsIn)
{
    DynamicCamera* rig = MakeRig();
    // sensitivity 2 x 4 pixels x 50 / 640 units per pixel x 0.25
    rig->OnZoom(4.0f);
    // That is 0.625 x 0.25 = 0.15625 off the starting 0.5, leaving 0.34375. A lower zoom means a
    // smaller orthographic size, hence a closer view.
    EXPECT_FLOAT_EQ(rig->zoom(), 0.5f - 2.0f * 4.0f * (50.0f / 640.0f) * 0.25f);
    EXPECT_FLOAT_EQ(platform::Settings().GetFloat(DynamicCamera::ZOOM), rig->zoom());
    // Pinching the other way by far more than the range holds must stop at 1.
    rig->OnZoom(-1000.0f);
    EXPECT_FLOAT_EQ(rig->zoom(), 1.0f);
}

TEST_F(DynamicCameraTest, DragMovesTheMapWithTheFingerFasterWhenZoomedOut)
{
    DynamicCamera* rig = MakeRig();
    // At zoom 0.5: sensitivity 2, 50 / 640 units per pixel.
    rig->OnTouchMoved(Vector3(0.0f), Vector2(32.0f, -16.0f));
    // 32 x 2 x 0.078125 = 5 units, with the sign turned on both axes so that the ground stays
    // under the finger.
    ExpectNear(rig->position(), Vector3(-5.0f, 2.5f, 0.0f));
    rig->SetZoom(1.0f, true);
    rig->OnTouchMoved(Vector3(0.0f), Vector2(32.0f, 0.0f));
    // Zoom 1 raises both factors: 32 x 3 x 0.09375 = 9 units for the same finger travel, which
    // puts x at -14, still inside the border.
    ExpectNear(rig->position(), Vector3(-5.0f - 32.0f * 3.0f * (60.0f / 640.0f), 2.5f, 0.0f));
    // Two entries for two drags: the zoom change between them announces no displacement. The
    // assertion is fatal because moves[0] is read next.
    ASSERT_EQ(moves.size(), 2u);
    ExpectNear(moves[0], Vector3(-5.0f, 2.5f, 0.0f));
}

struct GlideCase
{
    // In world units, as Fling takes it. The two rows lie on either side of the speed a release
    // needs to glide.
    float lastStep;
    bool glides;
};

class GlideThresholdTest : public DynamicCameraTest, public ::testing::WithParamInterface<GlideCase>
{
};

TEST_P(GlideThresholdTest, OnlyAFastEnoughReleaseGlides)
{
    DynamicCamera* rig = MakeRig();
    Fling(rig, GetParam().lastStep);
    const float released = rig->position().x;
    // The release itself decides this, before any frame has run.
    EXPECT_EQ(rig->kineticMotion, GetParam().glides);
    std::vector<float> steps;
    // Records the displacement of each frame over five seconds, so the shape of the slowdown can
    // be checked and not just its end.
    for (int i = 0; i < 300; ++i) {
        const float before = rig->position().x;
        Frames(1);
        steps.push_back(rig->position().x - before);
    }
    // A slow release must leave the rig exactly where the drag put it.
    if (!GetParam().glides) {
        EXPECT_FLOAT_EQ(rig->position().x, released);
        return;
    }
    EXPECT_GT(steps.front(), 0.0f) << "it carries on the way the drag went";
    for (size_t i = 1; i < steps.size(); ++i)
        ASSERT_LE(steps[i], steps[i - 1]) << "each step is shorter, frame " << i;
    EXPECT_LT(steps.back(), 1e-6f) << "and it comes to rest";
}

INSTANTIATE_TEST_SUITE_P(LastStep, GlideThresholdTest,
                         ::testing::Values(GlideCase{0.05f, false}, GlideCase{0.2f, true}));

TEST_F(DynamicCameraTest, GlideCarriesFurtherWhenZoomedOut)
{
    // The second glide starts where the first one ended, so both together must stay short of the
    // edge at x = 25, where the clamp would cut the second distance.
    DynamicCamera* rig = MakeRig(0.0f);
    const float near = GlideDistance(rig, 0.5f);
    rig->SetZoom(1.0f, true);
    const float far = GlideDistance(rig, 0.5f);
    EXPECT_GT(near, 0.5f);
    EXPECT_GT(far, 2.0f * near);
}

TEST_F(DynamicCameraTest, GlideStopsAtTheBorder)
{
    DynamicCamera* rig = MakeRig();
    // The fling's own step leads from 22 to 23, which leaves the glide two units before it meets
    // the edge at 25.
    rig->SetPosition(Vector3(22.0f, 0.0f, 0.0f));
    Fling(rig, 1.0f);
    Frames(120);
    ExpectNear(rig->position(), Vector3(25.0f, 0.0f, 0.0f));
}

TEST_F(DynamicCameraTest, TouchStopsAGlideAtOnce)
{
    DynamicCamera* rig = MakeRig();
    Fling(rig, 1.0f);
    Frames(5);
    rig->OnTouchBegan(Vector3(0.0f));
    // Read after the touch and compared exactly below, so even a tiny leftover step in the next 30
    // frames would fail.
    const Vector3 stopped = rig->position();
    Frames(30);
    EXPECT_EQ(rig->position(), stopped);
    EXPECT_FALSE(rig->kineticMotion);
}

TEST_F(DynamicCameraTest, AnimatedMoveArrivesAndATouchStopsItWhereItIs)
{
    DynamicCamera* rig = MakeRig();
    rig->MoveTo(Vector3(10.0f, 5.0f, 0.0f), true);
    Frames(60);
    ExpectNear(rig->position(), Vector3(10.0f, 5.0f, 0.0f), 1e-3f);

    rig->MoveTo(Vector3(-10.0f, 0.0f, 0.0f), true);
    // Three frames are 0.05 seconds, too short for the way from x = 10 to x = -10, so the touch
    // lands in the middle of the move.
    Frames(3);
    rig->OnTouchBegan(Vector3(0.0f));
    const Vector3 stopped = rig->position();
    Frames(30);
    EXPECT_EQ(rig->position(), stopped);
    EXPECT_GT(stopped.x, -9.0f) << "stopped on its way";
}

TEST_F(DynamicCameraTest, MoveToBeyondTheBorderEndsOnItsEdge)
{
    DynamicCamera* rig = MakeRig();
    rig->MoveTo(Vector3(100.0f, -3.0f, 4.0f), false);
    // x is cut from 100 to 25, y stays because -3 lies inside the border, and the depth of 4 is
    // dropped. The animated move below must respect the same edges.
    ExpectNear(rig->position(), Vector3(25.0f, -3.0f, 0.0f));
    rig->MoveTo(Vector3(-100.0f, 100.0f, 0.0f), true);
    Frames(120);
    ExpectNear(rig->position(), Vector3(-25.0f, 25.0f, 0.0f), 1e-3f);
}

TEST_F(DynamicCameraTest, FollowingClingsToTheTargetWithoutLosingItself)
{
    DynamicCamera* rig = MakeRig();
    TestElement* hero = Make<TestElement>("Hero", nullptr, Vector3(0.0f));
    rig->Follow(hero);
    Frames(10);
    // NaN equals nothing, not even itself, so this comparison would fail if a zero distance to the
    // target led to a division of zero by zero.
    EXPECT_EQ(rig->position(), Vector3(0.0f)) << "no smoothing time beside the target, and still a number";

    hero->SetPosition(Vector3(8.0f, 3.0f, 0.0f));
    Frames(60);
    ExpectNear(rig->position(), Vector3(8.0f, 3.0f, 0.0f), 1e-3f);
    hero->SetPosition(Vector3(80.0f, 3.0f, 0.0f));
    Frames(60);
    EXPECT_NEAR(rig->position().x, 80.0f, 1e-2f) << "following is not clamped by the border";

    // If the hero were still followed, the ten frames would pull the rig back towards x = 80.
    rig->MoveTo(Vector3(0.0f), false);
    Frames(10);
    EXPECT_EQ(rig->position(), Vector3(0.0f)) << "MoveTo lets the target go";
}

class BlockedControlTest : public DynamicCameraTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(BlockedControlTest, DragsDoNothingButPinchesZoom)
{
    DynamicCamera* rig = MakeRig();
    // Stays at the origin, so following gives no movement of its own and both rows can expect the
    // same position.
    TestElement* hero = Make<TestElement>("Hero", nullptr, Vector3(0.0f));
    if (GetParam())
        rig->Follow(hero);
    else
        rig->disableControl = true;
    rig->OnTouchBegan(Vector3(0.0f));
    // With free control this would be 100 x 2 x 0.078125 = 15.625 units and a fast release, so a
    // drag or a glide that got through would show.
    rig->OnTouchMoved(Vector3(0.0f), Vector2(-100.0f, 0.0f));
    rig->OnTouchEnded(Vector3(0.0f));
    Frames(30);
    EXPECT_EQ(rig->position(), Vector3(0.0f));
    EXPECT_FALSE(rig->kineticMotion);
    // Zooming out by 10 pixels adds 20 x 0.078125 x 0.25, about 0.39, to the starting 0.5.
    rig->OnZoom(-10.0f);
    EXPECT_GT(rig->zoom(), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(FollowingOrDisabled, BlockedControlTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return std::string(param.param ? "Following" : "ControlDisabled");
                         });

TEST_F(DynamicCameraTest, DisabledControlLeavesPositionsUnclamped)
{
    DynamicCamera* rig = MakeRig();
    rig->disableControl = true;
    // disableControl also lifts the border clamp, so code that places the camera in this state
    // must keep it in range by itself.
    rig->MoveTo(Vector3(100.0f, 0.0f, 0.0f), false);
    EXPECT_EQ(rig->position(), Vector3(100.0f, 0.0f, 0.0f));
}

TEST_F(DynamicCameraTest, BorderRectTakesItsYAsTheTopEdge)
{
    DynamicCamera* rig = MakeRig();
    // The rect hangs down from its y: the centre is 10 + 20 / 2 = 20 and -5 - 10 / 2 = -10.
    // worldRect takes its y as the lower edge, so the two cannot be swapped.
    rig->SetBorderRect(platform::Rect{10.0f, -5.0f, 20.0f, 10.0f});
    EXPECT_EQ(border->position(), Vector3(20.0f, -10.0f, 0.0f));
    EXPECT_EQ(border->width, 20.0f);
    EXPECT_EQ(border->height, 10.0f);
}

TEST_F(DynamicCameraTest, MovingTheBorderClampsTheCameraAndAnnouncesIt)
{
    DynamicCamera* rig = MakeRig();
    // The border now spans x -15 to 35, which still holds the camera at 0; the next move makes it
    // 15 to 65 and pushes the camera to 15.
    rig->SetBorderPosition(Vector3(10.0f, 0.0f, 0.0f));
    rig->SetBorderPosition(Vector3(40.0f, 0.0f, 0.0f));
    EXPECT_EQ(rig->position(), Vector3(15.0f, 0.0f, 0.0f));
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0], Vector3(0.0f)) << "announced even when nothing moved";
    EXPECT_EQ(moves[1], Vector3(15.0f, 0.0f, 0.0f));
}

TEST_F(DynamicCameraTest, SceneWithoutABorderSaysSo)
{
    platform::Destroy(border->node());
    // Capturing must begin before MakeRig, because the message is logged while the rig starts.
    platform::LogCapture log;
    DynamicCamera* rig = MakeRig();
    EXPECT_TRUE(log.Contains("Camera border not found."));
    rig->MoveTo(Vector3(100.0f, 0.0f, 0.0f), false);
    EXPECT_EQ(rig->position(), Vector3(100.0f, 0.0f, 0.0f));
}

TEST_F(DynamicCameraTest, ResizedScreenKeepsDragsUnderTheFinger)
{
    DynamicCamera* rig = MakeRig();
    platform::InputInjection::ScreenSize(1136, 320);
    // The rig picks up the new size during a frame. Only the height enters the ratio: 50 / 320 =
    // 0.15625 units per pixel.
    Frames(1);
    EXPECT_FLOAT_EQ(rig->scaleRatio, 50.0f / 320.0f);
}

TEST_F(DynamicCameraTest, ScreenQueriesLookThroughTheCamera)
{
    DynamicCamera* rig = MakeRig();
    rig->SetPosition(Vector3(5.0f, 5.0f, 0.0f));
    EXPECT_TRUE(rig->CheckVisibility(Vector3(5.0f, 5.0f, 0.0f)));
    // At zoom 0.5 the view reaches 25 units above and below the camera, so 24 is still seen and 26
    // is not.
    EXPECT_TRUE(rig->CheckVisibility(Vector3(5.0f - 44.0f, 5.0f + 24.0f, 0.0f)));
    EXPECT_FALSE(rig->CheckVisibility(Vector3(5.0f, 5.0f + 26.0f, 0.0f)));
    EXPECT_EQ(rig->TransformPoint(Vector3(6.0f, 4.0f, 1.0f)), Vector3(1.0f, -1.0f, 1.0f));

    // The ground collider spans x -6..6, y -4..4, on layer 0.
    EXPECT_TRUE(rig->Raycast(Vector3(2.0f, 3.0f, 0.0f), 1u, 100.0f));
    // The second argument is a bit mask: 1u selects layer 0 and 2u selects layer 1.
    EXPECT_FALSE(rig->Raycast(Vector3(2.0f, 3.0f, 0.0f), 2u, 100.0f)) << "another layer";
    EXPECT_FALSE(rig->Raycast(Vector3(2.0f, 3.0f, 0.0f), 1u, 5.0f)) << "beyond the distance";
    EXPECT_FALSE(rig->Raycast(Vector3(8.0f, 3.0f, 0.0f), 1u, 100.0f));
}

TEST_F(DynamicCameraTest, FindKeepsTheCameraUntilItIsGone)
{
    DynamicCamera* rig = MakeRig();
    EXPECT_EQ(DynamicCamera::Find(), rig);
    platform::Destroy(rig->node());
    EXPECT_EQ(DynamicCamera::Find(), nullptr);
    // The repeated miss shows that a failed search leaves nothing stale behind, and the rig made
    // next must still be found.
    EXPECT_EQ(DynamicCamera::Find(), nullptr);
    DynamicCamera* next = MakeRig();
    EXPECT_EQ(DynamicCamera::Find(), next);
}

TEST_F(DynamicCameraTest, TouchLayerDragsAndFlingsTheMap)
{
    DynamicCamera* rig = MakeRig();
    // Fling calls the rig's handlers itself; here the layer has to be connected to pass its
    // touches on.
    rig->SetElementController(layer);
    // The ground must stay under the moving camera.
    Make<platform::RectCollider>("Sea", nullptr, Vector3(0.0f, 0.0f, 1.0f),
                                 [](platform::RectCollider& c) { c.size = Vector2(1000.0f); });
    Touch(0, TouchPhase::Began, Vector2(0.0f));
    for (int i = 1; i <= 4; ++i) {
        Frames(1);
        // 0.125 world units of this test's screen mapping: 8 pixels, 1.25 units of the map at zoom 0.5.
        Touch(0, TouchPhase::Moved, Vector2(-0.125f * static_cast<float>(i), 0.0f));
    }
    // Four steps of 1.25 units each.
    EXPECT_NEAR(rig->position().x, 5.0f, 1e-4f);
    // Released at the last moved point, so the end adds no step and the glide comes from the drag
    // before it.
    Touch(0, TouchPhase::Ended, Vector2(-0.5f, 0.0f));
    EXPECT_TRUE(rig->kineticMotion);
    Frames(120);
    EXPECT_GT(rig->position().x, 6.0f) << "the release glides on";
}

struct ClampCase
{
    const char* name;
    // Degrees about the z axis.
    float turn;
    Vector3 point;
    Vector3 clamped;
};

class BorderClampTest : public DynamicCameraTest, public ::testing::WithParamInterface<ClampCase>
{
};

// A 20 x 10 border centred at (20, -10) in a world of x 0..100, y -40..0.
TEST_P(BorderClampTest, ClampsIntoTheWorldThenTheBorder)
{
    const ClampCase& c = GetParam();
    border->worldRect = platform::Rect{0.0f, -40.0f, 100.0f, 40.0f};
    border->width = 20.0f;
    border->height = 10.0f;
    // Unturned, the edges now lie at x 10 and 30, and y -15 and -5.
    border->SetPosition(Vector3(20.0f, -10.0f, 0.0f));
    border->SetRotation(platform::maths::Euler(0.0f, 0.0f, c.turn));
    ExpectNear(border->CheckPosition(c.point), c.clamped);
}

// The point at y = -60 is first raised to the world's -40 and then to the border's -15. Turned by
// 90 degrees, the border's height of 10 lies along x, so a point 10 units right of the centre
// comes back to 5 units, x = 25.
INSTANTIATE_TEST_SUITE_P(
    Points, BorderClampTest,
    ::testing::Values(ClampCase{"Inside", 0.0f, {25.0f, -12.0f, 0.0f}, {25.0f, -12.0f, 0.0f}},
                      ClampCase{"DepthIsDropped", 0.0f, {25.0f, -12.0f, 7.0f}, {25.0f, -12.0f, 0.0f}},
                      ClampCase{"RightOfTheBorder", 0.0f, {50.0f, -10.0f, 0.0f}, {30.0f, -10.0f, 0.0f}},
                      ClampCase{"BelowTheWorldThenTheBorder", 0.0f, {20.0f, -60.0f, 0.0f}, {20.0f, -15.0f, 0.0f}},
                      ClampCase{
                          "TurnedBorderClampsInItsOwnFrame", 90.0f, {30.0f, -10.0f, 0.0f}, {25.0f, -10.0f, 0.0f}}),
    [](const ::testing::TestParamInfo<ClampCase>& param) { return std::string(param.param.name); });

TEST_F(DynamicCameraTest, BorderEdgesWithinDelta)
{
    border->width = 20.0f;
    border->height = 10.0f;
    // The edges are at 10 and 5. 9.5 is half a unit from the right one, and 4.0 is exactly one
    // unit from the top, so a distance equal to the delta counts.
    const CameraBorder::Border nearTopRight = border->CheckBorder(Vector3(9.5f, 4.0f, 0.0f), 1.0f);
    EXPECT_TRUE(nearTopRight.up);
    EXPECT_TRUE(nearTopRight.right);
    EXPECT_FALSE(nearTopRight.down);
    EXPECT_FALSE(nearTopRight.left);
    const CameraBorder::Border nearBottomLeft = border->CheckBorder(Vector3(-8.9f, -4.0f, 0.0f), 1.0f);
    EXPECT_FALSE(nearBottomLeft.up);
    EXPECT_FALSE(nearBottomLeft.right);
    EXPECT_TRUE(nearBottomLeft.down);
    EXPECT_FALSE(nearBottomLeft.left) << "1.1 from the left edge";
}

} // namespace
} // namespace worldmap_test
