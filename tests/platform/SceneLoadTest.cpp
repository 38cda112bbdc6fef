#include <gtest/gtest.h>

#include <memory>

#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GatedBacking.h"

using namespace platform;
using testing_support::Journal;
using testing_support::JournalText;
using testing_support::Recorder;

namespace {

class SceneLoadTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        SceneManager::Register("Three", std::vector<SceneManager::BuildStep>{
                                            [](Scene&) { Node::Create("one"); },
                                            [](Scene&) { Node::Create("two"); },
                                            [](Scene&) { Node::Create("three")->AddComponent<Recorder>()->tag = "t"; },
                                        });
    }
};

TEST_F(SceneLoadTest, AsyncLoadBuildsOneStepPerFrameAndSwitchesAtTheEnd)
{
    Node::Create("old");
    auto op = SceneManager::LoadSceneAsync("Three");
    ASSERT_TRUE(op);
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);
    Engine::Step();
    EXPECT_NEAR(op->progress(), 1.0f / 3.0f, 1e-6);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::activeSceneName(), "Test");
    EXPECT_NE(FindActiveNode("old"), nullptr);
    EXPECT_EQ(FindActiveNode("one"), nullptr); // still being built: not live
    Engine::Step();
    EXPECT_FALSE(op->isDone());
    LogCapture log;
    Engine::Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::activeSceneName(), "Three");
    EXPECT_EQ(FindActiveNode("old"), nullptr);
    EXPECT_NE(FindActiveNode("two"), nullptr);
    EXPECT_TRUE(log.Contains("Scene loaded: Three"));
    EXPECT_EQ(JournalText(), "t.Awake t.OnEnable");
}

// A step that asks for the rest at once has the steps after it run in its own frame; those before it kept theirs.
TEST_F(SceneLoadTest, AStepCanHaveTheRestOfAnAsyncLoadBuiltInItsFrame)
{
    SceneManager::Register("Four", std::vector<SceneManager::BuildStep>{
                                       [](Scene&) { Node::Create("one"); },
                                       [](Scene& scene) { scene.BuildTheRestAtOnce(); },
                                       [](Scene&) { Node::Create("three"); },
                                       [](Scene&) { Node::Create("four"); },
                                   });
    auto op = SceneManager::LoadSceneAsync("Four");
    Engine::Step();
    EXPECT_NEAR(op->progress(), 0.25f, 1e-6);
    EXPECT_EQ(SceneManager::activeSceneName(), "Test");
    Engine::Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::activeSceneName(), "Four");
    EXPECT_NE(FindActiveNode("four"), nullptr);
    // The next load of the scene starts one step a frame again.
    op = SceneManager::LoadSceneAsync("Four");
    Engine::Step();
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::activeSceneName(), "Four");
}

// The saves made before a scene change are on the disk before the new scene is live, so that a kill there finds
// them, and the switch still comes in the frame it would without them: the gate lets the commits through only once
// the switch waits for them.
TEST_F(SceneLoadTest, ASwitchWaitsInItsOwnFrameForTheBackgroundSavesUnderWay)
{
    for (const bool async : {true, false}) {
        SCOPED_TRACE(async ? "asynchronous load" : "synchronous load");
        const testing_support::GatedSettings gated;
        testing_support::GatedBacking* disk = gated.gate;
        int waits = 0;
        const testing_support::WaitHook hook([&](bool waited) {
            if (!waited && ++waits == 1)
                disk->Let(2);
        });
        Settings().SetInt("saved", 1);
        ASSERT_TRUE(Settings().SaveInBackground());
        disk->WaitForArrival(1);
        // The second waits behind the first.
        Settings().SetInt("saved", 2);
        ASSERT_TRUE(Settings().SaveInBackground());
        auto op = async ? SceneManager::LoadSceneAsync("Three") : SceneManager::LoadScene("Three");
        Engine::StepFrames(async ? 2 : 0);
        EXPECT_FALSE(op->isDone());
        EXPECT_EQ(waits, 0) << "waited before the scene was built";
        Engine::Step();
        EXPECT_TRUE(op->isDone());
        EXPECT_EQ(SceneManager::activeSceneName(), "Three");
        EXPECT_EQ(waits, 1);
        EXPECT_FALSE(Settings().saving());
        EXPECT_EQ(disk->Commits().size(), 2u);
        EXPECT_EQ(std::get<int32_t>(disk->Disk().at("saved")), 2);
        SceneManager::LoadScene("Test");
        Engine::Step();
    }
}

