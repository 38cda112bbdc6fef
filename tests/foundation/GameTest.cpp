/*
 * Checks how stored settings are interpreted when read back, and how they act on the audio
 * listener, cameras, frame rate and clock. Tests write raw values into the settings store,
 * including ones out of range, and read them through Game and GameplaySetting. Components are
 * configured on inactive nodes where their set-up depends on fields, and screen changes take
 * effect through an engine step.
 */
#include <gtest/gtest.h>

#include "foundation/Game.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"
#include "tests/support/EngineFixture.h"

using namespace foundation;
using namespace platform;

namespace {

class GameTest : public testing_support::EngineTest
{
};

TEST_F(GameTest, FreshInstallDefaults)
{
    EXPECT_TRUE(Game::sound());
    // The second argument is the fallback, so this holds with the key absent as well as with a
    // stored 1.
    EXPECT_EQ(Settings().GetInt("game.music.enable", 1), 1);
    // 2 means sound and music both on; ThreeStateSoundSetting covers 1 (music off) and 0 (sound
    // off).
    EXPECT_EQ(GameplaySetting::sound(), 2);
    EXPECT_EQ(GameplaySetting::speed(), 0);
    EXPECT_FALSE(Game::debugMode());
    EXPECT_EQ(Game::time(), 0.0f);
}

TEST_F(GameTest, DebugFlagIsOnOnlyForAStoredPositiveValue)
{
    EXPECT_FALSE(Game::debugMode());
    Settings().SetInt("game.debug", 0);
    EXPECT_FALSE(Game::debugMode());
    Settings().SetInt("game.debug", 5);
    EXPECT_TRUE(Game::debugMode());
}

TEST_F(GameTest, NegativeStoredSoundReadsOffAndMutesTheListener)
{
    Settings().SetInt("game.sound", -1);
    EXPECT_FALSE(Game::sound());
    // InitSound applies the stored value to the listener and returns whether sound is on; SetSound
    // below also writes the setting.
    EXPECT_FALSE(Game::InitSound());
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    Game::SetSound(true);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_EQ(Settings().GetInt("game.sound"), 1);
}

TEST_F(GameTest, ThreeStateSoundSetting)
{
    Settings().SetInt("game.music.enable", 0);
    EXPECT_EQ(GameplaySetting::sound(), 1);
    Game::SetSound(false);
    EXPECT_EQ(GameplaySetting::sound(), 0);
}

TEST_F(GameTest, StoredSpeedOutsideTheTableIsClampedWhenRead)
{
    // Valid speeds run from 0 to 2, so 7 reads as 2, -3 as 0, and 1 is unchanged.
    for (auto [stored, read] : {std::pair{7, 2}, {-3, 0}, {1, 1}}) {
        GameplaySetting::SetSpeedValue(stored);
        EXPECT_EQ(GameplaySetting::speed(), read) << stored;
    }
}

// Records the value passed and the setting read during the call. A pair such as (2, 2) proves that
// the store was updated before the listener ran.
struct SpeedListener : Component
{
    PLATFORM_COMPONENT(SpeedListener)
    std::vector<std::pair<int, int>> calls; // value passed, value read back
    void OnSpeed(GameplaySetting*, int value) { calls.emplace_back(value, GameplaySetting::speed()); }
};

TEST_F(GameTest, SetSpeedStoresBeforeTellingEachSubscriberOnce)
{
    auto* setting = Node::Create("setting")->AddComponent<GameplaySetting>();
    // Changes the speed with no listeners yet; those added later must not be told of this 1.
    setting->SetSpeed(1);
    EXPECT_EQ(GameplaySetting::speed(), 1);
    auto* a = Node::Create("a")->AddComponent<SpeedListener>();
    auto* b = Node::Create("b")->AddComponent<SpeedListener>();
    setting->AddSpeedListener(a, &SpeedListener::OnSpeed);
    setting->AddSpeedListener(b, &SpeedListener::OnSpeed);
    setting->SetSpeed(2);
    EXPECT_EQ(a->calls, (std::vector<std::pair<int, int>>{{2, 2}}));
    EXPECT_EQ(b->calls, (std::vector<std::pair<int, int>>{{2, 2}}));
}

TEST_F(GameTest, InterfaceCameraSizeForScreens)
{
    PlatformUIConfigure config;
    struct Case
    {
        float w, h, size;
    };
    // The size follows the aspect ratio, not the pixel count: 1024x768 and 2048x1536 are both 4:3
    // and give 384. Wider screens give 320, and so does a zero height, which has no usable ratio.
    for (Case c : {Case{960, 640, 320}, Case{1024, 768, 384}, Case{2048, 1536, 384}, Case{1136, 640, 320},
                   Case{1334, 750, 320}, Case{1136, 0, 320}, Case{0, 0, 320}})
        EXPECT_FLOAT_EQ(config.SizeFor(c.w, c.h), c.size) << c.w << "x" << c.h;
}

TEST_F(GameTest, PlatformUIConfigureSizesItsCamerasAtCreation)
{
    Node* holder = Node::Create("ui");
    // Kept inactive until the camera list is filled, because the sizing happens on activation.
    holder->SetActive(false);
    auto* camera = Node::Create("camera")->AddComponent<Camera>();
    auto* config = holder->AddComponent<PlatformUIConfigure>();
    config->cameras = {Ref<Camera>(camera)};
    holder->SetActive(true);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 320.0f);
}

