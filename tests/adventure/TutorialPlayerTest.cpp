/*
 * Plays the tutorial through the player controller, with taps, long taps and screens opened as a
 * player would open them. The stage and the completed flag live in the settings, so a test can
 * write them before Start() to enter at any point. What the player sees is read from the HUD's
 * message view, whose hint appears a moment after its stage begins and therefore needs a Wait()
 * first. The table tests rebuild the whole fixture for each case.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "adventure/Town.h"
#include "adventure/Tutorial.h"
#include "adventure/TutorialController.h"
#include "interfaces/ControlBar.h"
#include "platform/SettingsStore.h"
#include "tests/adventure/PlayerControllerFixture.h"
#include "ui/UIMessageDialog.h"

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
        // Created after the base SetUp(), which provides the HUD that the tutorial is given before
        // it loads.
        tutorial = platform::Node::Create("Tutorial")->AddComponent<TutorialController>();
        tutorial->hud = hud;
        const platform::LoadResult loaded = tutorial->Load();
        ASSERT_TRUE(loaded) << loaded.ToString();
    }

    // Steps the engine in frames of 0.05 seconds. The small margin absorbs float rounding, so that
    // Wait(0.6f) makes twelve steps and not a thirteenth.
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
    // Longer than the 0.6 seconds that bring up a hint later on, so an empty hint here means that
    // the tutorial is waiting and not merely slow.
    Wait(1.0f);
    EXPECT_EQ(Hint(), "") << "the tutorial waits for the capital's message";
    Ok(hud->capitalScreen.get());
    EXPECT_FALSE(Shown(hud->capitalScreen.get()));
    Wait(0.6f);
    EXPECT_EQ(Hint(), "TutorialSetPath");

    // Both taps go to the same cell: the first only previews the path and moves stage 0 to 1, the
    // second confirms it and moves to 2.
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
    // The second argument is the progress of the long tap. Only at 1.0 does it count as an
    // inspection, which ends the tutorial at stage 3.
    playerController->OnElementLongTap(town, 1.0f);
    EXPECT_EQ(Tutorial::stage(), 3);
    EXPECT_TRUE(Tutorial::completed());
    EXPECT_NE(Hint(), "TutorialInspect");
}

TEST_F(TutorialPlayerTest, TheHintGivesWayToEveryScreenThatTakesTheHudsPlaceAndComesBackWithTheHud)
{
    struct Case
    {
        const char* name;
        // Opens the screen as the player does and returns it; then closes it again.
        std::function<ui::UIScreen*()> open;
        std::function<void(ui::UIScreen*)> close;
    };
    // Shared by the screens that are closed directly; the question and the town are left through
    // their own buttons.
    const auto closeScreen = [](ui::UIScreen* screen) { screen->Close(); };
    // The table is built before the fixture is rebuilt for each case, so the lambdas capture this
    // and look up the HUD and scenario when they run. A HUD pointer captured here would belong to
    // the torn-down fixture.
    const Case cases[] = {
        {"the hero sheet, from the bar",
         [this] {
             Click(BarButton(interfaces::ControlBar::HERO_BUTTON));
             return hud->heroScreen.get();
         },
         closeScreen},
        {"the settings, from the bar",
         [this] {
             Click(BarButton(interfaces::ControlBar::SETTINGS_BUTTON));
             return hud->settingsScreen.get();
         },
         closeScreen},
        {"the menu button's question, answered No",
         [this] {
             Click(BarButton(interfaces::ControlBar::MENU_BUTTON));
             return hud->menuConfirmDialog.get();
         },
         [this](ui::UIScreen*) { No(hud->menuConfirmDialog.get()); }},
        {"a town, walked into",
         [this] {
             // The town is made only now, four cells along on row 1, and entered by walking: one
             // tap previews the path, the next confirms it, and the screen opens on arrival.
             auto* town = platform::Node::Create("Town")->AddComponent<adventure::Town>();
             town->node()->SetPosition(At(4, 1));
             town->Init(resources->scenarioData.AddNewTown(4, 1, "Harrowmere"), scenario);
             Tap(At(4, 1));
             Tap(At(4, 1));
             WalkToEnd();
             return hud->townScreen.get();
         },
         [this](ui::UIScreen*) { Click(hud->townScreen->closeButton.get()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a fresh HUD, player and tutorial. The calls stay balanced, as the
        // framework runs the SetUp() before the first case and the TearDown() after the last.
        TearDown();
        SetUp();
        // The inspecting stage: taps and walks leave it waiting.
        platform::Settings().SetInt(Tutorial::STAGE_KEY, 2);
        Start({4, 3});
        Wait(0.6f);
        ui::UIMessageDialog* view = hud->messageView.get();
        ASSERT_EQ(Hint(), "TutorialInspect");
        ASSERT_TRUE(view->view->show()) << "over the map";

        ui::UIScreen* screen = c.open();
        ASSERT_TRUE(Shown(screen));
        ASSERT_FALSE(Shown(hud));
        Wait(1.0f);
        // Two states are told apart here: show() is whether the view can be seen, while Hint()
        // turns empty only once the message is dismissed. A covered hint must lose the first and
        // keep the second.
        EXPECT_FALSE(view->view->show()) << "the hint is out of sight while the screen is up";
        EXPECT_EQ(Hint(), "TutorialInspect") << "and still the open hint, not a dismissed one";

        c.close(screen);
        ASSERT_TRUE(Shown(hud));
        // A single short frame has to be enough to bring the hint back; there is no new delay as
        // for a fresh one.
        platform::Engine::Step(0.02f);
        EXPECT_TRUE(view->view->show()) << "the hint is back with the HUD";
        EXPECT_EQ(Hint(), "TutorialInspect");
        EXPECT_EQ(Tutorial::stage(), 2);
    }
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
    // A completed tutorial gives no hint whether the game is new or resumed. An unfinished one
    // continues with the hint of its stored stage, 0 for setting a path and 1 for confirming it.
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
        // Written after SetUp() and before Start(), so that the opening already finds the stored
        // progress.
        platform::Settings().SetInt(Tutorial::COMPLETED_KEY, c.completed ? 1 : 0);
        platform::Settings().SetInt(Tutorial::STAGE_KEY, c.stage);
        resources->scenarioData.initiated = !c.newGame;
        Start({1, 1});
        EXPECT_EQ(Shown(hud->capitalScreen.get()), c.newGame);
        // In a new game the capital's message holds the tutorial back, so it must be closed before
        // a missing hint says anything about the completed flag.
        if (c.newGame)
            Ok(hud->capitalScreen.get());
        Wait(0.6f);
        EXPECT_EQ(Hint(), c.hint);
        // Opening the game only shows a hint; the stage moves on through the player's actions
        // alone.
        EXPECT_EQ(Tutorial::stage(), c.stage);
    }
}

} // namespace
