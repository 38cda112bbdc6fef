/*
 * Checks how injected screen sizes and input frames reach the rest of the engine. A test injects a
 * value through InputInjection, runs Engine::Step, and then looks at what components, cameras or
 * Application report, since the injected state is taken up by the step. ScreenWatcher writes
 * notifications and updates into one log, so that their order can be compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Renderers.h"
#include "platform/Time.h"
#include "tests/support/EngineFixture.h"

using namespace platform;

namespace {

class InputTest : public testing_support::EngineTest
{
};

// Writes what it sees of the screen in Update, to show the order of the notification and the frame.
class ScreenWatcher : public Component
{
    PLATFORM_COMPONENT(ScreenWatcher)
public:
    // Must be set before the node becomes active, because both callbacks write through it
    // unchecked.
    std::vector<std::string>* log = nullptr;
    void Resized(int width, int height)
    {
        log->push_back("resized " + std::to_string(width) + "x" + std::to_string(height) + " frame " +
                       std::to_string(Time::frameCount()));
    }

protected:
    // The listener does not remove itself anywhere in this class; the test destroys the node and
    // then changes the size to see that this is enough.
    void Awake() override { Screen::onSizeChanged().Add(this, &ScreenWatcher::Resized); }
    void Update() override
    {
        log->push_back("update " + std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()) +
                       " frame " + std::to_string(Time::frameCount()));
    }
};

TEST_F(InputTest, SizeChangeIsRaisedOnceBeforeTheFramesUpdatesWithTheNewSize)
{
    std::vector<std::string> log;
    Node* n = Node::Create("watcher");
    // Inactive while the component is added, so that no callback runs before log is set.
    n->SetActive(false);
    n->AddComponent<ScreenWatcher>()->log = &log;
    n->SetActive(true);
    // Gets the first frame over with, and its entries are cleared, so that the log holds only what
    // the size change causes.
    Engine::Step();
    log.clear();

    InputInjection::ScreenSize(800, 480);
    Engine::Step();
    const std::string first = std::to_string(Time::frameCount());
    Engine::Step();
    const std::string second = std::to_string(Time::frameCount());
    EXPECT_EQ(log, (std::vector<std::string>{"resized 800x480 frame " + first, "update 800x480 frame " + first,
                                             "update 800x480 frame " + second}))
        << "once, in the frame that first reports it";

    log.clear();
    // Repeating the current size must raise nothing, so the next step logs its update alone.
    InputInjection::ScreenSize(800, 480);
    InputInjection::ScreenSize(0, 0); // minimised: the size stays
    Engine::Step();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("update 800x480", 0), 0u);

    Destroy(n);
    InputInjection::ScreenSize(1024, 768);
    Engine::Step();
    EXPECT_EQ(Screen::width(), 1024) << "a gone listener is simply not called";
}

TEST_F(InputTest, ScreenCamerasFollowTheNewSizeAndTextureCamerasDoNot)
{
    auto* screen = Node::Create("screen")->AddComponent<Camera>();
    screen->orthographicSize = 10.0f;
    auto* filming = Node::Create("film")->AddComponent<Camera>();
    filming->targetTexture = std::make_shared<RenderTexture>(64, 32);
    Engine::Step();
    EXPECT_FLOAT_EQ(screen->aspect(), 1136.0f / 640.0f);

    InputInjection::ScreenSize(500, 1000);
    Engine::Step();
    EXPECT_FLOAT_EQ(screen->aspect(), 0.5f);
    // The orthographic size is half the height, so half the width is 10 * 0.5 = 5 and the matrix
    // scales x by 1 / 5.
    EXPECT_FLOAT_EQ(screen->projectionMatrix()[0][0], 1.0f / (10.0f * 0.5f));
    EXPECT_FLOAT_EQ(screen->pixelRect().width, 500.0f);
    // The right edge of the new screen is 5 world units out at this size.
    EXPECT_NEAR(screen->ScreenToWorldPoint(Vector3(500.0f, 500.0f, 0.0f)).x, 5.0f, 1e-4f);
    // 64 / 32, from the texture and not from the screen.
    EXPECT_FLOAT_EQ(filming->aspect(), 2.0f);
}

TEST_F(InputTest, TouchModeIsOnForPhonesAndForFramesThatReportATouchScreen)
{
    struct Case
    {
        PlatformKind kind;
        bool touchScreen;
        bool touchMode;
    };
    const Case cases[] = {{PlatformKind::Desktop, false, false},
                          {PlatformKind::Desktop, true, true},
                          {PlatformKind::Android, false, true},
                          {PlatformKind::iOS, false, true}};
    for (const Case& c : cases) {
        // Gives each case its own number in a failure message: the kind in the tens and the touch
        // screen in the last digit.
        SCOPED_TRACE(static_cast<int>(c.kind) * 10 + c.touchScreen);
        Application::SetPlatform(c.kind);
        InputFrame f;
        f.touchMode = c.touchScreen;
        InputInjection::Frame(f);
        Engine::Step();
        EXPECT_EQ(Application::isTouchMode(), c.touchMode);
    }
    // The platform is shared by the whole process, so it is put back for the tests that follow.
    Application::SetPlatform(PlatformKind::Desktop);
}

} // namespace
