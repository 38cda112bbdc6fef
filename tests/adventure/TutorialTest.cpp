/*
 * Checks the tutorial in two ways: as a running sequence of hints in a small scene, and as stored
 * flags and an authored table read without one. In the scene tests, raised player events stand for
 * taps, stepped frames run the hint timer, and results are read from the pop-up, the recorded
 * audio events and the settings. The scene has to be built before a test starts the tutorial. A
 * restart replaces it, so the fixture's pointers then lead to new objects while saved settings
 * live on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adventure/PlayerController.h"
#include "adventure/Tutorial.h"
#include "adventure/TutorialController.h"
#include "foundation/Localizator.h"
#include "foundation/SoundManager.h"
#include "interfaces/HUD.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Json.h"
#include "platform/Node.h"
#include "platform/Resources.h"
#include "platform/SettingsStore.h"
#include "platform/TextMesh.h"
#include "platform/Time.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TableExtremes.h"
#include "ui/UIContainer.h"
#include "ui/UIMessageDialog.h"
#include "ui/UIText.h"

namespace {

using adventure::PlayerController;
using adventure::Tutorial;
using adventure::TutorialController;
using platform::Node;

// Simulated seconds per step. The waits around the half-second hint delay build on it: 0.45 is
// nine steps and falls just short, 0.1 more makes eleven steps and 0.55, just past it.
constexpr float kFrame = 0.05f;
// BuildScene names the effect clips by their index, so this is the effect at index 11 and has to
// follow a change in their order.
constexpr const char* kNotification = "clip11";

// The three authored hints as the tests read them.
const char* const kSetPathText = "Tap the map to plan a route";
const char* const kConfirmText = "Tap the route's end to go";
const char* const kInspectText = "Hold a finger on a building";

class TutorialTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Supplies the texts the tests expect in the pop-up. The term names have to match the tags
        // of the authored stages, which TutorialDataTest pins.
        platform::Resources::RegisterTemplate("Localizator", [] {
            Node* node = Node::Create("LocalizatorResource");
            auto* localizator = node->AddComponent<foundation::Localizator>();
            auto data = std::make_shared<foundation::LocalizatorData>();
            data->categories = {{"Tutorial",
                                 false,
                                 {{"TutorialSetPath", false, {kSetPathText}},
                                  {"TutorialConfirmPath", false, {kConfirmText}},
                                  {"TutorialInspect", false, {kInspectText}},
                                  {"Other", false, {"Something else"}}}}};
            localizator->data = data;
            localizator->languages = {{"English", 0}};
            return node;
        });
        BuildScene();
    }

    // What one visit of the world scene holds for the tutorial: a sound manager, the HUD with its message pop-up,
    // the player controller, and the tutorial with the authored stages.
    void BuildScene()
    {
        Node* soundRoot = Node::Create("SoundManager");
        auto* sound = soundRoot->AddComponent<foundation::SoundManager>();
        for (const char* name : {"fx0", "fx1"})
            sound->effectsSources.emplace_back(Node::Create(name, soundRoot)->AddComponent<platform::AudioSource>());
        for (int i = 0; i < foundation::SoundManager::SOUND_CLIP_COUNT; ++i) {
            auto clip = std::make_shared<platform::AudioClip>();
            clip->name = "clip" + std::to_string(i);
            clip->length = 0.1f;
            sound->effectsClips.push_back(clip);
        }

        hud = Node::Create("HUD")->AddComponent<interfaces::HUD>();
        message = Node::Create("MessageView", hud->node())->AddComponent<ui::UIMessageDialog>();
        message->view = Node::Create("View", message->node())->AddComponent<ui::UIContainer>();
        Node* label = Node::Create("Text", message->view->node());
        label->AddComponent<platform::TextMesh>();
        message->textView = label->AddComponent<ui::UIText>();
        message->SetShow(true);
        hud->messageView = message;

        player = Node::Create("Player")->AddComponent<PlayerController>();
        tutorial = Node::Create("Tutorial")->AddComponent<TutorialController>();
        tutorial->hud = hud;
        const platform::LoadResult loaded = tutorial->Load();
        ASSERT_TRUE(loaded) << loaded.ToString();
        // One step lets the new components begin before the test acts. The events recorded up to
        // here are then dropped, so Notifications() counts from zero after SetUp and after
        // RestartGame alike.
        platform::Engine::Step(kFrame);
        platform::HeadlessAudioDevice()->events.clear();
    }

    // A restart of the game: what was not saved is lost, and the world scene is built again.
    void RestartGame()
    {
        // The order matters: the kill drops unsaved settings first, the load is worked off by a
        // step of zero seconds, which moves no timer on, and the new scene comes last. Pointers a
        // test took from the old scene are stale afterwards.
        platform::Settings().SimulateKill();
        platform::SceneManager::LoadScene("Test");
        platform::Engine::Step(0.0f);
        BuildScene();
    }

    static void Wait(float seconds)
    {
        // Steps whole frames until the time is covered. The tolerance absorbs the rounding of the
        // summed floats: for 0.1 the loop runs at 0 and 0.05, where an exact comparison might add
        // a third frame.
        for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame)
            platform::Engine::Step(kFrame);
    }

    // The text of the pop-up while it is up, else empty.
    std::string Hint() const { return message->hidden ? std::string() : message->textView->text(); }

    static int Notifications()
    {
        int count = 0;
        for (const platform::AudioEvent& e : platform::HeadlessAudioDevice()->events)
            if (e.kind == platform::AudioEvent::Kind::Play && e.name == kNotification)
                ++count;
        return count;
    }

public:
    // The player controller's three events, as a tap, a confirming tap and a long tap raise them.
    void SetPath() { player->onHeroPathSet.Raise(player, nullptr); }
    void ConfirmPath() { player->onHeroPathConfirmed.Raise(player, nullptr); }
    void Inspect() { player->onElementInspect.Raise(player, nullptr); }

protected:
    interfaces::HUD* hud = nullptr;
    ui::UIMessageDialog* message = nullptr;
    PlayerController* player = nullptr;
    TutorialController* tutorial = nullptr;
};

TEST_F(TutorialTest, NewGameRunsEveryStageInOrderToCompletion)
{
    ASSERT_TRUE(TutorialController::Start(player));
    // Member pointers let one loop raise the right action and the two wrong ones for each stage.
    // The three methods are public in the fixture because a test body belongs to a derived class,
    // which may not form a pointer to a protected member through the base's name.
    const std::vector<std::pair<const char*, void (TutorialTest::*)()>> stages = {
        {kSetPathText, &TutorialTest::SetPath},
        {kConfirmText, &TutorialTest::ConfirmPath},
        {kInspectText, &TutorialTest::Inspect},
    };
    int heard = 0;
    for (size_t i = 0; i < stages.size(); ++i) {
        const auto& [text, act] = stages[i];
        // A stage's half second runs from Start or from the previous stage's action. No frame
        // passes between that and this wait, so the nine frames measure 0.45 s for the first stage
        // and the later ones alike.
        Wait(0.45f);
        EXPECT_EQ(Hint(), "") << "stage " << i << ": the hint waits half a second";
        Wait(0.1f);
        EXPECT_EQ(Hint(), text) << "stage " << i;
        EXPECT_EQ(Notifications(), ++heard) << "stage " << i;
        // The other stages' actions do not count.
        for (size_t other = 0; other < stages.size(); ++other)
            if (other != i)
                (this->*stages[other].second)();
        EXPECT_EQ(Tutorial::stage(), static_cast<int32_t>(i)) << "stage " << i;
        EXPECT_EQ(Hint(), text) << "stage " << i;
        (this->*act)();
        EXPECT_EQ(Hint(), "") << "stage " << i << ": the action hides the hint";
        EXPECT_EQ(Tutorial::stage(), static_cast<int32_t>(i + 1));
        EXPECT_FALSE(platform::Settings().HasUnsavedChanges()) << "stage " << i << ": saved at once";
        EXPECT_EQ(Tutorial::completed(), i + 1 == stages.size());
    }
    Wait(2.0f);
    EXPECT_EQ(Hint(), "") << "nothing after the last stage";
    EXPECT_EQ(Notifications(), heard);
    SetPath();
    ConfirmPath();
    Inspect();
    EXPECT_EQ(Tutorial::stage(), 3);
    EXPECT_FALSE(TutorialController::Start(player)) << "a completed tutorial is never started again";
    Wait(1.0f);
    EXPECT_EQ(Hint(), "");
}

TEST_F(TutorialTest, RestartResumesAtTheFirstStageNotYetDone)
{
    ASSERT_TRUE(TutorialController::Start(player));
    Wait(0.6f);
    SetPath();
    Wait(0.6f);
    ASSERT_EQ(Hint(), kConfirmText);

    RestartGame();
    EXPECT_EQ(Tutorial::stage(), 1) << "kept through the restart";
    EXPECT_FALSE(Tutorial::completed());
    // The stored index is 1, so the first hint is skipped, and the second waits its full half
    // second again although it was already up before the restart.
    ASSERT_TRUE(TutorialController::Start(player));
    Wait(0.6f);
    EXPECT_EQ(Hint(), kConfirmText);
    SetPath();
    EXPECT_EQ(Hint(), kConfirmText) << "the first stage is done already";
    ConfirmPath();
    Wait(0.6f);
    EXPECT_EQ(Hint(), kInspectText);
    Inspect();

    RestartGame();
    EXPECT_TRUE(Tutorial::completed()) << "the completed flag is kept through the restart";
    EXPECT_FALSE(TutorialController::Start(player));
    Wait(1.0f);
    EXPECT_EQ(Hint(), "");
    // Zero although hints sounded earlier: rebuilding the scene cleared the recorded events, and
    // the completed tutorial has added none since.
    EXPECT_EQ(Notifications(), 0);
}

TEST_F(TutorialTest, ActionBeforeTheFirstHintCancelsItAndTheNextStageBegins)
{
    ASSERT_TRUE(TutorialController::Start(player));
    // A borrowed pointer into the controller's list. It is read again after SetPath, so a finished
    // stage has to stay in the list.
    adventure::TutorialStage* first = tutorial->stages[0].get();
    Wait(0.3f);
    ASSERT_TRUE(first->IsInvoking("ShowMessage"));
    message->Show("Something else", true);
    SetPath();
    EXPECT_FALSE(first->IsInvoking("ShowMessage"));
    EXPECT_EQ(Hint(), "") << "the action clears the pop-up";
    EXPECT_EQ(Tutorial::stage(), 1);
    // At 0.6 s after the start the first hint would be out, had it not been cancelled, while the
    // second stage is just 0.3 s old. Another 0.3 s takes that stage past its own half second, and
    // the one sound heard is its own.
    Wait(0.3f);
    EXPECT_EQ(Hint(), "") << "the cancelled hint never shows";
    EXPECT_EQ(Notifications(), 0);
    Wait(0.3f);
    EXPECT_EQ(Hint(), kConfirmText) << "the next stage's hint, half a second after it began";
    EXPECT_EQ(Notifications(), 1);
}

TEST_F(TutorialTest, TheHintComesBackWithTheSoundWhenDismissedOrReplaced)
{
    ASSERT_TRUE(TutorialController::Start(player));
    Wait(0.6f);
    ASSERT_EQ(Hint(), kSetPathText);
    for (int i = 0; i < 3; ++i) {
        // No frame passes between the dismissal and the check, so the hint has to return within
        // the call to Hide. The first showing made one sound and each return adds one: 2, 3 and 4
        // after the three rounds.
        message->Hide();
        EXPECT_EQ(Hint(), kSetPathText) << "dismissal " << i;
        EXPECT_EQ(Notifications(), 2 + i) << "dismissal " << i;
    }
    // Another message takes the pop-up and hides itself; the hint returns after it.
    message->Show("Something else", true);
    EXPECT_EQ(Hint(), "Something else");
    Wait(message->autoHideTime + 0.2f);
    EXPECT_EQ(Hint(), kSetPathText);
    EXPECT_EQ(Notifications(), 5);

    SetPath();
    EXPECT_EQ(Hint(), "");
    EXPECT_EQ(Notifications(), 5) << "hiding it for the action does not bring it back";
    // Still no frame since the action, so the second stage's hint is not due yet and cannot be
    // mistaken for the first one coming back.
    message->Show("Something else", false);
    message->Hide();
    EXPECT_EQ(Hint(), "") << "the finished stage no longer watches the pop-up";
    EXPECT_EQ(Notifications(), 5);
}

TEST_F(TutorialTest, StoredStageAtOrPastTheEndOrAnEmptyListCompletesAtOnce)
{
    struct Case
    {
        const char* name;
        size_t stages;
        int32_t stored;
        bool completed;
        const char* hint;
    };
    // An index at or above the number of stages means done, so 3 of 3, 7 of 3 and 0 of 0 complete
    // at once. A negative one is read as 0, and -2 begins with the first hint.
    const Case cases[] = {
        {"stored equals the count", 3, 3, true, ""},
        {"stored past the count", 3, 7, true, ""},
        {"no stages", 0, 0, true, ""},
        {"damaged negative index starts at the first", 3, -2, false, kSetPathText},
        {"a middle stage", 3, 2, false, kInspectText},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh scene, because resize drops stages from the controller's list.
        // The settings are emptied after it, as the completed flag of an earlier case is saved and
        // outlives the restart.
        RestartGame();
        platform::Settings().DeleteAll();
        tutorial->stages.resize(c.stages);
        platform::Settings().SetInt(Tutorial::STAGE_KEY, c.stored);
        tutorial->Init(player);
        EXPECT_EQ(Tutorial::completed(), c.completed) << c.name;
        Wait(0.6f);
        EXPECT_EQ(Hint(), c.hint) << c.name;
        EXPECT_EQ(Notifications(), c.completed ? 0 : 1) << c.name;
    }
}

class TutorialDataTest : public testing_support::EngineTest
{
};

TEST_F(TutorialDataTest, FlagsAreAboveZeroAndTheStageNeverBelowZero)
{
    struct Case
    {
        const char* key;
        int32_t stored;
        std::function<int32_t()> read;
        int32_t expected;
    };
    const Case cases[] = {
        {Tutorial::COMPLETED_KEY, 1, [] { return Tutorial::completed() ? 1 : 0; }, 1},
        {Tutorial::COMPLETED_KEY, 0, [] { return Tutorial::completed() ? 1 : 0; }, 0},
        {Tutorial::COMPLETED_KEY, -1, [] { return Tutorial::completed() ? 1 : 0; }, 0},
        {Tutorial::BATTLE_KEY, 2, [] { return Tutorial::battle() ? 1 : 0; }, 1},
        {Tutorial::BATTLE_KEY, 0, [] { return Tutorial::battle() ? 1 : 0; }, 0},
        {Tutorial::STAGE_KEY, 2, [] { return Tutorial::stage(); }, 2},
        {Tutorial::STAGE_KEY, -5, [] { return Tutorial::stage(); }, 0},
    };
    for (const Case& c : cases) {
        platform::Settings().DeleteAll();
        EXPECT_EQ(c.read(), 0) << c.key << ": absent";
        platform::Settings().SetInt(c.key, c.stored);
        EXPECT_EQ(c.read(), c.expected) << c.key << " = " << c.stored;
    }
    // Values already saved are found by these names. Under a renamed key a finished tutorial would
    // read as absent and start over.
    EXPECT_STREQ(Tutorial::COMPLETED_KEY, "tutorial.completed");
    EXPECT_STREQ(Tutorial::STAGE_KEY, "tutorial.stage");
    EXPECT_STREQ(Tutorial::BATTLE_KEY, "tutorial.battle");
}

TEST_F(TutorialDataTest, AuthoredStagesLoadInOrderWithTheirKinds)
{
    platform::Node* node = platform::Node::Create("Tutorial");
    auto* controller = node->AddComponent<TutorialController>();
    const platform::LoadResult loaded = controller->Load();
    ASSERT_TRUE(loaded) << loaded.ToString();
    ASSERT_EQ(controller->stages.size(), 3u);
    EXPECT_NE(dynamic_cast<adventure::TutorialSetPathStage*>(controller->stages[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<adventure::TutorialConfirmPathStage*>(controller->stages[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<adventure::TutorialInspectObjectStage*>(controller->stages[2].get()), nullptr);
    EXPECT_EQ(controller->stages[0]->GetTag(), "TutorialSetPath");
    EXPECT_EQ(controller->stages[1]->GetTag(), "TutorialConfirmPath");
    EXPECT_EQ(controller->stages[2]->GetTag(), "TutorialInspect");
}

TEST_F(TutorialDataTest, EveryMemberAtAnExtremeIsRefusedNamingItOrLiesInItsRange)
{
    testing_support::ExpectEveryExtremeAnswered(TutorialController::ASSET, TutorialController::ASSET,
                                                [](const platform::json::Document& table) {
                                                    std::vector<TutorialController::StageEntry> out;
                                                    return TutorialController::FromJson(table, out);
                                                });
}

TEST_F(TutorialDataTest, BrokenTablesNameTheFileAndField)
{
    struct Case
    {
        const char* json;
        const char* mention;
    };
    // Indexes in the messages count from zero, so the unknown kind "Jump" in the second entry has
    // to be reported as stages[1].kind.
    const Case cases[] = {
        {R"({})", "data/tutorial"},
        {R"({"stages": []})", "data/tutorial: stages"},
        {R"({"stages": [{"kind": "SetPath", "tag": "A"}, {"kind": "Jump", "tag": "B"}]})",
         "data/tutorial: stages[1].kind"},
        {R"({"stages": [{"kind": "InspectObject", "tag": ""}]})", "data/tutorial: stages[0].tag"},
        {R"({"stages": [{"kind": "SetPath"}]})", "tag"},
        {R"({"stages": [{"kind": 3, "tag": "A"}]})", "kind"},
    };
    for (const Case& c : cases) {
        platform::json::Document document;
        std::string error;
        ASSERT_TRUE(document.Parse(c.json, error)) << c.json << ": " << error;
        // The list starts with an entry of its own to show that a failure leaves it alone, also
        // when a good entry comes before the bad one, as in the third case.
        std::vector<TutorialController::StageEntry> out = {{"SetPath", "Kept"}};
        const platform::LoadResult result = TutorialController::FromJson(document, out);
        EXPECT_FALSE(result) << c.json;
        EXPECT_TRUE(result.Mentions(c.mention)) << c.json << ": " << result.ToString();
        ASSERT_EQ(out.size(), 1u) << c.json << ": nothing changed on failure";
        EXPECT_EQ(out[0].tag, "Kept");
    }
}

} // namespace