TEST_F(GameTest, PlatformUIConfigureResizesItsCamerasWhenTheScreenIsResized)
{
    auto* camera = Node::Create("camera")->AddComponent<Camera>();
    Node* holder = Node::Create("ui");
    holder->SetActive(false);
    auto* config = holder->AddComponent<PlatformUIConfigure>();
    config->cameras = {Ref<Camera>(camera)};
    holder->SetActive(true);
    struct Case
    {
        int w, h;
        float size;
    };
    for (Case c : {Case{1024, 768, 384}, Case{1136, 640, 320}, Case{2048, 1536, 384}}) {
        InputInjection::ScreenSize(c.w, c.h);
        // The new screen size reaches the cameras during a step, so checking before it would see
        // the old size.
        Engine::Step();
        EXPECT_FLOAT_EQ(camera->orthographicSize, c.size) << c.w << "x" << c.h;
    }
    Destroy(holder);
    // A marker value that sizing wouldn't produce: were the destroyed component still reacting,
    // the change to 1024x768 would set 384.
    camera->orthographicSize = 1.0f;
    InputInjection::ScreenSize(1024, 768);
    Engine::Step();
    EXPECT_FLOAT_EQ(camera->orthographicSize, 1.0f) << "a destroyed configure leaves the cameras alone";
}

TEST_F(GameTest, QualityConfigureSetsFrameRateAndPreset)
{
    Node::Create("quality")->AddComponent<QualityConfigure>();
    EXPECT_EQ(Application::targetFrameRate(), 30);
    EXPECT_EQ(Application::qualityLevel(), 6);
}

TEST_F(GameTest, LogTimerWritesOnlyWhenEnabledAndMarked)
{
    LogCapture log;
    auto* owner = Node::Create("owner")->AddComponent<SpeedListener>();
    *LogTimer::enable = true;
    LogTimer::Init(owner); // no registered timer yet: nothing happens
    LogTimer::Log(owner, "early", false);
    Node::Create("timer")->AddComponent<LogTimer>();
    // The timer exists now, but Init ran before it did, so there is no mark to measure from.
    LogTimer::Log(owner, "unmarked", false);
    *LogTimer::enable = false;
    LogTimer::Init(owner);
    LogTimer::Log(owner, "disabled", false);
    *LogTimer::enable = true;
    // The one Init made with a timer registered and logging enabled. The 30 default frames that
    // follow add up to 0.5 s, the figure in the expected line.
    LogTimer::Init(owner);
    Engine::StepFrames(30);
    LogTimer::Log(owner, "Build", true);
    *LogTimer::enable = false;
    // Compares the whole log, so the three earlier Log calls must have written nothing.
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Build : 0.5"});
}

TEST_F(GameTest, SetPauseStopsScaledTime)
{
    Game::SetPause(true);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Game::SetPause(false);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

} // namespace