// With frames held (the game's window), the saves before a switch, or before the next frame when a scene asks for
// it, are waited for a slice at a time: each Step that finds them under way runs nothing (no frame counted, no
// update, the old scene live), and the first that finds them landed switches before its frame runs, so that the
// frames and what each sees are those of a wait in the frame, and the save is on the disk before the next scene
// is live.
TEST_F(SceneLoadTest, WithFramesHeldTheSavesAreAwaitedWithoutRunningAFrameAndTheSwitchComesBeforeTheNextOne)
{
    struct Holding
    {
        Holding() { Engine::SetHoldFramesForSaves(true); }
        ~Holding() { Engine::SetHoldFramesForSaves(false); }
    } holding;
    for (const bool switching : {true, false}) {
        SCOPED_TRACE(switching ? "a scene switch" : "asked for between frames");
        const testing_support::GatedSettings gated;
        Recorder* old = Node::Create("old")->AddComponent<Recorder>();
        Engine::Step();
        Settings().SetInt("saved", 1);
        ASSERT_TRUE(Settings().SaveInBackground());
        std::shared_ptr<AsyncOperation> op;
        if (switching)
            op = SceneManager::LoadScene("Three");
        const int frame = Time::frameCount();
        const int updates = old->updates;
        Engine::Step();
        if (!switching) {
            EXPECT_FALSE(Engine::LandSavesBeforeNextFrame());
        }
        EXPECT_TRUE(Engine::savesAwaited());
        EXPECT_EQ(Time::frameCount(), frame + 1);
        Engine::StepFrames(3);
        EXPECT_TRUE(Engine::frameHeld());
        EXPECT_EQ(Time::frameCount(), frame + 1);
        EXPECT_EQ(old->updates, updates + 1) << "a held frame ran an update";
        EXPECT_TRUE(gated.gate->Disk().empty());
        if (switching) {
            EXPECT_FALSE(op->isDone());
            EXPECT_EQ(FindActiveNode("old"), old->node());
        }
        gated.gate->Let();
        gated.gate->WaitForFinish(1);
        Engine::Step();
        EXPECT_FALSE(Engine::frameHeld());
        EXPECT_FALSE(Engine::savesAwaited());
        EXPECT_EQ(Time::frameCount(), frame + 2);
        EXPECT_EQ(std::get<int32_t>(gated.gate->Disk().at("saved")), 1);
        if (switching) {
            EXPECT_TRUE(op->isDone());
            EXPECT_EQ(SceneManager::activeSceneName(), "Three");
            EXPECT_EQ(FindActiveNode("three")->GetComponent<Recorder>()->updates, 1) << "switched after its frame";
            SceneManager::LoadScene("Test");
            Engine::Step();
        } else {
            EXPECT_EQ(old->updates, updates + 2);
            Destroy(old->node());
            Engine::Step();
        }
    }
}

TEST_F(SceneLoadTest, SecondRequestWhileLoadingIsIgnored)
{
    LogCapture log;
    auto first = SceneManager::LoadSceneAsync("Three");
    auto second = SceneManager::LoadScene("Test");
    EXPECT_EQ(first, second);
    EXPECT_TRUE(log.Contains("ignored"));
    Engine::StepFrames(3);
    EXPECT_EQ(SceneManager::activeSceneName(), "Three");
    Engine::StepFrames(3);
    EXPECT_EQ(SceneManager::activeSceneName(), "Three");
}

