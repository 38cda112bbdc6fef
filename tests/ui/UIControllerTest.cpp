/*
 * The tests build real screens, controllers, pop-ups and animations on engine nodes, drive them by
 * hand-stepped frames and injected input, and check what was called and in which order. Hooks and
 * event listeners append to one shared journal, so a comparison of its text fixes the order of
 * calls across several objects, not just their presence. Entries pile up until cleared, which is
 * why many tests empty the journal after their set-up and before the step they check. Visibility,
 * history and ownership are checked separately on the objects, because the journal alone does not
 * show whether a view is still up.
 */
#include <gtest/gtest.h>

#include "platform/Input.h"
#include "platform/Time.h"
#include "tests/ui/UiFixture.h"
#include "ui/UIBackgroundEffect.h"
#include "ui/UIInfoView.h"
#include "ui/UINavigationController.h"
#include "ui/UIScreen.h"
#include "ui/UIStatesController.h"

using namespace ui;
using namespace ui_test;

namespace {

// A screen that journals its hooks as "tag.Hook".
class Journaling : public UIScreen
{
    PLATFORM_COMPONENT(Journaling)
public:
    std::string tag = "s";
    bool escapeAllowed = true;

    void ViewWillAppear() override { Say("WillAppear"); }
    void ViewDidAppear() override { Say("DidAppear"); }
    void ViewWillDisappear() override { Say("WillDisappear"); }
    void ViewDidDisappear() override { Say("DidDisappear"); }
    // The entry is written before the base call, so whatever the base triggers is journalled after
    // it.
    void Appear() override
    {
        Say("Appear");
        UIScreen::Appear();
    }
    void Disappear() override
    {
        Say("Disappear");
        UIScreen::Disappear();
    }
    void Close() override
    {
        Say("Close");
        UIScreen::Close();
    }

protected:
    // A false flag stops the call before the base is asked, so a test can make a shown screen
    // refuse Escape without hiding it.
    bool handleEscapeButton() override { return escapeAllowed && UIScreen::handleEscapeButton(); }

private:
    void Say(const char* what) { Journal().push_back(tag + "." + what); }
};

class ControllerTest : public UiTest
{
protected:
    // A screen on a node of that name, with a view of its own (hidden) and, if asked, a disappear animation.
    Journaling* MakeScreen(const std::string& name, bool withView = true, float disappearSeconds = 0.0f)
    {
        Node* n = Node::Create(name, rootNode);
        auto* s = n->AddComponent<Journaling>();
        s->tag = name;
        if (withView) {
            s->view = Make<UIElement>(name + "View", n);
            // Starting hidden makes the first state that lists the screen count as an appearance;
            // a view already up would get no appearing hooks.
            s->view->SetShow(false);
        }
        // With zero seconds no animation is attached, and Disappear then hides the view at once.
        if (disappearSeconds > 0.0f) {
            auto* a = n->AddComponent<TimedAnimation>();
            a->duration = disappearSeconds;
            s->disappearAnimation = a;
        }
        return s;
    }
    // Each table row is a state name with indexes into the list, and a row's position is the index
    // that Show accepts as a number.
    UIStatesController* MakeStates(std::vector<UIController*> list,
                                   std::vector<std::pair<std::string, std::vector<int32_t>>> table)
    {
        auto* states = Node::Create("States", rootNode)->AddComponent<UIStatesController>();
        for (UIController* c : list)
            states->controllers.emplace_back(c);
        for (auto& [name, indexes] : table)
            states->states.push_back({name, indexes});
        return states;
    }
    // One call is one frame, so a full key stroke takes two: (true, false) for the press, then
    // (false, true) for the release. A call with (false, false) is a frame in between, with the
    // key still held.
    static void Escape(bool down, bool up)
    {
        platform::InputFrame f;
        f.escapeDown = down;
        f.escapeUp = up;
        platform::InputInjection::Frame(f);
        platform::Engine::Step();
    }
};

TEST_F(ControllerTest, StateChangeNotifiesEveryLeavingControllerBeforeAnyArrivingOne)
{
    auto* a = MakeScreen("A");
    auto* b = MakeScreen("B");
    auto* c = MakeScreen("C");
    // B, index 1, is in both states, so the second change must leave it alone: A leaves, C arrives
    // and B gets no hook at all.
    auto* states = MakeStates({a, b, c}, {{"Main", {0, 1}}, {"Info", {1, 2}}});
    states->Show("Main");
    EXPECT_EQ(JournalText(), "A.WillAppear A.Appear A.DidAppear B.WillAppear B.Appear B.DidAppear");
    Journal().clear();
    states->Show("Info");
    EXPECT_EQ(JournalText(), "A.WillDisappear A.Disappear A.DidDisappear C.WillAppear C.Appear C.DidAppear");
    EXPECT_FALSE(a->show());
    EXPECT_TRUE(b->show());
    EXPECT_TRUE(c->show());
    // The helper never sets the owner, so this value comes from the controller itself.
    EXPECT_EQ(c->rootControler.get(), states);
}

TEST_F(ControllerTest, ShowingTheCurrentStateOrAnUnknownOneChangesNothing)
{
    auto* a = MakeScreen("A");
    auto* states = MakeStates({a}, {{"Main", {0}}, {"Info", {}}});
    states->Show("Info");
    Journal().clear();
    // The five calls are the current name, the same name in another case, an index one past the
    // last of two states, a negative index and a null state. The history must stay at the one
    // entry made by the first Show.
    for (auto show : std::vector<std::function<void()>>{
             [&] { states->Show("Info"); }, [&] { states->Show("info"); }, [&] { states->Show(2); },
             [&] { states->Show(-1); }, [&] { states->Show(static_cast<const UIStatesController::State*>(nullptr)); }})
        show();
    EXPECT_EQ(JournalText(), "");
    EXPECT_EQ(states->historySize(), 1);
    EXPECT_EQ(states->currentState()->name, "Info");
}

TEST_F(ControllerTest, BackWalksTheHistoryAndStopsAtTheDefaultState)
{
    auto* a = MakeScreen("A");
    auto* b = MakeScreen("B");
    auto* states = MakeStates({a, b}, {{"Main", {0}}, {"Info", {1}}});
    states->Show("Main");
    states->Show("Info");
    states->Show("Main");
    // A state visited twice is stored twice: the history is Main, Info, Main rather than two
    // distinct names.
    ASSERT_EQ(states->historySize(), 3);
    states->Back();
    EXPECT_EQ(states->historySize(), 2);
    EXPECT_EQ(states->currentState()->name, "Info");
    EXPECT_TRUE(b->show());
    EXPECT_FALSE(a->show());
    states->Back();
    EXPECT_EQ(states->historySize(), 1);
    EXPECT_EQ(states->currentState()->name, "Main");
    EXPECT_TRUE(a->show());
    Journal().clear();
    // With one entry left there is nothing to return to, so the entry stays and no hook runs.
    states->Back();
    EXPECT_EQ(states->historySize(), 1);
    EXPECT_EQ(states->currentState()->name, "Main");
    EXPECT_EQ(JournalText(), "");
}

TEST_F(ControllerTest, BackWithoutHistoryAndNavigationWithoutControllersDoNothing)
{
    auto* states = MakeStates({}, {});
    states->Back();
    EXPECT_EQ(states->currentState(), nullptr);
    auto* nav = Node::Create("Nav", rootNode)->AddComponent<UINavigationController>();
    nav->Pop();
    EXPECT_EQ(nav->activeController(), nullptr);
}

TEST_F(ControllerTest, ANewStateIsNamedMainAndListsNoController)
{
    const UIStatesController::State state;
    EXPECT_EQ(state.name, "Main");
    EXPECT_TRUE(state.indexes.empty());
}

// With no view to tell whether it is already up, the screen appears again in Two although One
// listed it as well. The change to None brings no disappearing hooks for the same reason.
TEST_F(ControllerTest, ControllerWithoutAViewIsShownAtEveryChangeToAStateListingIt)
{
    auto* bare = MakeScreen("Bare", false);
    auto* states = MakeStates({bare}, {{"One", {0}}, {"Two", {0}}, {"None", {}}});
    states->Show("One");
    states->Show("Two");
    states->Show("None");
    EXPECT_EQ(JournalText(), "Bare.WillAppear Bare.Appear Bare.DidAppear Bare.WillAppear Bare.Appear Bare.DidAppear");
}

TEST_F(ControllerTest, StatesControllerShowsItsDefaultStateAtStartWhenAsked)
{
    for (bool atStart : {false, true}) {
        auto* a = MakeScreen("A");
        Node* n = Node::Create("States", rootNode);
        // The node is inactive while the component is added and filled in, so the start-up code
        // cannot run before the states, the default index and the flag are set.
        n->SetActive(false);
        auto* states = n->AddComponent<UIStatesController>();
        states->controllers.emplace_back(a);
        states->states = {{"Main", {}}, {"Info", {0}}};
        states->defaultStateIndex = 1;
        states->showAtStart = atStart;
        n->SetActive(true);
        Step();
        EXPECT_EQ(a->show(), atStart);
        // Without the flag the controller starts with no current state, so the history is empty
        // rather than holding the default.
        EXPECT_EQ(states->historySize(), atStart ? 1 : 0);
    }
}

TEST_F(ControllerTest, DisappearHidesAtOnceWithoutAnimationAndWhenItEndsWithOne)
{
    platform::Time::SetTimeScale(0.0f);
    auto* quick = MakeScreen("Quick");
    auto* slow = MakeScreen("Slow", true, 0.5f);
    quick->SetShow(true);
    slow->SetShow(true);
    quick->Disappear();
    slow->Disappear();
    EXPECT_FALSE(quick->show());
    EXPECT_TRUE(slow->show());
    // The two queries differ during the animation: showed() turns false as soon as the
    // disappearance begins, while show() stays true until the view is really hidden.
    EXPECT_FALSE(slow->showed());
    // The animation runs on unscaled time, so the paused game does not hold it.
    platform::Engine::StepFrames(40, 0.01f);
    EXPECT_TRUE(slow->show());
    // The first 40 frames add up to 0.4 s, short of the 0.5 s duration; these 20 bring the total
    // to 0.6 s, past its end.
    platform::Engine::StepFrames(20, 0.01f);
    EXPECT_FALSE(slow->show());
    // The scale is set through a static call, so it is put back rather than left at zero.
    platform::Time::SetTimeScale(1.0f);
}

TEST_F(ControllerTest, StateChangeDuringADisappearAnimationShowsTheControllerAgain)
{
    auto* a = MakeScreen("A", true, 0.5f);
    auto* b = MakeScreen("B");
    auto* states = MakeStates({a, b}, {{"Main", {0}}, {"Other", {1}}});
    states->Show("Main");
    states->Show("Other");
    // The rest of the test means something only if A is still on its way out, with its view up,
    // when Main is asked for again.
    ASSERT_TRUE(a->disappearAnimation->isPlaying());
    Journal().clear();
    states->Show("Main");
    EXPECT_EQ(JournalText(), "B.WillDisappear B.Disappear B.DidDisappear A.WillAppear A.Appear A.DidAppear");
    EXPECT_FALSE(a->disappearAnimation->isPlaying());
    // An animation left running would hide A at its end, so enough frames pass for a half-second
    // one to finish before the view is checked.
    platform::Engine::StepFrames(60);
    EXPECT_TRUE(a->show());
    EXPECT_TRUE(a->showed());
    // And Escape reaches it again.
    Journal().clear();
    Escape(true, false);
    Escape(false, true);
    EXPECT_EQ(JournalText(), "A.Close");
}

TEST_F(ControllerTest, ScreenShowSwitchesToTheStateNamedLikeItsNodeThenReports)
{
    auto* a = MakeScreen("A");
    auto* info = MakeScreen("Info");
    auto* states = MakeStates({a, info}, {{"A", {0}}, {"Info", {1}}});
    states->Show("A");
    // The controller has not shown Info yet, so the owner that Show looks for is set by hand.
    info->rootControler = states;
    // The listener records the visibility at the moment of the report, which proves that the
    // switch is complete before listeners hear of it.
    info->onShowed.Add([&](UIScreen*) { Journal().push_back(info->show() ? "showed:visible" : "showed:hidden"); });
    Journal().clear();
    info->Show();
    EXPECT_EQ(JournalText(), "A.WillDisappear A.Disappear A.DidDisappear Info.WillAppear Info.Appear "
                             "Info.DidAppear showed:visible");

    auto* loose = MakeScreen("Loose");
    int showed = 0;
    loose->onShowed.Add([&](UIScreen*) { ++showed; });
    // Without an owner there is no state to switch to: the event still fires, but the view stays
    // hidden.
    loose->Show();
    EXPECT_EQ(showed, 1);
    EXPECT_FALSE(loose->show());
}

// Close leaves the view up and just raises its event; going back or hiding is up to whoever
// listens.
TEST_F(ControllerTest, CloseOnlyReports)
{
    auto* a = MakeScreen("A");
    a->SetShow(true);
    UIScreen* closed = nullptr;
    a->onClosed.Add([&](UIScreen* s) { closed = s; });
    a->Close();
    EXPECT_EQ(closed, a);
    EXPECT_TRUE(a->show());
}

TEST_F(ControllerTest, EscapeClosesAScreenOnTheReleaseOfAPressThatBeganWhileItWasShownAndAccepting)
{
    // One step runs before the key goes down and the other between the press and the release; an
    // empty function means nothing is done at that point.
    struct Case
    {
        const char* name;
        std::function<void(Journaling*)> beforePress;
        std::function<void(Journaling*)> whileHeld;
        const char* expected;
    };
    const Case cases[] = {
        {"shown throughout", [](Journaling* s) { s->SetShow(true); }, {}, "S.Close"},
        {"appears while held", {}, [](Journaling* s) { s->SetShow(true); }, ""},
        {"refusing at the press",
         [](Journaling* s) {
             s->SetShow(true);
             s->escapeAllowed = false;
         },
         [](Journaling* s) { s->escapeAllowed = true; }, ""},
        {"hidden while held", [](Journaling* s) { s->SetShow(true); },
         [](Journaling* s) {
             s->SetShow(false);
             // A frame has to pass while the view is hidden, so that the screen can notice the
             // gap. The view is up again by the release, yet the press no longer counts.
             platform::Engine::Step();
             s->SetShow(true);
         },
         ""},
        {"disappearing",
         [](Journaling* s) {
             s->SetShow(true);
             s->Disappear();
         },
         {},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Five seconds is far longer than the few frames of a case, so in the disappearing case
        // the view is still up at the release and only the disappearance itself can block the
        // close.
        Journaling* s = MakeScreen("S", true, 5.0f);
        if (c.beforePress)
            c.beforePress(s);
        Journal().clear();
        Escape(true, false);
        if (c.whileHeld)
            c.whileHeld(s);
        // This held frame lets a change made after the press take effect before the release
        // arrives.
        Escape(false, false);
        Escape(false, true);
        EXPECT_EQ(JournalText(), c.expected);
        // A screen left over from one case would answer Escape in the next and add its own entry.
        platform::Destroy(s->node());
    }
}

TEST_F(ControllerTest, EveryShownScreenClosesOnTheSameEscapeRelease)
{
    MakeScreen("A")->SetShow(true);
    MakeScreen("B")->SetShow(true);
    MakeScreen("Hidden");
    Escape(true, false);
    Escape(false, true);
    EXPECT_EQ(JournalText(), "A.Close B.Close");
}

TEST_F(ControllerTest, BackKeyOnAScreenWhoseOwnerGoesBackReturnsToThePreviousStateOnly)
{
    auto* main = MakeScreen("Main");
    auto* info = MakeScreen("Info");
    auto* states = MakeStates({main, info}, {{"Main", {0}}, {"Info", {1}}});
    states->Show("Main");
    info->rootControler = states;
    info->Show();
    // This listener turns the close into a step back. Main therefore appears in the middle of
    // handling the release, which is the situation under test.
    info->onClosed.Add([&](UIScreen*) { states->Back(); });
    Journal().clear();
    Escape(true, false);
    Escape(false, true);
    // The release that closed Info does not close Main, shown by that close: its press began elsewhere.
    EXPECT_EQ(JournalText(), "Info.Close Info.WillDisappear Info.Disappear Info.DidDisappear Main.WillAppear "
                             "Main.Appear Main.DidAppear");
    EXPECT_EQ(states->currentState()->name, "Main");
    // Showing Info added a second entry and Back removed it, so Main is the only one left.
    EXPECT_EQ(states->historySize(), 1);
    Step();
    Journal().clear();
    // A new press that begins while Main is up does close it, so ignoring the earlier release did
    // not leave it deaf to the key.
    Escape(true, false);
    Escape(false, true);
    EXPECT_EQ(JournalText(), "Main.Close");
}

TEST_F(ControllerTest, NavigationShowsTheTopAndHandsTheRootToIt)
{
    auto* nav = Node::Create("Nav", rootNode)->AddComponent<UINavigationController>();
    auto* a = MakeScreen("A", true, 1.0f);
    auto* b = MakeScreen("B");
    nav->Push(a);
    nav->Push(b);
    // Navigation calls the Will and Did hooks directly, with no Appear or Disappear entry between
    // them. This is why A's one-second animation never plays and its view is hidden at once.
    EXPECT_EQ(JournalText(), "A.WillAppear A.DidAppear A.WillDisappear A.DidDisappear B.WillAppear B.DidAppear");
    EXPECT_FALSE(a->show()) << "no animation in a navigation switch";
    // Only the top screen has the navigation controller as its owner; a covered or popped one is
    // left with none.
    EXPECT_EQ(a->rootControler.get(), nullptr);
    EXPECT_EQ(b->rootControler.get(), nav);
    EXPECT_EQ(nav->activeController(), b);
    nav->Pop();
    EXPECT_FALSE(b->show());
    EXPECT_EQ(b->rootControler.get(), nullptr);
    EXPECT_TRUE(a->show());
    EXPECT_EQ(nav->activeController(), a);
}

class InfoViewTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        popup = Make<UIInfoView>("popup");
        // The bubble is an element of its own under the pop-up, so the tests can tell the
        // visibility of the pop-up element from that of the view it controls.
        popup->view = Make<UIElement>("bubble", popup->node());
        auto* disappear = popup->node()->AddComponent<TimedAnimation>();
        disappear->duration = 0.5f;
        popup->disappearAnimation = disappear;
        popup->onShowed.Add([](UIInfoView*) { Journal().push_back("showed"); });
        popup->onHide.Add([](UIInfoView*) { Journal().push_back("hide"); });
    }
    bool bubbleShown() const { return popup->view->show(); }
    UIInfoView* popup = nullptr;
};

