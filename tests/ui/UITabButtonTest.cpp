/*
 * Checks how a tab button answers touches and how a strip keeps one tab selected. MakeTab builds a
 * shown tab whose view and click handler write to the shared journal, and the tests compare that
 * journal after simulated mouse input. The strip test uses real tab views and reads which of their
 * elements are shown. There the click handlers do the selecting: each one calls SetSelected on all
 * tabs of the strip.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/ControlsFixture.h"
#include "ui/UITabButton.h"
#include "ui/UITabButtonView.h"

using namespace ui;
using namespace ui_test;

namespace {

class TabButtonTest : public ControlsTest
{
protected:
    UITabButton* MakeTab(const std::string& name, Vector3 local = Vector3(0.0f))
    {
        UITabButton* tab = Make<UITabButton>(name, nullptr, local, [&](UITabButton& t) {
            t.size = Vector2(100.0f, 40.0f);
            t.view = Look(name, t.node());
        });
        // The name is captured by value because the handler outlives this call.
        tab->onClicked.Add([name](UITabButton*) { Journal().push_back(name + " clicked"); });
        tab->SetShow(true);
        // Showing the tab may write to the journal through its view, so tests start from an empty
        // one.
        Journal().clear();
        return tab;
    }
};

TEST_F(TabButtonTest, TabClicksTheMomentATouchBeginsAndNeverAgainForThatTouch)
{
    MakeTab("tab");
    MouseDown({0, 0});
    EXPECT_EQ(JournalText(), "tab.Press(1) tab clicked");
    // The tab is 100 wide around x 0, so x 30 is still inside it and x 300 is well outside.
    // Neither may add an entry.
    MouseHeld({30, 0}, {30, 0});
    MouseHeld({300, 0}, {270, 0});
    MouseUp({300, 0});
    EXPECT_EQ(JournalText(), "tab.Press(1) tab clicked") << "no release press, no second click";
}

TEST_F(TabButtonTest, SelectedDisabledOrHiddenTabIsNotHit)
{
    struct Case
    {
        const char* name;
        void (*change)(UITabButton&);
    };
    const Case cases[] = {
        {"selected", [](UITabButton& t) { t.SetSelected(true); }},
        {"disabled", [](UITabButton& t) { t.SetDisable(true); }},
        {"hidden", [](UITabButton& t) { t.SetShow(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Depth 0.05 puts the tab in front of the probe at 0.1. The probe gets the touch just when
        // the tab lets it pass.
        UITabButton* tab = MakeTab("tab", Vector3(0, 0, 0.05f));
        Probe* behind = MakeProbe("behind", nullptr, Vector3(0, 0, 0.1f));
        c.change(*tab);
        // The change itself may be journalled by the view; only the click matters here.
        Journal().clear();
        Click({0, 0});
        EXPECT_EQ(JournalText(), "behind.Began behind.Stationary behind.Ended");
        platform::Destroy(tab->node());
        platform::Destroy(behind->node());
        // Lets the removals settle before the next case puts new elements in the same place.
        Step();
    }
}

// What every screen with a tab strip does: the clicked tab becomes the only selected one.
TEST_F(TabButtonTest, StripKeepsOneTabSelectedAndTouchingTheActiveTabDoesNothing)
{
    std::vector<UITabButton*> tabs;
    std::vector<UITabButtonView*> looks;
    int page = 0;
    for (int i = 0; i < 3; ++i) {
        const std::string name = "tab" + std::to_string(i);
        // The centres are -150, 0 and 150 and each tab is 100 wide, so a click at x 150 hits tab 2
        // and one at x 0 hits tab 1.
        UITabButton* tab = Make<UITabButton>(name, nullptr, Vector3(-150.0f + 150.0f * i, 0, 0),
                                             [&](UITabButton& t) { t.size = Vector2(100.0f, 40.0f); });
        auto* look = tab->node()->AddComponent<UITabButtonView>();
        look->normal = Element(name + ".normal", tab->node());
        look->selected = Element(name + ".selected", tab->node());
        tab->view = look;
        tabs.push_back(tab);
        looks.push_back(look);
    }
    // Sets the flag on every tab, so the one selected before is released in the same pass.
    auto select = [&](int index) {
        page = index;
        for (size_t i = 0; i < tabs.size(); ++i)
            tabs[i]->SetSelected(static_cast<int>(i) == index);
    };
    int clicks = 0;
    for (size_t i = 0; i < tabs.size(); ++i)
        tabs[i]->onClicked.Add([&, i](UITabButton*) {
            ++clicks;
            select(static_cast<int>(i));
        });
    for (UITabButton* tab : tabs)
        tab->SetShow(true);
    select(0);
    // One letter per visible element, in tab order: "Snn" means the first tab shows its selected
    // look and the others their normal one. A tab showing both would add "Sn".
    auto shown = [&] {
        std::string line;
        for (UITabButtonView* look : looks)
            line += (look->selected->show() ? "S" : "") + std::string(look->normal->show() ? "n" : "");
        return line;
    };
    EXPECT_EQ(shown(), "Snn");

    Click({150, 0});
    EXPECT_EQ(page, 2);
    EXPECT_EQ(shown(), "nnS");
    EXPECT_TRUE(tabs[2]->selected());
    EXPECT_FALSE(tabs[0]->selected());
    // Tab 2 is already selected, so the click count must stay at 1.
    Click({150, 0});
    EXPECT_EQ(clicks, 1) << "the active tab takes no touch";
    Click({0, 0});
    EXPECT_EQ(page, 1);
    EXPECT_EQ(shown(), "nSn");
}

} // namespace
