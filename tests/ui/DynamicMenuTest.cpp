/*
 * Drives a folding menu with mouse input and fixed frames, and checks its state, pose, enabled
 * buttons and callbacks. The handlers added in SetUp play the owner: a click raises a callback,
 * the handler calls SetState, and the following frames carry out the transition. SetUp folds the
 * menu without animation, so each test starts from the same pose. Tests clear the journal between
 * stages to see one stage's callbacks alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Time.h"
#include "tests/ui/WidgetsFixture.h"
#include "ui/DynamicMenu.h"

using namespace ui;
using namespace ui_test;
using State = DynamicMenu::State;

namespace {

// A look that keeps the icon it was given.
class IconLook : public UIButtonView
{
    PLATFORM_COMPONENT(IconLook)
public:
    std::shared_ptr<platform::Texture> icon;
    using UIButtonView::SetParams;
    // Without the using line above, this override would hide the base class's other SetParams
    // overloads.
    void SetParams(TexturePointer texture) override { icon = std::move(texture); }
};

constexpr float kTime = 0.5f;
// A full transition takes ten of these frames, so tests that wait for the end add one frame to be
// past it.
constexpr float kFrame = 0.05f;
const Vector3 kMenuAt{300.0f, 0.0f, 0.0f};
const Vector3 kViewUnfold{0.0f, -40.0f, 0.0f};
const Vector3 kPanelUnfold{0.0f, -60.0f, 0.0f};

// The language menu as the main menu holds it: a main button at the top of the menu's layer, and below it a clear
// layer (the moving view) with the flags; a full-screen proxy behind the menu reports the touches it does not take.
// The owner unfolds on the main button and folds after a choice or a cancel, as the menu screen does.
class DynamicMenuTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        proxy = Make<UIProxyLayer>("outside", nullptr, Vector3(0.0f, 0.0f, 0.5f),
                                   [](UIProxyLayer& p) { p.size = Vector2(1136.0f, 640.0f); });
        menu = Make<DynamicMenu>("languages", nullptr, kMenuAt, [&](DynamicMenu& m) {
            m.size = Vector2(100.0f, 400.0f);
            m.proxyLayer = proxy;
            m.mainButton = MakeButton("main", m.node(), Vector3(0.0f, 150.0f, 0.0f));
            auto* moving = Make<UILayer>("view", m.node(), Vector3(0.0f, 0.0f, 0.01f), [](UILayer& l) {
                l.size = Vector2(100.0f, 400.0f);
                l.clear = true;
            });
            m.view = moving;
            for (int i = 0; i < 5; ++i)
                m.subButtons.emplace_back(
                    MakeButton("flag" + std::to_string(i), moving->node(), Vector3(0.0f, 100.0f - 50.0f * i, 0.0f)));
            m.backgroundView = MakeView("panel", m.node(), Vector3(0.0f, 0.0f, 0.02f));
            m.backgroundEditor = Make<foundation::PlaneThreeEditor>("panelEdit", m.node());
            m.backgroundFoldSize = Vector2(50.0f, 50.0f);
            m.backgroundUnfoldSize = Vector2(50.0f, 300.0f);
            m.viewUnfoldPosition = kViewUnfold;
            m.backgroundUnfoldPosition = kPanelUnfold;
            m.animationTime = kTime;
        });
        menu->SetShow(true);
        menu->onClicked.Add([this](DynamicMenu* m) {
            Say("clicked");
            if (m->state() != State::Unfold)
                m->SetState(State::Unfold, true);
        });
        menu->onSubButtonClicked.Add([this](DynamicMenu* m, int32_t index) {
            Say("sub" + std::to_string(index));
            if (m->state() != State::Fold)
                m->SetState(State::Fold, true);
        });
        menu->onSelectionCanceled.Add([this](DynamicMenu* m) {
            Say("canceled");
            if (foldOnCancel && m->state() != State::Fold)
                m->SetState(State::Fold, true);
        });
        // No animation here, so the folded pose and the disabled flags are in place before the
        // first click.
        menu->SetState(State::Fold, false);
        Step();
    }
    UIButton* MakeButton(const std::string& name, Node* parent, Vector3 local)
    {
        return Make<UIButton>(name, parent, local, [](UIButton& b) {
            b.size = Vector2(40.0f);
            b.view = b.node()->AddComponent<IconLook>();
        });
    }
    void Say(const std::string& line) { Journal().push_back(line); }
    // The pose, from the view's place along its unfolding path.
    float Pose() const { return menu->view->localPosition().y / kViewUnfold.y; }
    // The added half rounds to the nearest whole count. In floats 0.5 / 0.05 may come out just
    // under 10, and a bare cast would then cut it to 9.
    void Frames(float seconds) { platform::Engine::StepFrames(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }
    Vector2 MainAt() const { return Vector2(kMenuAt.x, 150.0f); }
    // Where sub button i is while the menu is unfolded.
    Vector2 FlagAt(int i) const { return Vector2(kMenuAt.x, 100.0f - 50.0f * i + kViewUnfold.y); }
    // The main button comes first, then the flags in order, with 1 for enabled: "0:11111" is the
    // unfolded menu and "1:00000" the folded one.
    std::string Enabled() const
    {
        std::string s = menu->mainButton->disable() ? "0" : "1";
        s += ":";
        for (auto& b : menu->subButtons)
            s += b->disable() ? '0' : '1';
        return s;
    }

    UIProxyLayer* proxy = nullptr;
    DynamicMenu* menu = nullptr;
    bool foldOnCancel = true;
};

TEST_F(DynamicMenuTest, MainButtonUnfoldsOverTheAnimationTime)
{
    Click(MainAt());
    EXPECT_EQ(JournalText(), "clicked");
    EXPECT_EQ(menu->state(), State::Unfold);
    EXPECT_EQ(Enabled(), "0:11111") << "the flags switch as the transition starts";
    // The click runs frames of its own, so progress is measured from here. The next four frames
    // are 0.2 s of the 0.5 s, which must leave the view on its way, short of the end.
    const float started = Pose();
    Frames(kTime / 2.0f - kFrame);
    EXPECT_GT(Pose(), started);
    EXPECT_LT(Pose(), 0.9f);
    Frames(kTime);
    EXPECT_FLOAT_EQ(Pose(), 1.0f) << "lands exactly on the end pose";
    EXPECT_EQ(menu->backgroundEditor->size(), Vector2(50.0f, 300.0f));
    EXPECT_EQ(menu->backgroundView->localPosition(), kPanelUnfold) << "z included: the poses are whole positions";
    EXPECT_EQ(JournalText(), "clicked");
}

TEST_F(DynamicMenuTest, SubButtonReportsItsIndexAndTheMenuFolds)
{
    Click(MainAt());
    Frames(kTime + kFrame);
    Journal().clear();
    Click(FlagAt(3));
    EXPECT_EQ(JournalText(), "sub3");
    EXPECT_EQ(Enabled(), "1:00000");
    Frames(kTime + kFrame);
    EXPECT_FLOAT_EQ(Pose(), 0.0f);
    EXPECT_EQ(menu->backgroundEditor->size(), Vector2(50.0f, 50.0f));
    // In the folded menu flag 4 lies at y = -100 and covers this point at y = -90, so the click
    // does land on a flag. It stays silent because folding disabled the flags.
    Click(FlagAt(3));
    EXPECT_EQ(JournalText(), "sub3") << "folded flags take no touch";
}

TEST_F(DynamicMenuTest, TouchOutsideCancelsOnceAtItsBeginningAndOnlyWhileUnfolded)
{
    const Vector2 outside(-200.0f, 0.0f);
    Click(outside);
    EXPECT_EQ(JournalText(), "") << "folded";
    Click(MainAt());
    Frames(kTime + kFrame);
    Journal().clear();
    // The button is only pressed, not released, so the cancel must come from the start of the
    // touch.
    MouseDown(outside);
    EXPECT_EQ(JournalText(), "canceled");
    EXPECT_EQ(menu->state(), State::Fold);
    Frames(kTime + kFrame);
    Journal().clear();

    // An owner that keeps the menu open hears of the touch once, when it begins.
    foldOnCancel = false;
    // The handler folded the menu after the first cancel, so it has to be unfolded again before
    // the second part.
    Click(MainAt());
    Frames(kTime + kFrame);
    Journal().clear();
    // Press, drag and release make one touch, and the journal must hold a single canceled for all
    // three.
    MouseDown(outside);
    MouseHeld(outside + Vector2(5.0f), Vector2(5.0f));
    MouseUp(outside + Vector2(5.0f));
    EXPECT_EQ(JournalText(), "canceled");
    Journal().clear();
    // The menu covers x 250 to 350 and y -200 to 200. The point (340, -190) is inside that but
    // below the last flag, which ends at y = -160, so neither a flag nor the proxy may answer.
    Click(Vector2(kMenuAt.x + 40.0f, -190.0f));
    EXPECT_EQ(JournalText(), "") << "a touch inside the menu is the menu's";
}

TEST_F(DynamicMenuTest, StateAtOnceSetsThePoseAndTheFlags)
{
    // Without animation the pose is complete when SetState returns, so no frame is stepped before
    // the checks.
    menu->SetState(State::Unfold, false);
    EXPECT_FLOAT_EQ(Pose(), 1.0f);
    EXPECT_EQ(Enabled(), "0:11111");
    menu->SetState(State::Unfold, false);
    EXPECT_FLOAT_EQ(Pose(), 1.0f) << "the same state again";
    menu->SetState(State::Fold, false);
    EXPECT_FLOAT_EQ(Pose(), 0.0f);
    EXPECT_EQ(menu->backgroundEditor->size(), Vector2(50.0f, 50.0f));
    EXPECT_EQ(Enabled(), "1:00000");
    // The menu is already folded, so an animated fold must not start again from the unfolded pose.
    // The step gives such a transition a frame in which to show.
    menu->SetState(State::Fold, true);
    Step();
    EXPECT_FLOAT_EQ(Pose(), 0.0f) << "an animated change to the current state does nothing";
}

// Reversing halfway does not continue from the current pose. The fold begins at pose 1, so one
// frame later the view is above 0.85, further out than where the unfolding was stopped.
TEST_F(DynamicMenuTest, ReversedTransitionStartsFromItsOwnStartPose)
{
    menu->SetState(State::Unfold, true);
    Frames(kTime / 2.0f);
    ASSERT_GT(Pose(), 0.3f);
    menu->SetState(State::Fold, true);
    Step();
    EXPECT_GT(Pose(), 0.85f) << "folding starts from the unfolded pose";
    Frames(kTime);
    EXPECT_FLOAT_EQ(Pose(), 0.0f);
}

TEST_F(DynamicMenuTest, TransitionWaitsWhileTheGameIsPaused)
{
    menu->SetState(State::Unfold, true);
    Frames(kTime / 2.0f);
    const float midway = Pose();
    // At time scale 0 the 40 frames that follow advance no game time, so the pose must stay put.
    // The scale is global and has to go back to 1, for the rest of this test and for later ones.
    platform::Time::SetTimeScale(0.0f);
    Frames(2.0f);
    EXPECT_FLOAT_EQ(Pose(), midway);
    platform::Time::SetTimeScale(1.0f);
    Frames(kTime);
    EXPECT_FLOAT_EQ(Pose(), 1.0f);
}

// The shorter list sets the limit: three textures reach buttons 0 to 2 and leave the other looks
// without an icon.
TEST_F(DynamicMenuTest, IconsGoToTheFirstLooksThereAreTexturesFor)
{
    std::vector<std::shared_ptr<platform::Texture>> flags;
    for (int i = 0; i < 3; ++i)
        flags.push_back(std::make_shared<platform::Texture>());
    menu->SetElementsIcons(flags);
    for (int i = 0; i < 5; ++i) {
        auto* look = dynamic_cast<IconLook*>(menu->subButtons[i]->view.get());
        EXPECT_EQ(look->icon, i < 3 ? flags[i] : nullptr) << i;
    }
    // Fills places 3 to 6 with the first texture. Button 4 then shows flags[0], and places 5 and 6
    // have no button to go to.
    flags.resize(7, flags[0]);
    menu->SetElementsIcons(flags);
    EXPECT_EQ(dynamic_cast<IconLook*>(menu->subButtons[4]->view.get())->icon, flags[0]) << "extra textures left alone";
}

} // namespace
