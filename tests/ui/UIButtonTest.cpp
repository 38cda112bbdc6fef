/*
 * Drives a button with simulated touches and compares the resulting order of calls and events with
 * an expected line of text. MakeButton joins two sources: the look writes entries such as
 * look.Press(1), and handlers on onFocused and onClicked write focused and clicked, so one string
 * shows both what was drawn and what was raised. The journal is shared by the looks, the probes
 * and the tests, so it has to be cleared before the part a test wants to check. The last test
 * leaves the journal aside and checks that instantiated controls point at their own children.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"

#include <vector>

#include "tests/ui/ControlsFixture.h"
#include "ui/UIButton.h"
#include "ui/UIDefaultButtonView.h"
#include "ui/UIDraggablePanel.h"
#include "ui/UILayer.h"
#include "ui/UISlider.h"

using namespace ui;
using namespace ui_test;

namespace {

class ButtonTest : public ControlsTest
{
protected:
    // A 100 x 100 button at the origin with a journalling look, its events journalled too.
    UIButton* MakeButton(Node* parent = nullptr, Vector3 local = Vector3(0.0f))
    {
        UIButton* button = Make<UIButton>("button", parent, local, [this](UIButton& b) {
            b.size = Vector2(100.0f);
            b.view = Look("look", b.node());
        });
        button->onFocused.Add([](UIButton*) { Journal().push_back("focused"); });
        button->onClicked.Add([](UIButton*) { Journal().push_back("clicked"); });
        button->SetShow(true);
        // SetShow makes the look journal its own entry, so clearing comes last and a test's
        // expected text begins with the test's first action.
        Journal().clear();
        return button;
    }
};

TEST_F(ButtonTest, PressedLookFollowsTheFingerAndOnlyATouchEndingInsideClicks)
{
    struct Case
    {
        const char* name;
        std::vector<Finger> path;
        const char* expected;
    };
    // The button spans -50 to 50 on both axes, so x = 80 is outside and x = 10 inside. In the
    // first path Press(0) appears twice, once on leaving and once when the touch ends.
    const Case cases[] = {
        {"moves off and ends outside",
         {{0, TouchPhase::Began, {0, 0}}, {0, TouchPhase::Moved, {80, 0}}, {0, TouchPhase::Ended, {80, 0}}},
         "look.Press(1) focused look.Press(0) look.Press(0)"},
        {"leaves and comes back",
         {{0, TouchPhase::Began, {0, 0}},
          {0, TouchPhase::Moved, {80, 0}},
          {0, TouchPhase::Moved, {10, 0}},
          {0, TouchPhase::Ended, {10, 0}}},
         "look.Press(1) focused look.Press(0) look.Press(1) look.Press(0) clicked"},
        {"canceled inside",
         {{0, TouchPhase::Began, {0, 0}}, {0, TouchPhase::Canceled, {0, 0}}},
         "look.Press(1) focused look.Press(0)"},
        {"ends on the right edge",
         {{0, TouchPhase::Began, {0, 0}}, {0, TouchPhase::Ended, {50, 0}}},
         "look.Press(1) focused look.Press(0)"},
        {"ends on the bottom edge",
         {{0, TouchPhase::Began, {0, 0}}, {0, TouchPhase::Ended, {0, -50}}},
         "look.Press(1) focused look.Press(0) clicked"},
    };
    // One button serves the whole table, so a path has to finish with Ended or Canceled to leave
    // it released for the next case.
    MakeButton();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal().clear();
        for (const Finger& f : c.path)
            Fingers({f});
        EXPECT_EQ(JournalText(), c.expected);
    }
}

TEST_F(ButtonTest, LongPressStaysPressedAndClicksOnceOnRelease)
{
    MakeButton();
    MouseDown({0, 0});
    // The held frames add nothing to the journal: the press is not repeated and the click waits
    // for the release.
    for (int frame = 0; frame < 180; ++frame)
        MouseHeld({0, 0});
    MouseUp({0, 0});
    EXPECT_EQ(JournalText(), "look.Press(1) focused look.Press(0) clicked");
}

TEST_F(ButtonTest, HitRectangleHoldsItsLeftAndBottomEdgesButNotItsRightAndTop)
{
    UIButton* button = MakeButton(nullptr, Vector3(100, 0, 0));
    struct Case
    {
        Vector2 point;
        bool inside;
    };
    // Centred at x = 100, the button covers 50 <= x < 150 and -50 <= y < 50. The half-open range
    // means that two buttons sharing an edge cannot both claim a point on it.
    for (const Case& c : {Case{{50, 0}, true}, Case{{100, -50}, true}, Case{{150, 0}, false}, Case{{100, 50}, false},
                          Case{{149.9f, 49.9f}, true}}) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        platform::Ray ray;
        ray.origin = Vector3(c.point, -5.0f);
        EXPECT_EQ(button->Contains(ray), c.inside);
    }
}

TEST_F(ButtonTest, SelectedButtonShowsThePressButRaisesNothing)
{
    UIButton* button = MakeButton();
    button->SetSelected(true);
    EXPECT_EQ(JournalText(), "look.Select(1)");
    Journal().clear();
    Click({0, 0});
    // Neither focused nor clicked appears, although the press is still drawn and taken back.
    EXPECT_EQ(JournalText(), "look.Press(1) look.Press(0)");
}

TEST_F(ButtonTest, DisabledOrHiddenButtonLetsTheTouchPassToWhatIsBehind)
{
    struct Case
    {
        const char* name;
        void (*change)(UIButton&);
        const char* look;
    };
    const Case cases[] = {
        {"disabled", [](UIButton& b) { b.SetDisable(true); }, "look.Disable(1)"},
        {"hidden", [](UIButton& b) { b.SetShow(false); }, "look.Show(0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The button at z = 0.05 lies in front of the probe at z = 0.1, so the probe receives the
        // touch only if the button declines it.
        UIButton* button = MakeButton(nullptr, Vector3(0, 0, 0.05f));
        Probe* behind = MakeProbe("behind", nullptr, Vector3(0, 0, 0.1f));
        c.change(*button);
        Click({0, 0});
        EXPECT_EQ(JournalText(), std::string(c.look) + " behind.Began behind.Stationary behind.Ended");
        // The next case puts its own pair at the same spots, so both nodes must be gone by then or
        // they could take its touch.
        platform::Destroy(button->node());
        platform::Destroy(behind->node());
        Step();
        Journal().clear();
    }
}

TEST_F(ButtonTest, ButtonDisabledWhileHeldStillClicksWhenTheTouchEndsInside)
{
    UIButton* button = MakeButton();
    MouseDown({0, 0});
    button->SetDisable(true);
    // The move to x = 10 stays inside, so the touch accepted before the disabling draws the press
    // again and still ends in a click.
    MouseHeld({10, 0}, {10, 0});
    MouseUp({10, 0});
    EXPECT_EQ(JournalText(), "look.Press(1) focused look.Disable(1) look.Press(1) look.Press(0) clicked");
    EXPECT_TRUE(button->disable());
    Journal().clear();
    Click({0, 0});
    EXPECT_EQ(JournalText(), "") << "the next touch is not accepted";
}

TEST_F(ButtonTest, TouchThatBeganBesideTheButtonNeitherPressesNorClicksIt)
{
    // The layer covers -300 to 300 and the button 100 to 200, so the touch starts on the layer
    // alone and then slides to the button's centre.
    auto* layer = Make<UILayer>("layer", nullptr, Vector3(0.0f), [](UILayer& l) { l.size = Vector2(600.0f); });
    MakeButton(layer->node(), Vector3(150, 0, 0));
    MouseDown({0, 0});
    MouseHeld({150, 0}, {150, 0});
    MouseUp({150, 0});
    EXPECT_EQ(JournalText(), "");
}

TEST_F(ButtonTest, ButtonWithoutALookIsABareHitArea)
{
    UIButton* button = MakeButton();
    // With no view, SetShow and SetDisable must still run, and the event handlers are the
    // remaining source of journal entries.
    button->view.reset();
    button->SetShow(true);
    button->SetDisable(false);
    Click({0, 0});
    EXPECT_EQ(JournalText(), "focused clicked");
}

TEST_F(ButtonTest, ShowSetsTheLayerAndTellsTheLook)
{
    UIButton* button = MakeButton();
    button->SetShow(false);
    // Visibility is kept as the node's layer and reported to the look separately, so both effects
    // are checked.
    EXPECT_EQ(button->node()->layer(), UIElement::INVISIBLE_LAYER);
    button->SetShow(true);
    EXPECT_EQ(button->node()->layer(), UIElement::UI_LAYER);
    button->SetBlink(true);
    EXPECT_EQ(JournalText(), "look.Show(0) look.Show(1) look.Blink(1)");
}

// Screens copy rows of controls from templates; a copy must drive its own pictures, not the original's.
TEST_F(ButtonTest, CopiedControlsReferToTheirOwnLooksAndPictures)
{
    auto* button = Make<UIButton>("button", nullptr, Vector3(0.0f), [](UIButton& b) { b.size = Vector2(100.0f); });
    auto* look = button->node()->AddComponent<UIDefaultButtonView>();
    look->states[0] = Element("normal", button->node());
    look->states[1] = Element("pressed", button->node());
    button->view = look;
    auto* copy = platform::Instantiate(button, Vector3(300, 0, 0), platform::kIdentity, rootNode);
    // The view is held by a base type; the cast gives null if the copy carries another kind of
    // look, and the assertion then stops the test before it is dereferenced.
    auto* copyLook = dynamic_cast<UIDefaultButtonView*>(copy->view.get());
    ASSERT_NE(copyLook, nullptr);
    EXPECT_EQ(copyLook->node(), copy->node());
    EXPECT_EQ(copyLook->states[1]->node()->parent(), copy->node());
    copy->SetShow(true);
    button->SetShow(true);
    // The touch at x = 300 hits the copy, which spans 250 to 350, and misses the original at the
    // origin. A copy still tied to the original's look would light the wrong pressed picture.
    MouseDown({300, 0});
    EXPECT_TRUE(copyLook->states[1]->show());
    EXPECT_FALSE(look->states[1]->show()) << "the original stays as it was";

    auto* panel = Make<UIDraggablePanel>("panel");
    panel->slots.push_back(Make<UIDraggableSlot>("slot", panel->node()));
    auto* panelCopy = platform::Instantiate(panel, Vector3(0.0f), platform::kIdentity, rootNode);
    // References kept inside a list have to be redirected to the copied children as well, not just
    // single fields.
    EXPECT_EQ(panelCopy->slots[0]->node()->parent(), panelCopy->node());

    auto* slider = Make<UISlider>("slider");
    slider->slider = Element("knob", slider->node());
    slider->label = Text("label", slider->node());
    auto* sliderCopy = platform::Instantiate(slider, Vector3(0.0f), platform::kIdentity, rootNode);
    EXPECT_EQ(sliderCopy->slider->node()->parent(), sliderCopy->node());
    EXPECT_EQ(sliderCopy->label->node()->parent(), sliderCopy->node());
}

} // namespace