TEST_F(SceneLoadTest, SynchronousLoadRequestedFromStartHappensAtTheEndOfThatFrame)
{
    struct Boot : Component
    {
        PLATFORM_COMPONENT(Boot)
        void Start() override { SceneManager::LoadScene(1); }
    };
    SceneManager::Register("BootScene", [](Scene&) { Node::Create("boot")->AddComponent<Boot>(); });
    SceneManager::LoadScene("BootScene");
    Engine::Step();
    EXPECT_EQ(SceneManager::activeSceneName(), "BootScene");
    Engine::Step(); // Start asks for build index 1; all three steps are built at the end of this frame
    EXPECT_EQ(SceneManager::activeSceneName(), "Three");
    EXPECT_NE(FindActiveNode("three"), nullptr);
}

TEST_F(SceneLoadTest, UnknownSceneIsLoggedAndIgnored)
{
    LogCapture log;
    EXPECT_EQ(SceneManager::LoadScene("Nowhere"), nullptr);
    EXPECT_TRUE(log.Contains("Nowhere"));
    EXPECT_FALSE(SceneManager::IsLoading());
}

// Home keeps what it loaded through Away, the scene it is soon back from, and through no other.
class KeptAssetsTest : public SceneLoadTest
{
protected:
    struct Holder : Component
    {
        PLATFORM_COMPONENT(Holder)
    public:
        std::shared_ptr<Texture2D> picture;
    };
    static constexpr const char* kPicture = "world/fog/FogAtlas";

    void SetUp() override
    {
        SceneLoadTest::SetUp();
        SceneManager::Register("Home", [](Scene& scene) {
            scene.KeepAssetsThrough("Away");
            Node::Create("home")->AddComponent<Holder>()->picture = Resources::LoadTexture(kPicture);
        });
        SceneManager::Register("Away", [](Scene&) { Node::Create("away"); });
        SceneManager::Register("Elsewhere", [](Scene&) { Node::Create("elsewhere"); });
    }

    static void Switch(const char* name)
    {
        SceneManager::LoadScene(name);
        Engine::Step();
        ASSERT_EQ(SceneManager::activeSceneName(), name);
    }

    static Texture2D* HomePicture() { return FindFirst<Holder>() ? FindFirst<Holder>()->picture.get() : nullptr; }
};

TEST_F(KeptAssetsTest, AScenesPicturesStayLoadedOnlyThroughTheSceneItNamedAndAreFoundAgainOnTheReturn)
{
    const struct
    {
        const char* leaveFor;
        bool kept;
    } cases[] = {{"Away", true}, {"Elsewhere", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leaveFor);
        Switch("Home");
        ASSERT_NE(HomePicture(), nullptr);
        const std::weak_ptr<Texture2D> first = FindFirst<Holder>()->picture;
        Switch(c.leaveFor);
        Engine::StepFrames(3);
        EXPECT_EQ(!first.expired(), c.kept);
        Switch("Home");
        EXPECT_EQ(HomePicture() == first.lock().get(), c.kept);
        Switch("Test");
        Engine::Step();
    }
}

TEST_F(KeptAssetsTest, WhatWasKeptGoesOnceTheSceneAfterTheNamedOneHasRunItsFirstFrame)
{
    const struct
    {
        const char* name;
        std::vector<const char*> route; // after Home and Away
    } cases[] = {{"back home, then elsewhere", {"Home", "Elsewhere"}}, {"elsewhere from away", {"Elsewhere"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Switch("Home");
        const std::weak_ptr<Texture2D> picture = FindFirst<Holder>()->picture;
        Switch("Away");
        for (const char* next : c.route) {
            Switch(next);
            Engine::Step();
        }
        EXPECT_TRUE(picture.expired());
        Switch("Test");
        Engine::Step();
    }
}

TEST_F(SceneLoadTest, StubModeRecordsWithoutLoading)
{
    SceneManager::SetStubMode(true);
    SceneManager::LoadSceneAsync("Three");
    Engine::StepFrames(5);
    EXPECT_EQ(SceneManager::activeSceneName(), "Test");
    EXPECT_EQ(SceneManager::RecordedRequests().back(), "Three");
}

} // namespace
