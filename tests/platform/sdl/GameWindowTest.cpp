/*
 * Tests how the game window turns window events into pause, resume and quit, and how it drives the
 * engine's time. Events are posted through SdlEvents and take effect when PumpEvents or Run reads
 * them. A listener component and the afterLifecycle hook write into one shared list, so the order
 * of its entries shows who was told first.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/Application.h"
#include "platform/Time.h"
#include "platform/sdl/SdlInput.h"
#include "tests/support/WindowFixture.h"

using namespace platform;
namespace ev = platform::SdlEvents;

namespace {

class PauseListener : public Component
{
    PLATFORM_COMPONENT(PauseListener)
public:
    std::vector<std::string>* log = nullptr;

protected:
    void OnApplicationPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { log->push_back("quit"); }
};

class GameWindowTest : public testing_support::WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The base SetUp can leave the window null; then neither the listener nor the hook is put
        // in place.
        if (!window)
            return;
        Node::Create("Listener")->AddComponent<PauseListener>()->log = &calls;
        Engine::afterLifecycle = [this](Engine::Lifecycle) { calls.push_back("save"); };
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it is cleared before the base teardown and cannot
        // write to the list after the fixture is gone.
        Engine::afterLifecycle = nullptr;
        WindowTest::TearDown();
    }
    std::vector<std::string> calls;
    using Strings = std::vector<std::string>;
};

TEST_F(GameWindowTest, FocusLossAndMinimisePauseOnceAndComingBackResumes)
{
    ev::Window(ev::WindowChange::FocusLost);
    ev::Window(ev::WindowChange::Minimized);
    window->PumpEvents();
    EXPECT_EQ(calls, (Strings{"pause", "save"})) << "the settings are saved after the components heard it";
    EXPECT_TRUE(window->paused());
    // Lost focus and minimising are two separate reasons to be paused; resuming needs both gone,
    // so focus alone adds no entry.
    ev::Window(ev::WindowChange::FocusGained);
    window->PumpEvents();
    EXPECT_EQ(calls.size(), 2u) << "still minimised";
    ev::Window(ev::WindowChange::Restored);
    window->PumpEvents();
    EXPECT_EQ(calls, (Strings{"pause", "save", "resume", "save"}));
    EXPECT_FALSE(window->paused());
}

TEST_F(GameWindowTest, ClosingTheWindowAsksToQuitAndEndsTheLoop)
{
    Application::SetTargetFrameRate(-1);
    ev::Window(ev::WindowChange::Close);
    const int before = Time::frameCount();
    window->Run(100);
    EXPECT_TRUE(Engine::quitRequested());
    EXPECT_EQ(Time::frameCount(), before + 1) << "the frame that took the event still ran";
}

TEST_F(GameWindowTest, FrameTimeIsTheRealTimeBetweenStepsAtMostAQuarterSecond)
{
    window->StepAt(100.0);
    window->StepAt(100.1);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 0.1f, 1e-5f);
    // The gap is 110.0 - 100.1 = 9.9 seconds, so the frame time is held at the cap.
    window->StepAt(110.0);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), GameWindow::kMaxFrameTime);
    Time::SetTimeScale(0.5f);
    // 0.2 real seconds at a time scale of 0.5 give a scaled delta of 0.1.
    window->StepAt(110.2);
    EXPECT_NEAR(Time::deltaTime(), 0.1f, 1e-5f);
}

TEST_F(GameWindowTest, RealClockRunsAndVirtualTimeComesBackWhenTheWindowCloses)
{
    const float a = Time::realtimeSinceStartup();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GT(Time::realtimeSinceStartup(), a);
    // Without the window, real time must equal the engine's own unscaled time again, which moves
    // by what Step is given.
    window.reset();
    Engine::Step(0.5f);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), Time::unscaledTime());
}

} // namespace
