/*
 * Drives two screens through the shared interface fixture: a loading screen with a caption, a
 * progress bar and an optional appear animation, and a final screen with a score ladder, two
 * titles and a Done button. Each screen is built in code, its public fields filled by the function
 * handed to MakeScreen. A test then calls one of the show methods, steps frames where an animation
 * has to pass or a click has to land, and reads the labels, indicators and colours back. Callbacks
 * add to captured counters, so a missing run, an early run and a repeated run all give different
 * numbers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "interfaces/FinalScreen.h"
#include "interfaces/LoadingScreen.h"
#include "tests/interfaces/ScreensFixture.h"
#include "ui/UIIndicator.h"
#include "ui/UILinearProgressBar.h"
#include "ui/UIParamField.h"

namespace screens_test {
namespace {

using interfaces::FinalScreen;
using interfaces::LoadingScreen;

class LoadingScreenTest : public ScreensTest
{
protected:
    // A positive appearTime gives the screen an appear animation of that length. Zero leaves
    // appearAnimation unset, the case in which a callback has nothing to wait for.
    LoadingScreen* Make(float appearTime)
    {
        return MakeScreen<LoadingScreen>("LoadingScreen", [&](LoadingScreen& s, Node* n) {
            s.textLabel = Label(n);
            s.progressBar = n->AddComponent<ui::UIProgressBar>();
            if (appearTime > 0.0f)
                s.appearAnimation = Animation(n, appearTime);
        });
    }
};

TEST_F(LoadingScreenTest, LabelAndProgressFollowTheShowThatWasCalled)
{
    LoadingScreen* s = Make(0.0f);
    s->ShowGeneratingScreen(0.25f);
    EXPECT_TRUE(s->show());
    EXPECT_EQ(s->textLabel->text(), "Generating");
    EXPECT_FLOAT_EQ(s->progressBar->progress(), 0.25f);
    s->ShowLoadingScreen(1.0f);
    EXPECT_EQ(s->textLabel->text(), "Loading");
    // The bar takes the value as given, even a lower one: it stood at 1.0 from the call before and
    // goes back to 0.5.
    s->SetProgress(0.5f);
    EXPECT_FLOAT_EQ(s->progressBar->progress(), 0.5f);
}

TEST_F(LoadingScreenTest, CallbackRunsRightAfterShowingWithoutAppearAnimation)
{
    LoadingScreen* s = Make(0.0f);
    int runs = 0;
    // No frame is stepped before the check, so the callback has to run inside this call.
    s->ShowLoadingScreen([&] { ++runs; }, 0.0f);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(s->show());
}

TEST_F(LoadingScreenTest, CallbackWaitsForTheAppearAnimationAndRunsOnce)
{
    LoadingScreen* s = Make(0.5f);
    int runs = 0;
    s->ShowLoadingScreen([&] { ++runs; }, 0.0f);
    EXPECT_EQ(runs, 0);
    // Ten frames end inside the 0.5 animation and forty more carry it past its end, so the count
    // may change only between the two checks.
    Step(10);
    EXPECT_EQ(runs, 0) << "still appearing";
    Step(40);
    EXPECT_EQ(runs, 1);
    // A later play of the animation does not run the old callback again.
    s->appearAnimation->Play();
    Step(40);
    EXPECT_EQ(runs, 1);
}

// A second request while the screen appears leaves one load waiting, and a request on a screen that is already
// fully shown runs at once instead of waiting for an animation that will not play again.
TEST_F(LoadingScreenTest, RepeatedRequestsStartOneLoadEach)
{
    LoadingScreen* s = Make(0.5f);
    int first = 0, second = 0, third = 0;
    s->ShowLoadingScreen([&] { ++first; }, 0.0f);
    Step(5);
    s->ShowLoadingScreen([&] { ++second; }, 0.0f);
    Step(40);
    // The sum is checked, not which callback ran: two requests during one appearance must give one
    // load, and either of them may be the one.
    EXPECT_EQ(first + second, 1);
    s->ShowLoadingScreen([&] { ++third; }, 0.0f);
    EXPECT_EQ(third, 1);
}

TEST_F(LoadingScreenTest, BackKeyDoesNotCloseIt)
{
    LoadingScreen* s = Make(0.0f);
    int closed = 0;
    s->onClosed.Add([&](ui::UIScreen*) { ++closed; });
    s->ShowLoadingScreen(0.0f);
    Escape();
    EXPECT_EQ(closed, 0);
}

// Holds a final screen with five ladder rows, made anew for each test because gtest builds a fresh
// fixture every time.
class FinalScreenTest : public ScreensTest
{
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        screen = MakeScreen<FinalScreen>("FinalScreen", [&](FinalScreen& s, Node* n) {
            s.doneButton = Button(n, "Done", Vector2(0.0f, -200.0f));
            s.defaeatTitle = Label(n, "DefeatTitle");
            s.victoryTitle = Label(n, "VictoryTitle");
            s.contentType = Indicator(n, "Content");
            s.victoryType = Indicator(n, "Kind");
            s.scoreField = Field(n, "Score");
            for (int i = 0; i < 5; ++i)
                s.laderFields.emplace_back(Field(n, "Row" + std::to_string(i)));
            s.defaultColor = platform::Color::White();
            s.highlightColor = platform::Color(1.0f, 0.0f, 0.0f, 1.0f);
        });
        // Init follows the filling of the fields, and one frame passes before a test shows the
        // screen.
        screen->Init();
        Step();
    }
    // Makes an indicator with two state elements, each on its own child node, so 0 and 1 are the
    // states it has an element for.
    ui::UIIndicator* Indicator(Node* parent, const std::string& name)
    {
        Node* n = Node::Create(name, parent);
        auto* indicator = n->AddComponent<ui::UIIndicator>();
        for (int i = 0; i < 2; ++i)
            indicator->states.emplace_back(Node::Create("State", n)->AddComponent<ui::UIElement>());
        return indicator;
    }
    ui::UIParamField* Field(Node* parent, const std::string& name)
    {
        Node* n = Node::Create(name, parent);
        auto* field = n->AddComponent<ui::UIParamField>();
        field->titleLabel = Label(n, "Title");
        field->valueLabel = Label(n, "Value");
        return field;
    }
    // The text of ladder row k, counted from 0. The index must stay below the five rows made in
    // SetUp.
    std::string Row(int k) { return screen->laderFields[static_cast<size_t>(k)]->valueLabel->text(); }
    platform::Color RowColor(int k) { return screen->laderFields[static_cast<size_t>(k)]->valueLabel->color(); }

    FinalScreen* screen = nullptr;
};

TEST_F(FinalScreenTest, ScoresAboveTheCapShowTheCap)
{
    // The nine-digit score becomes 99999999 both in the score field and in its ladder row, while
    // 5000 lies under the cap and is written unchanged. The second argument, 1, comes back as the
    // state of victoryType.
    screen->Show("Victory", 1, 123456789, {123456789, 5000}, 0, {});
    EXPECT_EQ(screen->scoreField->valueLabel->text(), "99999999");
    EXPECT_EQ(screen->scoreField->titleLabel->text(), "YourScore");
    EXPECT_EQ(Row(0), "99999999");
    EXPECT_EQ(Row(1), "5000");
    EXPECT_EQ(screen->contentType->state, FinalScreen::VICTORY_STATE);
    EXPECT_EQ(screen->victoryType->state, 1);
    EXPECT_EQ(screen->victoryTitle->text(), "Victory");
}

TEST_F(FinalScreenTest, LadderRowsPastTheScoresShowDotsAndOnlyTheHighlightIsColoured)
{
    struct Case
    {
        int highlight;
        int colouredRow;
    };
    // Three scores fill rows 0 to 2. Highlight 1 colours a row with a score, -1 colours none, and
    // 4 points at a row of dots, which keeps the default colour. The same screen serves all three
    // cases, so the second also shows that the colour given to row 1 by the first is taken back.
    for (const Case c : {Case{1, 1}, Case{-1, -1}, Case{4, -1}}) {
        SCOPED_TRACE(c.highlight);
        screen->Show("Victory", 0, 10, {300, 200, 100}, c.highlight, {});
        const std::vector<std::string> want = {"300", "200", "100", "...", "..."};
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(Row(k), want[static_cast<size_t>(k)]) << k;
            EXPECT_EQ(RowColor(k), k == c.colouredRow ? screen->highlightColor : screen->defaultColor) << k;
        }
    }
}

TEST_F(FinalScreenTest, DefeatShowsItsTitleAndDoneRunsTheStoredCallback)
{
    int done = 0;
    screen->Show("GameOver", [&] { ++done; });
    Step();
    EXPECT_EQ(screen->contentType->state, FinalScreen::DEFEAT_STATE);
    EXPECT_EQ(screen->defaeatTitle->text(), "GameOver");
    Click(screen->doneButton.get());
    EXPECT_EQ(done, 1);
    Escape();
    // Done was clicked before this and the screen is still up, so Done does not close it by itself
    // either.
    EXPECT_TRUE(screen->show()) << "the back key is ignored";
}

TEST_F(FinalScreenTest, DoneBeforeAnyShowDoesNothing)
{
    // An empty callback run would throw.
    states->Show("FinalScreen");
    Step();
    // An assertion, because a click while the screen is down would prove nothing about the missing
    // callback.
    ASSERT_TRUE(screen->show());
    EXPECT_NO_THROW(Click(screen->doneButton.get()));
}

TEST_F(FinalScreenTest, HideDisablesDoneAndRunsTheCallbackAfterTheDisappearAnimation)
{
    int done = 0, hidden = 0;
    screen->Show("GameOver", [&] { ++done; });
    Step();
    screen->Hide([&] { ++hidden; });
    EXPECT_EQ(hidden, 1) << "no disappear animation: at once";
    Click(screen->doneButton.get());
    EXPECT_EQ(done, 0) << "Done is disabled";

    // Set only now, so the second Hide takes the waiting path on the same screen: the count stays
    // at 1 right after the call and reaches 2 once forty frames have outlasted the 0.5 animation.
    screen->disappearAnimation = Animation(screen->node(), 0.5f);
    screen->Hide([&] { ++hidden; });
    EXPECT_EQ(hidden, 1);
    Step(40);
    EXPECT_EQ(hidden, 2);
}

} // namespace
} // namespace screens_test
