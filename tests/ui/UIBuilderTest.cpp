/*
 * Checks that an interface tree declared through the builder is wired by node paths, and that
 * mistakes in a declaration come back as messages naming the node and the field. The tree is
 * declared with chained calls, Finish returns the faults found, and an engine step then lets the
 * tree start. The last test runs the fault check directly, through CheckInterface, on a tree made
 * by hand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/ui/UiFixture.h"
#include "ui/UIBuilder.h"
#include "ui/UIButton.h"
#include "ui/UIDefaultButtonView.h"
#include "ui/UIScreen.h"
#include "ui/UIStatesController.h"

using namespace ui_test;
using Edge = ui::RelativeLayout::Rule::Alignment;

namespace {

class UIBuilderTest : public UiTest
{
protected:
    // A screen with a view and a fade, named name, under the builder's root.
    static ui::UIBuilder::Element Screen(ui::UIBuilder& b, const std::string& name)
    {
        auto screen = b.Add(name);
        screen.Add("View").With<ui::UIElement>();
        screen.Add("Fade").With<TimedAnimation>([](TimedAnimation& a) { a.duration = 0.5f; });
        // The names resolve from the screen's own node, so several screens can each have a View
        // and a Fade. No disappear animation is given, and that alone is not a fault.
        screen.Controller<ui::UIScreen>({.view = "View", .appear = "Fade"});
        return screen;
    }
};

// A declared tree is wired by its paths before it wakes: the states controller shows its default state at start,
// switches by name, the anchored nodes sit at the screen edge and at their target, and a declared button works.
TEST_F(UIBuilderTest, DeclaredTreeIsWiredBeforeItWakes)
{
    // Declared before the builder, which receives its address, so that it is destroyed after the
    // builder.
    ui::UIKit kit;
    ASSERT_TRUE(kit.Load().ok());
    ui::UIBuilder b(rootNode, &kit);
    Screen(b, "Menu");
    Screen(b, "Settings");
    // A path with ../ starts from the States node, one with / from the builder's root. The numbers
    // are positions in the list of paths, so the Settings state covers both screens and the Menu
    // state just the first.
    b.Add("States").States({"../Menu", "/Settings"}, {{"Menu", {0}}, {"Settings", {0, 1}}});
    b.Add("Corner").Anchor(Edge::Left, 10.0f).Anchor(Edge::Top, 20.0f);
    b.Add("Beside").Anchor(Edge::Left, 5.0f, "/Corner");
    auto ok =
        b.Add("OK", Vector2(100.0f, 0.0f)).Button<ui::UIButton>("buttons/wide", Vector2(80.0f, 40.0f)).Shown(true);
    // Must precede the step below: the controller shows its default state at start and needs its
    // screens wired by then.
    ASSERT_TRUE(b.Finish().ok());
    Step();

    auto* menu = b.Find("Menu").Get<ui::UIScreen>();
    auto* settings = b.Find("Settings").Get<ui::UIScreen>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->view.get(), b.Find("Menu/View").Get<ui::UIElement>());
    EXPECT_EQ(menu->appearAnimation.get(), b.Find("Menu/Fade").Get<TimedAnimation>());
    EXPECT_TRUE(menu->show());
    EXPECT_FALSE(settings->show());
    b.Find("States").Get<ui::UIStatesController>()->Show("Settings");
    EXPECT_TRUE(settings->show());

    // Beside sits 5 to the right of Corner, -558 + 5 = -553. Corner in turn is 10 in from a left
    // edge at -568.
    EXPECT_FLOAT_EQ(b.Find("Corner").node()->position().x, -558.0f);
    EXPECT_FLOAT_EQ(b.Find("Corner").node()->position().y, 300.0f);
    EXPECT_FLOAT_EQ(b.Find("Beside").node()->position().x, -553.0f);

    auto* button = ok.Get<ui::UIButton>();
    ASSERT_NE(button, nullptr);
    auto* look = ok.Get<ui::UIDefaultButtonView>();
    // The button's view sits on the button's own node, and slot 1 of its states is the child named
    // pressed.
    EXPECT_EQ(button->view.get(), look);
    EXPECT_EQ(look->states[1].get(), ok.Find("pressed").Get<ui::UIView>());
    int clicks = 0;
    button->onClicked.Add([&](ui::UIButton*) { ++clicks; });
    Click(Vector2(100.0f, 0.0f));
    EXPECT_EQ(clicks, 1);
}

// Each fault of a declaration is reported once the tree is done, naming the node by its path and the field.
TEST_F(UIBuilderTest, FaultsNameTheNodeAndTheField)
{
    struct Case
    {
        const char* what;
        std::function<void(ui::UIBuilder&)> declare;
        const char* expected;
    };
    // A case passes when its message is among the reported faults, even if the declaration causes
    // others as well.
    const std::vector<Case> cases = {
        {"a view path that reaches no node",
         [](ui::UIBuilder& b) { b.Add("Menu").Controller<ui::UIScreen>({.view = "Veiw"}); },
         "Menu: view: no node at 'Veiw'"},
        {"an animation path to a node that is no animation",
         [](ui::UIBuilder& b) {
             // The path does reach a node here; what that node lacks is an animation.
             auto menu = b.Add("Menu");
             menu.Add("View").With<ui::UIElement>();
             menu.Controller<ui::UIScreen>({.view = "View", .appear = "View"});
         },
         "Menu: appearAnimation: 'View' has no component of the kind this field holds"},
        {"an animation something waits on, left out",
         [](ui::UIBuilder& b) {
             // An empty animation field is accepted unless Require names it. The last argument
             // becomes the reason given in the message.
             b.Add("Loading").Controller<ui::UIScreen>({}).Require(&ui::UIController::appearAnimation,
                                                                   "appearAnimation", "the battle waits for it");
         },
         "Loading: appearAnimation: empty, but the battle waits for it"},
        {"a state named like no screen",
         [](ui::UIBuilder& b) {
             Screen(b, "Menu");
             b.Add("States").States({"/Menu"}, {{"Menu", {0}}, {"Setings", {0}}});
         },
         "States: states[1].name: 'Setings' is no screen's name"},
        {"a screen no state is named after",
         [](ui::UIBuilder& b) {
             // Settings is listed under the Menu state by index, but that is not enough: a state
             // has to bear the screen's own name.
             Screen(b, "Menu");
             Screen(b, "Settings");
             b.Add("States").States({"/Menu", "/Settings"}, {{"Menu", {0, 1}}});
         },
         "States: controllers[1]: no state is named 'Settings', so the screen cannot show itself"},
        {"an empty controller entry",
         [](ui::UIBuilder& b) {
             // /Gone reaches no node, which leaves slot 1 of the list empty.
             Screen(b, "Menu");
             b.Add("States").States({"/Menu", "/Gone"}, {{"Menu", {0}}});
         },
         "States: controllers[1]: empty entry"},
        {"a state index outside the list",
         [](ui::UIBuilder& b) {
             // With one controller, 0 is the sole valid index. The 3 stands second in its list,
             // hence indexes[1] in the message.
             Screen(b, "Menu");
             b.Add("States").States({"/Menu"}, {{"Menu", {0, 3}}});
         },
         "States: states[0].indexes[1]: 3 is outside the 1 controllers"},
        {"a default state that does not exist",
         [](ui::UIBuilder& b) {
             // The last argument is the default state's index. One state exists, so 2 points past
             // the end.
             Screen(b, "Menu");
             b.Add("States").States({"/Menu"}, {{"Menu", {0}}}, 2);
         },
         "States: defaultStateIndex: 2 is outside the 1 states"},
        {"an anchor target that does not exist, deep in the tree",
         [](ui::UIBuilder& b) { b.Add("Panel").Add("Badge").Anchor(Edge::Right, 4.0f, "../Icon"); },
         "Panel/Badge: rules[0].target: no node at '../Icon'"},
        {"a sprite the skin does not have", [](ui::UIBuilder& b) { b.Add("Panel").Picture("panels/none"); },
         "Panel: sprite: the skin has no sprite 'panels/none'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // GoogleTest has already run SetUp and will run TearDown after the test, so tearing down
        // first keeps the calls paired and gives each case a fresh tree.
        TearDown();
        SetUp();
        // Made after SetUp so that it takes the new root.
        ui::UIBuilder b(rootNode);
        c.declare(b);
        const platform::LoadResult result = b.Finish();
        EXPECT_TRUE(result.Mentions(c.expected)) << result.ToString();
    }
}

// The same checks run over a tree built by other means, from the node given.
TEST_F(UIBuilderTest, CheckInterfaceFindsStatesAnywhereUnderTheRoot)
{
    Node* screens = Node::Create("Screens", rootNode);
    auto* menu = Make<ui::UIScreen>("Menu", screens);
    auto* states = Make<ui::UIStatesController>("States", Node::Create("Deep", screens));
    // Together with the next line this plants three faults: an empty slot, a state name that fits
    // no screen, and a screen without a state of its name. The count of 3 below shows that the
    // valid index 0 is not reported.
    states->controllers = {menu, nullptr};
    states->states = {{"Main", {0}}};
    const platform::LoadResult result = ui::CheckInterface(screens);
    // Paths here begin with the node passed in, while the builder's messages leave its root out.
    EXPECT_TRUE(result.Mentions("Screens/Deep/States: controllers[1]: empty entry")) << result.ToString();
    EXPECT_TRUE(result.Mentions("Screens/Deep/States: states[0].name: 'Main' is no screen's name"));
    EXPECT_TRUE(result.Mentions("controllers[0]: no state is named 'Menu'"));
    EXPECT_EQ(result.errors().size(), 3u);

    // The check reads the fields anew on each call, so correcting them in place is enough.
    states->controllers = {menu};
    states->states = {{"Menu", {0}}};
    EXPECT_TRUE(ui::CheckInterface(screens).ok());
}

} // namespace