TEST_F(InfoViewTest, HideReportsOnceAndHidesTheViewWhenTheAnimationEnds)
{
    popup->Show();
    popup->Hide();
    // A second Hide while the animation runs must not report again. The one report comes when
    // hiding starts, not when the view goes.
    popup->Hide();
    EXPECT_EQ(JournalText(), "showed hide");
    EXPECT_TRUE(bubbleShown());
    platform::Engine::StepFrames(40);
    EXPECT_FALSE(bubbleShown());
}

TEST_F(InfoViewTest, ShowDuringTheDisappearAnimationKeepsTheViewUp)
{
    popup->Show();
    popup->Hide();
    // Ten frames leave the animation unfinished, so Show has to call it off; otherwise the 40
    // frames that follow would end it and take the view down.
    platform::Engine::StepFrames(10);
    popup->Show();
    platform::Engine::StepFrames(40);
    EXPECT_TRUE(bubbleShown());
    EXPECT_FALSE(popup->hidden);
}

TEST_F(InfoViewTest, ViewFollowsThePopupElementOnlyWhileNotHidden)
{
    // Without the animation Hide acts immediately, so the bubble can be checked without stepping
    // frames.
    popup->disappearAnimation.reset();
    popup->SetShow(false);
    popup->Show();
    EXPECT_FALSE(bubbleShown()) << "the pop-up element itself is hidden";
    popup->SetShow(true);
    EXPECT_TRUE(bubbleShown());
    popup->Hide();
    // After Hide, showing the element is not enough to bring the bubble back; that takes another
    // Show.
    popup->SetShow(true);
    EXPECT_FALSE(bubbleShown());
}

