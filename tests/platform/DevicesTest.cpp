/*
 * Drives the engine frame by frame with headless devices and checks what scripts would observe:
 * input, screen size, audio, cameras, raycasts, text bounds and opened links. Input goes in
 * through InputInjection and becomes readable after Engine::Step, so a test injects first, steps,
 * then asserts. Sound and links are checked through the records that the headless devices keep.
 * Several expectations depend on the default 1136 by 640 screen and on a step of about a sixtieth
 * of a second.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Devices.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Renderers.h"
#include "platform/TextMesh.h"
#include "platform/Time.h"
#include "tests/support/EngineFixture.h"

using namespace platform;

namespace {

class HeadlessDevicesTest : public testing_support::EngineTest
{
};

TEST_F(HeadlessDevicesTest, InjectedInputAppearsForExactlyOneFrame)
{
    InputInjection::MouseDown(0, Vector2(10.0f, 20.0f));
    Engine::Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(10.0f, 20.0f, 0.0f));
    Engine::Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(10.0f, 20.0f, 0.0f)); // the pointer stays where it was
    // The touch and the Escape press are queued in the same gap between frames but surface
    // separately: the touch on the next frame, Escape one frame later, when the touch is already
    // gone.
    InputInjection::Touches({Touch{3, TouchPhase::Stationary, Vector2(5.0f, 6.0f)}});
    InputInjection::EscapeDown();
    Engine::Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    Engine::Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(HeadlessDevicesTest, ScreenSizeIsNeverZero)
{
    EXPECT_EQ(Screen::width(), 1136);
    EXPECT_EQ(Screen::height(), 640);
    // A size of zero is ignored and the previous size stays, so code that divides by the width or
    // height keeps working.
    InputInjection::ScreenSize(0, 0);
    Engine::Step();
    EXPECT_EQ(Screen::width(), 1136);
}

TEST_F(HeadlessDevicesTest, AudioSourcePlaysForItsLengthOnRealTimeTimesPitch)
{
    auto clip = std::make_shared<AudioClip>();
    clip->name = "coin";
    clip->length = 1.0f;
    auto* source = Node::Create("s")->AddComponent<AudioSource>();
    source->clip = clip;
    source->pitch = 2.0f;
    source->Play();
    Time::SetTimeScale(0.0f); // pausing the game does not pause sound
    // One second of clip at pitch 2 lasts half a second, about 30 frames. After 29 frames it still
    // plays, after 31 it has ended; the margin of one frame on each side absorbs rounding.
    Engine::StepFrames(29);
    EXPECT_TRUE(source->isPlaying());
    Engine::StepFrames(2);
    EXPECT_FALSE(source->isPlaying());
    auto& events = HeadlessAudioDevice()->events;
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().name, "coin");
}

TEST_F(HeadlessDevicesTest, SourcesStopWhenTheirObjectGoes)
{
    auto clip = std::make_shared<AudioClip>();
    clip->name = "loop";
    clip->length = 1.0f;
    auto* source = Node::Create("s")->AddComponent<AudioSource>();
    source->clip = clip;
    source->loop = true;
    source->Play();
    Destroy(source->node());
    auto& events = HeadlessAudioDevice()->events;
    // Play and Stop are the two events. No frame is stepped after Destroy, so the stop must be
    // reported by the destruction itself, which matters for a looping source that has no end of
    // its own.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events.back().kind, AudioEvent::Kind::Stop);
}

TEST_F(HeadlessDevicesTest, MixerFadesLinearlyOnRealTime)
{
    AudioMixerSnapshot quiet{"quiet", {{"Music", 0.0f}}};
    quiet.TransitionTo(1.0f);
    Engine::StepFrames(30);
    EXPECT_NEAR(AudioMixer::Gain("Music"), 0.5f, 0.02f);
    // The first 30 frames cover half of the one-second fade. With 31 more the total is 61, just
    // past the end, so the gain can be compared exactly with zero instead of within a tolerance.
    Engine::StepFrames(31);
    EXPECT_EQ(AudioMixer::Gain("Music"), 0.0f);
    EXPECT_EQ(AudioMixer::currentSnapshot(), "quiet");
}

TEST_F(HeadlessDevicesTest, OrthographicCameraProjectionsRoundTrip)
{
    Node* n = Node::Create("camera");
    n->SetPosition(Vector3(10.0f, 5.0f, -10.0f));
    auto* cam = n->AddComponent<Camera>();
    // Half the view height is 320 units and the screen is 640 pixels high, so one world unit maps
    // to one pixel. The camera's own x and y therefore land on the screen centre, (568, 320).
    cam->orthographicSize = 320.0f;
    Vector3 centre = cam->WorldToScreenPoint(Vector3(10.0f, 5.0f, 0.0f));
    EXPECT_NEAR(centre.x, 568.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 320.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    // The z passed in is the distance from the camera. Pixel (0, 640) is the top left corner, 568
    // units left of the camera and 320 above it.
    Vector3 world = cam->ScreenToWorldPoint(Vector3(0.0f, 640.0f, 10.0f));
    EXPECT_NEAR(world.x, 10.0f - 568.0f, 1e-3f);
    EXPECT_NEAR(world.y, 5.0f + 320.0f, 1e-3f);
    Ray ray = cam->ScreenPointToRay(Vector3(568.0f, 320.0f, 0.0f));
    EXPECT_NEAR(ray.direction.z, 1.0f, 1e-6f);
    // A narrower viewport keeps the mapping inside it.
    cam->rect = Rect{0.0f, 0.0f, 0.5f, 1.0f};
    // Half of 1136 is 568 pixels, and the middle of that viewport is 284.
    EXPECT_NEAR(cam->WorldToScreenPoint(Vector3(10.0f, 5.0f, 0.0f)).x, 284.0f, 1e-3f);
}

TEST_F(HeadlessDevicesTest, CamerasRenderEveryFrameAndOnDemand)
{
    auto* cam = Node::Create("camera")->AddComponent<Camera>();
    cam->isMain = true;
    Engine::StepFrames(3);
    EXPECT_EQ(cam->renderCount, 3);
    cam->SetEnabled(false);
    // A direct Render call works on a disabled camera and raises the count from 3 to 4. The step
    // after it adds nothing, and a disabled camera is not offered as the main one either.
    cam->Render();
    Engine::Step();
    EXPECT_EQ(cam->renderCount, 4);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(HeadlessDevicesTest, RaycastHitsTheNearestEnabledColliderInTheMask)
{
    Node* far = Node::Create("far");
    far->SetPosition(Vector3(0.0f, 0.0f, 10.0f));
    far->AddComponent<RectCollider>()->size = Vector2(100.0f, 100.0f);
    Node* near = Node::Create("near");
    near->SetPosition(Vector3(0.0f, 0.0f, 5.0f));
    near->SetLayer(3);
    near->AddComponent<BoxCollider>();
    RaycastHit hit;
    // The direction has length 2 on purpose: the reported distance must be in world units, not in
    // multiples of the direction. From z = -1 to the front face of the box at z = 4.5 is 5.5.
    Ray ray{Vector3(0.0f, 0.0f, -1.0f), Vector3(0.0f, 0.0f, 2.0f)};
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.node, near);
    EXPECT_NEAR(hit.distance, 5.5f, 1e-5f);
    // The mask has every bit set except that of layer 3, which hides the near box and lets the ray
    // reach the far rectangle.
    ASSERT_TRUE(Physics::Raycast(ray, hit, 1000.0f, ~(1u << 3)));
    EXPECT_EQ(hit.node, far);
    // The far rectangle is 11 units from the origin of the ray, so a limit of 5 leaves nothing to
    // hit.
    EXPECT_FALSE(Physics::Raycast(ray, hit, 5.0f, ~(1u << 3)));
    far->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(ray, hit, 1000.0f, ~(1u << 3)));
}

TEST_F(HeadlessDevicesTest, TextMeshBoundsAreReadyInTheSameCall)
{
    auto* text = Node::Create("label")->AddComponent<TextMesh>();
    text->SetText("Day 1");
    // The bounds are read with no frame stepped after SetText, so the layout may not be put off
    // until the next frame.
    Bounds one = text->bounds();
    text->SetText("Day 10");
    Bounds two = text->bounds();
    EXPECT_GT(one.extents.x, 0.0f);
    EXPECT_GT(two.extents.x, one.extents.x);
    text->SetText("");
    EXPECT_EQ(text->mesh()->vertexCount(), 0);
}

TEST_F(HeadlessDevicesTest, OpenedLinksReachTheDeviceInOrder)
{
    RecordingUrlOpener* opener = RecordingUrlOpenerDevice();
    ASSERT_NE(opener, nullptr);
    EXPECT_TRUE(opener->opened.empty());
    Application::OpenURL("https://example.org/game");
    Application::OpenURL("https://example.org/more");
    EXPECT_EQ(opener->opened, (std::vector<std::string>{"https://example.org/game", "https://example.org/more"}));

    // Another opener takes the links; going back to the headless devices starts a fresh record.
    Devices::SetUrlOpener(std::make_unique<RecordingUrlOpener>());
    EXPECT_NE(RecordingUrlOpenerDevice(), opener);
    Devices::UseHeadless();
    EXPECT_TRUE(RecordingUrlOpenerDevice()->opened.empty());
}

} // namespace
