#include <gtest/gtest.h>

#include <string>

#include "adventure/Town.h"
#include "adventure/Tutorial.h"
#include "adventure/TutorialController.h"
#include "platform/SettingsStore.h"
#include "tests/adventure/PlayerControllerFixture.h"

using namespace adventure_testing;
using adventure::Tutorial;
using adventure::TutorialController;

namespace {

// The player controller starts the scene's tutorial and its taps and long taps carry it through.
class TutorialPlayerTest : public PlayerControllerTest
{
protected:
    void SetUp() override
    {
        PlayerControllerTest::SetUp();
        tutorial = platform::Node::Create("Tutorial")->AddComponent<TutorialController>();
        tutorial->hud = hud;
        const platform::LoadResult loaded = tutorial->Load();
        ASSERT_TRUE(loaded) << loaded.ToString();
    }

    void Wait(float seconds)
    {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.05f)
            platform::Engine::Step(0.05f);
    }
    // The hint's tag (no localiser here: a tag reads as itself) while the pop-up is up.
    std::string Hint() const { return hud->messageView->hidden ? std::string() : ShortMessageText(); }
    std::string ShortMessageText() const { return TextOf(hud->messageView->textView); }

    TutorialController* tutorial = nullptr;
};

TEST_F(TutorialPlayerTest, ANewGameStartsTheTutorialWhenTheCapitalsMessageClosesAndTheTapsCarryItThrough)
{
    resources->scenarioData.initiated = false;
    Start({1, 1});
    ASSERT_TRUE(Shown(hud->capitalScreen.get()));
    Wait(1.0f);
    EXPECT_EQ(Hint(), "") << "the tutorial waits for the capital's message";
    Ok(hud->capitalScreen.get());
    EXPECT_FALSE(Shown(hud->capitalScreen.get()));
    Wait(0.6f);
    EXPECT_EQ(Hint(), "TutorialSetPath");

    Tap(At(4, 1));
    EXPECT_EQ(Tutorial::stage(), 1) << "a tap that previews a path";
    Wait(0.6f);
    EXPECT_EQ(Hint(), "TutorialConfirmPath");
    Tap(At(4, 1));
    EXPECT_EQ(Tutorial::stage(), 2) << "a tap that confirms it";
    WalkToEnd();
    Wait(0.6f);
    EXPECT_EQ(Hint(), "TutorialInspect");

    auto* town = MakeElement<adventure::Town>("Town", {6, 3});
    playerController->OnElementLongTap(town, 0.5f);
    EXPECT_EQ(Tutorial::stage(), 2) << "a long tap not yet complete inspects nothing";
    playerController->OnElementLongTap(town, 1.0f);
    EXPECT_EQ(Tutorial::stage(), 3);
    EXPECT_TRUE(Tutorial::completed());
    EXPECT_NE(Hint(), "TutorialInspect");
}

TEST_F(TutorialPlayerTest, TheOpeningStartsTheTutorialOnlyWhileItIsNotCompleted)
{
    struct Case
    {
        const char* name;
        bool newGame;
        bool completed;
        int32_t stage;
        const char* hint;
    };
    const Case cases[] = {
        {"new game, completed: only the capital's message", true, true, 0, ""},
        {"resumed game, completed", false, true, 0, ""},
        {"resumed game at the second stage", false, false, 1, "TutorialConfirmPath"},
        {"resumed game, nothing done yet", false, false, 0, "TutorialSetPath"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        platform::Settings().SetInt(Tutorial::COMPLETED_KEY, c.completed ? 1 : 0);
        platform::Settings().SetInt(Tutorial::STAGE_KEY, c.stage);
        resources->scenarioData.initiated = !c.newGame;
        Start({1, 1});
        EXPECT_EQ(Shown(hud->capitalScreen.get()), c.newGame);
        if (c.newGame)
            Ok(hud->capitalScreen.get());
        Wait(0.6f);
        EXPECT_EQ(Hint(), c.hint);
        EXPECT_EQ(Tutorial::stage(), c.stage);
    }
}

} // namespace