TEST_F(ControllerTest, BackgroundEffectSizesItsTextureAndPlaneAndRendersOnEachAppearance)
{
    platform::InputInjection::ScreenSize(960, 640);
    Step();
    auto* main = Node::Create("Main Camera")->AddComponent<platform::Camera>();
    main->backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    main->cullingMask = 0x5;
    main->orthographicSize = 12.0f;
    main->node()->SetPosition(Vector3(1, 2, -30));
    Node* n = Node::Create("Backdrop", rootNode);
    auto* blur = Node::Create("Blur", n)->AddComponent<platform::Camera>();
    // A disabled camera does not draw by itself every frame, so the render count covers just the
    // renders the effect asks for.
    blur->SetEnabled(false);
    auto* plane = Make<UIView>("Plane", n, Vector3(0.0f), [](UIView& v) {
        v.node()->AddComponent<platform::MeshFilter>();
        v.node()->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(std::make_shared<platform::Material>());
    });
    auto* editor = plane->node()->AddComponent<foundation::PlaneEditor>();
    auto* effect = n->AddComponent<UIBackgroundEffect>();
    effect->blurCamera = blur;
    effect->backgroundView = plane;
    effect->backgroundEditor = editor;
    effect->view = plane;
    effect->Init(main, camera);
    ASSERT_NE(effect->texture, nullptr);
    // The texture is half the screen in each direction, 960 / 2 by 640 / 2, while the plane that
    // displays it keeps the full 960 by 640.
    EXPECT_EQ(effect->texture->width(), 480);
    EXPECT_EQ(effect->texture->height(), 320);
    EXPECT_EQ(effect->texture->depth(), 16);
    EXPECT_EQ(editor->size(), Vector2(960, 640));
    EXPECT_EQ(plane->texture(), effect->texture);
    EXPECT_EQ(blur->cullingMask, 0x5u);
    EXPECT_EQ(blur->backgroundColor, main->backgroundColor);
    EXPECT_EQ(blur->targetTexture, effect->texture);

    // The plane is also the effect's view, so it must be hidden for the first Popup to count as an
    // appearance.
    plane->SetShow(false);
    auto* states = MakeStates({effect}, {{"Main", {}}, {"Popup", {0}}});
    states->Show("Popup");
    states->Show("Main");
    states->Show("Popup");
    // Popup appears twice with Main in between, and each appearance costs one render and one
    // discard of the old contents; leaving costs neither.
    EXPECT_EQ(blur->renderCount, 2);
    EXPECT_EQ(effect->texture->discards, 2);
    // The size and position of the main camera are checked after the appearances, unlike the mask
    // and colour, which are already in place after Init.
    EXPECT_FLOAT_EQ(blur->orthographicSize, 12.0f);
    EXPECT_EQ(blur->node()->position(), Vector3(1, 2, -30));
}

class AnimationTest : public UiTest
{
protected:
    TimedAnimation* anim = nullptr;
    void SetUp() override
    {
        UiTest::SetUp();
        anim = Node::Create("anim", rootNode)->AddComponent<TimedAnimation>();
        anim->duration = 0.1f;
        anim->onFinished.Add([](UIAnimation*) { Journal().push_back("event"); });
    }
};

TEST_F(AnimationTest, FinishRunsTheCallbackOnceBeforeTheEvent)
{
    anim->Play([] { Journal().push_back("callback"); });
    platform::Engine::StepFrames(20);
    // The animation has already ended and used up its callback, so finishing it again raises the
    // event alone: one callback, two events.
    anim->Finish();
    EXPECT_EQ(JournalText(), "callback event event");
}

TEST_F(AnimationTest, ReplayingFromTheCallbackKeepsTheNewCallback)
{
    int rounds = 0;
    std::function<void()> again = [&] {
        Journal().push_back("round");
        // Rounds 1 and 2 start the animation again from inside its own callback and round 3 does
        // not. Clearing the stored callback after running it, instead of before, would wipe the
        // new one and stop the count at 1.
        if (++rounds < 3)
            anim->Play(again);
    };
    anim->Play(again);
    platform::Engine::StepFrames(60);
    EXPECT_EQ(rounds, 3);
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationTest, AbortAndReplayWithoutCallbackRunNoCallback)
{
    anim->Play([] { Journal().push_back("callback"); });
    // Abort drops the run silently: neither the callback nor the finished event follows.
    anim->Abort();
    platform::Engine::StepFrames(20);
    EXPECT_EQ(JournalText(), "");
    anim->Play([] { Journal().push_back("callback"); });
    // Playing again without a callback also discards the one given just before, so the end of the
    // run raises only the event.
    anim->Play();
    platform::Engine::StepFrames(20);
    EXPECT_EQ(JournalText(), "event");
}

} // namespace
