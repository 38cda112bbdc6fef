/*
 * Calls button looks directly, without a UIButton, and checks which pictures, colours, texts and
 * transforms result. A look is added to the host node, its pictures are created below that node
 * and assigned to its fields, and then Show, Press, Disable, Select, Drag or SetParams is called
 * in a chosen order. The order matters because looks carry state from one call to the next, for
 * example through being hidden. Table-driven tests handle different looks through UIButtonView,
 * and tests that need a clean start for the next round destroy the host and create another.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/Time.h"
#include "tests/ui/ControlsFixture.h"
#include "ui/UIDefaultButtonView.h"
#include "ui/UIDynamicButtonView.h"
#include "ui/UIDynamicTimeButtonView.h"
#include "ui/UIIndicator.h"
#include "ui/UIInventorySlotButtonView.h"
#include "ui/UIPurchaseButtonView.h"
#include "ui/UIScrollButtonView.h"
#include "ui/UISkillButtonView.h"
#include "ui/UITabButtonView.h"
#include "ui/UIUnitSlotButtonView.h"

using namespace ui;
using namespace ui_test;
using platform::Color;

namespace {

class ButtonViewTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because the host is attached below the base's rootNode.
        ControlsTest::SetUp();
        host = Node::Create("button", rootNode);
    }

public:
    using ControlsTest::Make;
    // These helpers must be public: the case tables' lambdas reach the fixture through a
    // ButtonViewTest&, and a TEST_F body belongs to a derived class, which may use protected
    // members only through its own type. The using declaration opens Make in the same way.
    Node* Host() const { return host; }
    // The look goes on the button's node; its pictures are children of it.
    template <class T> T* AddLook(const std::function<void(T&)>& data = {})
    {
        // The component lives on the host, so a test that replaces the host must add a new look
        // and drop the old pointer.
        T* look = host->AddComponent<T>();
        if (data)
            data(*look);
        return look;
    }
    UIElement* E(const std::string& name) { return Element(name, host); }
    UIView* V(const std::string& name, Vector3 local = Vector3(0.0f)) { return View(name, host, local); }
    UIText* T(const std::string& name, Vector3 local = Vector3(0.0f)) { return Text(name, host, local); }
    // The state pictures hang below the indicator's own node and take its name plus their index,
    // so Indicator("sound", 2) gives sound0 and sound1. Tests read those names to tell which state
    // is drawn.
    UIIndicator* Indicator(const std::string& name, int states)
    {
        auto* indicator = Make<UIIndicator>(name, host);
        for (int i = 0; i < states; ++i)
            indicator->states.push_back(Element(name + std::to_string(i), indicator->node()));
        return indicator;
    }

    // The frame length is given explicitly, so the expected value of an animation can be worked
    // out by hand.
    static void StepBy(float seconds) { platform::Engine::Step(seconds); }

protected:
    // Parent of the pictures and owner of the looks. Looping tests replace it at the end of a
    // round, so a pointer to it must not be kept across rounds.
    Node* host = nullptr;
};

TEST_F(ButtonViewTest, DefaultLookReplacesItsStateOutrightAndRedrawsItWhenShownAgain)
{
    auto* look = AddLook<UIDefaultButtonView>();
    UIElement* normal = E("normal");
    UIElement* pressed = E("pressed");
    UIElement* disabled = E("disabled");
    UIElement* selected = E("selected");
    // The position in the list selects the state: 0 normal, 1 pressed, 2 disabled, 3 selected.
    look->states = {normal, pressed, disabled, selected};
    struct Step
    {
        std::function<void()> act;
        const char* shown;
    };
    // The steps form one sequence, each starting from the state the previous one left. A new state
    // replaces the old one without remembering it: pressing and releasing a disabled look ends in
    // normal, and Disable(false) on a selected look gives normal too. Calls made while hidden draw
    // nothing, and the following Show(true) draws disabled.
    const std::vector<Step> steps = {
        {[&] { look->Show(true); }, "normal"},     {[&] { look->Press(true); }, "pressed"},
        {[&] { look->Press(false); }, "normal"},   {[&] { look->Disable(true); }, "disabled"},
        {[&] { look->Show(false); }, ""},          {[&] { look->Press(true); }, ""},
        {[&] { look->Disable(true); }, ""},        {[&] { look->Show(true); }, "disabled"},
        {[&] { look->Press(true); }, "pressed"},   {[&] { look->Press(false); }, "normal"},
        {[&] { look->Select(true); }, "selected"}, {[&] { look->Disable(false); }, "normal"},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        // The steps have no names, so the trace carries the index of the failing one.
        SCOPED_TRACE(i);
        steps[i].act();
        EXPECT_EQ(Shown({normal, pressed, disabled, selected}), steps[i].shown);
    }
}

TEST_F(ButtonViewTest, DefaultLookWithAnEmptyStateShowsNothingInIt)
{
    auto* look = AddLook<UIDefaultButtonView>();
    UIElement* normal = E("normal");
    look->states[0] = normal;
    look->Show(true);
    // The disabled state has no picture here. The normal picture is still hidden and the state
    // still changes; there is no falling back to a picture that exists.
    look->Disable(true);
    EXPECT_EQ(Shown({normal}), "");
    EXPECT_EQ(look->state, UIDefaultButtonView::State::Disabled);
}

TEST_F(ButtonViewTest, TextLookKeepsAPressWhenEnabledAndMayHideItsCaptionWhileDisabled)
{
    for (bool hide : {false, true}) {
        SCOPED_TRACE(hide);
        auto* look = AddLook<UITextButtonView>();
        UIElement* normal = E("normal");
        UIElement* pressed = E("pressed");
        UIElement* disabled = E("disabled");
        UIText* label = T("label");
        look->states = {normal, pressed, disabled};
        look->label = label;
        look->hideTextOnDisable = hide;
        auto shown = [&] { return Shown({normal, pressed, disabled, label}); };
        look->Show(true);
        look->Press(true);
        // The look is pressed and was not disabled, so this call must leave the press alone. After
        // a real Disable(true), further down, the same call ends in normal and the earlier press
        // is not brought back.
        look->Disable(false);
        EXPECT_EQ(shown(), "pressed label");
        look->Disable(true);
        EXPECT_EQ(shown(), hide ? "disabled" : "disabled label");
        look->Disable(false);
        EXPECT_EQ(shown(), "normal label");
        look->Show(false);
        EXPECT_EQ(shown(), "");
        // The look is hidden at this point, and text and colour are still taken over. The argument
        // type picks the overload: a string sets the caption, a Color its colour.
        look->SetParams("Buy");
        look->SetParams(Color{1, 0, 0, 1});
        EXPECT_EQ(look->text(), "Buy");
        EXPECT_EQ(label->color(), (Color{1, 0, 0, 1}));
        // The old look and its pictures go with the host, so the second round cannot find pictures
        // left by the first.
        platform::Destroy(host);
        host = Node::Create("button", rootNode);
    }
}

TEST_F(ButtonViewTest, IconLookHidesItsIconWithTheDisabledStateOnlyWhenAskedTo)
{
    for (bool hide : {false, true}) {
        SCOPED_TRACE(hide);
        auto* look = AddLook<UIIconButtonView>();
        UIElement* normal = E("normal");
        UIElement* pressed = E("pressed");
        UIElement* disabled = E("disabled");
        UIElement* icon = E("icon");
        look->states = {normal, pressed, disabled};
        look->icon = icon;
        look->hideIconOnDisable = hide;
        look->Show(true);
        look->Disable(true);
        EXPECT_EQ(Shown({normal, pressed, disabled, icon}), hide ? "disabled" : "disabled icon");
        // Pressing replaces the disabled state, so an icon hidden because of that state comes back
        // even though Disable(false) was not called.
        look->Press(true);
        EXPECT_EQ(Shown({normal, pressed, disabled, icon}), "pressed icon");
        look->Show(false);
        EXPECT_EQ(Shown({normal, pressed, disabled, icon}), "");
        platform::Destroy(host);
        host = Node::Create("button", rootNode);
    }
}

// Each look walks through shown, disabled, hidden, shown again while disabled, and enabled again.
TEST_F(ButtonViewTest, EachLookShowsItsPicturesByVisibleAndDisabled)
{
    using Pictures = std::vector<UIElement*>;
    // The make function builds the look and lists its pictures; the two strings name those
    // expected to be visible, in the same order as the list. A picture that should stay hidden is
    // listed too, because one left out would not be noticed.
    struct Case
    {
        const char* name;
        std::function<UIButtonView*(ButtonViewTest&, Pictures&)> make;
        const char* enabled;
        const char* disabled;
    };
    const Case cases[] = {
        {"dynamic",
         [](ButtonViewTest& t, Pictures& p) {
             auto* look = t.AddLook<UIDynamicButtonView>();
             look->normal = t.E("normal");
             look->disabled = t.E("disabled");
             p = {look->normal.get(), look->disabled.get()};
             return look;
         },
         "normal", "disabled"},
        {"dynamic icon with a disabled picture",
         [](ButtonViewTest& t, Pictures& p) {
             auto* look = t.AddLook<UIDynamicIconButtonView>();
             look->icon = t.E("icon");
             look->normal = t.E("normal");
             look->disabled = t.E("disabled");
             p = {look->icon.get(), look->normal.get(), look->disabled.get()};
             return look;
         },
         "icon normal", "icon disabled"},
        {"dynamic icon without one",
         [](ButtonViewTest& t, Pictures& p) {
             // With no disabled picture to show, disabling takes the icon away as well, whereas
             // the case above keeps it.
             auto* look = t.AddLook<UIDynamicIconButtonView>();
             look->icon = t.E("icon");
             look->normal = t.E("normal");
             p = {look->icon.get(), look->normal.get()};
             return look;
         },
         "icon normal", ""},
        {"indicator",
         [](ButtonViewTest& t, Pictures& p) {
             auto* look = t.AddLook<UIDynamicIndicatorButton>();
             // Just the indicator element is listed, not its two state pictures, so the case tells
             // whether the content as a whole is visible.
             look->content = t.Indicator("content", 2);
             p = {look->content.get()};
             return look;
         },
         "content", ""},
        {"menu",
         [](ButtonViewTest& t, Pictures& p) {
             auto* look = t.AddLook<UIDynamicMenuButtonView>();
             // Disabling does not change what this look shows, so both expectations are the same.
             look->view = t.V("view");
             p = {look->view.get()};
             return look;
         },
         "view", "view"},
        {"text",
         [](ButtonViewTest& t, Pictures& p) {
             auto* look = t.AddLook<UIDynamicTextButtonView>();
             look->normal = t.E("normal");
             look->disabled = t.E("disabled");
             look->textView = t.T("text");
             p = {look->normal.get(), look->disabled.get(), look->textView.get()};
             return look;
         },
         "normal text", "disabled text"},
        {"text hidden on disable",
         [](ButtonViewTest& t, Pictures& p) {
             auto* look = t.AddLook<UIDynamicTextButtonView>();
             look->normal = t.E("normal");
             look->textView = t.T("text");
             // The flag removes the caption and no disabled picture is set, so nothing remains.
             // Without the flag, in the case above, the caption stays beside the disabled picture.
             look->hideOnDisable = true;
             p = {look->normal.get(), look->textView.get()};
             return look;
         },
         "normal text", ""},
        {"toggle",
         [](ButtonViewTest& t, Pictures& p) {
             auto* look = t.AddLook<UIDynamicToggleButton>();
             look->normal = t.E("normal");
             // The selected picture is listed although it is not expected, which proves that it
             // stays hidden while nothing has been selected.
             look->selected = t.E("selected");
             look->icon = t.E("icon");
             p = {look->normal.get(), look->selected.get(), look->icon.get()};
             return look;
         },
         "normal icon", ""},
        {"inventory slot",
         [](ButtonViewTest& t, Pictures& p) {
             auto* look = t.AddLook<UIInventorySlotButtonView>();
             look->backgroundView = t.V("background");
             look->iconView = t.V("icon");
             // The fade picture belongs to dragging, so it must not turn up in any of these steps.
             look->fadeView = t.V("fade");
             p = {look->backgroundView.get(), look->iconView.get(), look->fadeView.get()};
             return look;
         },
         "background icon", "background"},
        {"item slot",
         [](ButtonViewTest& t, Pictures& p) {
             auto* look = t.AddLook<UIItemSlotButtonView>();
             look->background = t.Indicator("background", 2);
             // The title stays readable when the slot is disabled and just the icon goes, unlike
             // in the scroll and skill looks below, which drop their texts.
             look->titleText = t.T("title");
             look->iconView = t.V("icon");
             look->fadeView = t.V("fade");
             p = {look->background.get(), look->titleText.get(), look->iconView.get(), look->fadeView.get()};
             return look;
         },
         "background title icon", "background title"},
        {"unit slot",
         [](ButtonViewTest& t, Pictures& p) {
             auto* look = t.AddLook<UIUnitSlotButtonView>();
             look->borderView = t.V("border");
             // The creature preview needs its own element type, hence Make with the host as parent
             // instead of one of the short helpers. Disabling hides the preview and the count but
             // keeps the frame around them.
             look->iconView = t.Make<PreviewProbe>("preview", t.Host());
             look->backgroundView = t.V("background");
             look->textView = t.T("count");
             p = {look->borderView.get(), look->iconView.get(), look->backgroundView.get(), look->textView.get()};
             return look;
         },
         "border preview background count", "border background"},
        {"purchase",
         [](ButtonViewTest& t, Pictures& p) {
             auto* look = t.AddLook<UIPurchaseButtonView>();
             look->normal = t.E("normal");
             look->disabled = t.E("disabled");
             // Coin and price are visible in both states, so a disabled button still tells its
             // price; the picture behind them is what changes.
             look->iconView = t.E("coin");
             look->textView = t.T("price");
             p = {look->normal.get(), look->disabled.get(), look->iconView.get(), look->textView.get()};
             return look;
         },
         "normal coin price", "disabled coin price"},
        {"scroll",
         [](ButtonViewTest& t, Pictures& p) {
             auto* look = t.AddLook<UIScrollButtonView>();
             look->countText = t.T("count");
             look->titleText = t.T("title");
             look->backgroundView = t.V("background");
             look->iconView = t.V("icon");
             p = {look->countText.get(), look->titleText.get(), look->backgroundView.get(), look->iconView.get()};
             return look;
         },
         "count title background icon", "background"},
        {"skill",
         [](ButtonViewTest& t, Pictures& p) {
             auto* look = t.AddLook<UISkillButtonView>();
             look->backgroundView = t.V("background");
             look->iconView = t.V("icon");
             look->titleText = t.T("title");
             look->levelText = t.T("level");
             p = {look->backgroundView.get(), look->iconView.get(), look->titleText.get(), look->levelText.get()};
             return look;
         },
         "background icon title level", "background"},
        {"icon tab",
         [](ButtonViewTest& t, Pictures& p) {
             auto* look = t.AddLook<UIIconTabView>();
             // There is no disabled picture for this tab. The icon stays on its own, without a
             // background.
             look->icon = t.E("icon");
             look->normal = t.E("normal");
             look->selected = t.E("selected");
             p = {look->icon.get(), look->normal.get(), look->selected.get()};
             return look;
         },
         "icon normal", "icon"},
        {"text tab",
         [](ButtonViewTest& t, Pictures& p) {
             auto* look = t.AddLook<UITextTabButtonView>();
             look->normal = t.E("normal");
             look->selected = t.E("selected");
             // This tab drops its caption when disabled, while the dynamic text look keeps it
             // unless hideOnDisable is set.
             look->disabled = t.E("disabled");
             look->textLabel = t.T("label");
             p = {look->normal.get(), look->selected.get(), look->disabled.get(), look->textLabel.get()};
             return look;
         },
         "normal label", "disabled"},
        {"skill tab",
         [](ButtonViewTest& t, Pictures& p) {
             auto* look = t.AddLook<UISkillTabView>();
             // Disabling clears this look completely, texts and icon included, and enabling must
             // bring back the default background and not the selected one.
             look->defaultView = t.E("default");
             look->selectedView = t.E("selected");
             look->titleView = t.T("title");
             look->levelView = t.T("level");
             look->iconView = t.V("icon");
             p = {look->defaultView.get(), look->selectedView.get(), look->titleView.get(), look->levelView.get(),
                  look->iconView.get()};
             return look;
         },
         "default title level icon", ""},
        {"animated text tab",
         [](ButtonViewTest& t, Pictures& p) {
             auto* look = t.AddLook<UIAnimatedTextTabButtonView>();
             // The animated element and its curve are left unset, so showing and disabling have to
             // work without them.
             look->normal = t.E("normal");
             look->selected = t.E("selected");
             look->textLabel = t.T("label");
             p = {look->normal.get(), look->selected.get(), look->textLabel.get()};
             return look;
         },
         "normal label", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pictures pictures;
        UIButtonView* look = c.make(*this, pictures);
        // Names are joined by one space in the order make listed them, so "icon normal" and
        // "normal icon" are different results.
        auto shown = [&] {
            std::string line;
            for (UIElement* e : pictures)
                if (e->show())
                    line += (line.empty() ? "" : " ") + e->node()->name();
            return line;
        };
        look->Show(true);
        EXPECT_EQ(shown(), c.enabled) << "shown";
        look->Disable(true);
        EXPECT_EQ(shown(), c.disabled) << "disabled";
        // Hiding comes while the look is disabled. The next two checks then show that the disabled
        // state outlasts the hiding and that enabling restores the full set of pictures.
        look->Show(false);
        EXPECT_EQ(shown(), "") << "hidden";
        look->Show(true);
        EXPECT_EQ(shown(), c.disabled) << "shown again while disabled";
        look->Disable(false);
        EXPECT_EQ(shown(), c.enabled) << "enabled again";
        platform::Destroy(host);
        host = Node::Create("button", rootNode);
    }
}

TEST_F(ButtonViewTest, SelectionSwapsTheBackgroundsOfTheTabAndToggleLooks)
{
    // The make function hands its two pictures back through the reference parameters, because the
    // fields holding them differ from look to look.
    struct Case
    {
        const char* name;
        std::function<UIButtonView*(ButtonViewTest&, UIElement*&, UIElement*&)> make;
    };
    const Case cases[] = {
        {"tab",
         [](ButtonViewTest& t, UIElement*& n, UIElement*& s) {
             auto* look = t.AddLook<UITabButtonView>();
             look->normal = n = t.E("normal");
             look->selected = s = t.E("selected");
             return look;
         }},
        {"icon tab",
         [](ButtonViewTest& t, UIElement*& n, UIElement*& s) {
             auto* look = t.AddLook<UIIconTabView>();
             look->normal = n = t.E("normal");
             look->selected = s = t.E("selected");
             return look;
         }},
        {"text tab",
         [](ButtonViewTest& t, UIElement*& n, UIElement*& s) {
             auto* look = t.AddLook<UITextTabButtonView>();
             look->normal = n = t.E("normal");
             look->selected = s = t.E("selected");
             return look;
         }},
        {"skill tab",
         [](ButtonViewTest& t, UIElement*& n, UIElement*& s) {
             auto* look = t.AddLook<UISkillTabView>();
             // The fields are called differently in this look, but the nodes keep the names normal
             // and selected, so the loop can use the same expected strings for the whole table.
             look->defaultView = n = t.E("normal");
             look->selectedView = s = t.E("selected");
             return look;
         }},
        {"animated text tab",
         [](ButtonViewTest& t, UIElement*& n, UIElement*& s) {
             auto* look = t.AddLook<UIAnimatedTextTabButtonView>();
             look->normal = n = t.E("normal");
             look->selected = s = t.E("selected");
             return look;
         }},
        {"toggle",
         [](ButtonViewTest& t, UIElement*& n, UIElement*& s) {
             auto* look = t.AddLook<UIDynamicToggleButton>();
             // The toggle's icon is left unset, so showing and selecting must cope without one.
             look->normal = n = t.E("normal");
             look->selected = s = t.E("selected");
             return look;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIElement* normal = nullptr;
        UIElement* selected = nullptr;
        UIButtonView* look = c.make(*this, normal, selected);
        look->Show(true);
        look->Select(true);
        EXPECT_EQ(Shown({normal, selected}), "selected");
        // Hiding and showing again must not reset the selection. A look that redrew its default
        // background in Show would fail here.
        look->Show(false);
        look->Show(true);
        EXPECT_EQ(Shown({normal, selected}), "selected") << "kept while hidden";
        look->Select(false);
        EXPECT_EQ(Shown({normal, selected}), "normal");
        platform::Destroy(host);
        host = Node::Create("button", rootNode);
    }
}

TEST_F(ButtonViewTest, ScaleLookGrowsWhilePressedAndToggleOnlyWhenAllowedWhileSelected)
{
    struct Case
    {
        const char* name;
        bool toggle;
        bool selected;
        bool scaleOnSelected;
        float pressed;
    };
    // A press scales the picture to 1.1, a factor that comes from the look since the test does not
    // set it. A selected toggle stays at 1.0 unless scaleOnSelected is on.
    const Case cases[] = {
        {"scale", false, false, false, 1.1f},
        {"toggle", true, false, false, 1.1f},
        {"selected toggle", true, true, false, 1.0f},
        {"selected toggle that scales", true, true, true, 1.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* picture = Node::Create("picture", host);
        UIScaleButtonView* look = nullptr;
        // The flag exists just on the toggle, so it is set through that type before the pointer is
        // narrowed to UIScaleButtonView, from which the toggle derives.
        if (c.toggle) {
            auto* toggle = AddLook<UIDynamicToggleButton>();
            toggle->scaleOnSelected = c.scaleOnSelected;
            look = toggle;
        } else {
            look = AddLook<UIScaleButtonView>();
        }
        look->elementTransform = picture;
        look->Show(true);
        look->Select(c.selected);
        look->Press(true);
        EXPECT_FLOAT_EQ(picture->localScale().x, c.pressed);
        EXPECT_FLOAT_EQ(picture->localScale().z, c.pressed);
        // The look is still pressed here. Show(true) puts the scale back to 1 without waiting for
        // Press(false).
        look->Show(true);
        EXPECT_FLOAT_EQ(picture->localScale().x, 1.0f) << "showing puts the default back";
        platform::Destroy(host);
        host = Node::Create("button", rootNode);
    }
}

TEST_F(ButtonViewTest, PurchaseLookPutsTheCoinLeftOfThePriceWhateverItsLength)
{
    struct Case
    {
        int32_t price;
        bool dynamic;
        const char* text;
        float coinX;
    };
    // With dynamic placement the coin's x is -(iconOffset + charOffset * length of the text). For
    // 150 that is -(10 + 6 * 3) = -28, for 5 it is -16, and for -5 it is -22 because the minus
    // sign counts as a character. Without it the coin keeps x = 7.
    const Case cases[] = {
        {150, true, "150", -28.0f},
        {5, true, "5", -16.0f},
        {-5, true, "-5", -22.0f},
        {150, false, "150", 7.0f},
    };
    auto* look = AddLook<UIPurchaseButtonView>();
    look->iconOffset = 10.0f;
    look->charOffset = 6.0f;
    UIText* price = T("price");
    UIElement* coin = Element("coin", host, Vector3(7, 3, 0.02f));
    look->textView = price;
    look->iconView = coin;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        // One coin serves all cases, so it is put back first; otherwise the last case would find
        // the x = -22 of the case before it. The y and z set here must survive SetParams.
        coin->SetLocalPosition(Vector3(7, 3, 0.02f));
        look->dynamicIconPosition = c.dynamic;
        look->SetParams(c.price);
        EXPECT_EQ(price->text(), c.text);
        EXPECT_FLOAT_EQ(coin->localPosition().x, c.coinX);
        EXPECT_FLOAT_EQ(coin->localPosition().y, 3.0f);
        EXPECT_FLOAT_EQ(coin->localPosition().z, 0.02f);
    }
}

TEST_F(ButtonViewTest, DraggedSlotIconFollowsThePointInFrontOfTheSlotAndReturnsOnRelease)
{
    for (bool item : {false, true}) {
        SCOPED_TRACE(item ? "item" : "inventory");
        // The host is away from the origin so that world and local positions differ. A drag point
        // wrongly applied as a local position would put the icon at x = 60 instead of -40.
        host->SetPosition(Vector3(100, 50, 0.3f));
        UIView* icon = V("icon", Vector3(0, 0, 0.01f));
        UIView* fade = V("fade", Vector3(0, 0, 0.02f));
        UIButtonView* look = nullptr;
        if (item) {
            auto* slot = AddLook<UIItemSlotButtonView>();
            slot->iconView = icon;
            slot->fadeView = fade;
            look = slot;
        } else {
            auto* slot = AddLook<UIInventorySlotButtonView>();
            slot->iconView = icon;
            slot->fadeView = fade;
            look = slot;
        }
        look->Show(true);
        EXPECT_FALSE(fade->show());
        look->Drag(Vector3(-40, 20, -5));
        EXPECT_NEAR(icon->position().x, -40.0f, 1e-4f);
        EXPECT_NEAR(icon->position().y, 20.0f, 1e-4f);
        // Just x and y come from the drag point; its z of -5 is ignored. The depth is the fade's
        // world z, 0.3 + 0.02 = 0.32, less 0.05, and smaller z is nearer to the viewer.
        EXPECT_NEAR(icon->position().z, 0.32f - 0.05f, 1e-6f);
        EXPECT_TRUE(fade->show());
        look->Release();
        // After the release the icon rests at local z = 0.02, the depth of the fade, and not at
        // the 0.01 it was created with.
        EXPECT_EQ(icon->localPosition(), Vector3(0, 0, 0.02f));
        EXPECT_FALSE(fade->show());
        auto texture = std::make_shared<platform::Texture2D>(2, 2);
        // The fade must receive the same texture as the icon, because it marks the icon's place in
        // the slot while the icon is being dragged.
        look->SetParams(texture);
        EXPECT_EQ(icon->texture(), texture);
        EXPECT_EQ(fade->texture(), texture);
        platform::Destroy(host);
        host = Node::Create("button", rootNode);
    }
}

TEST_F(ButtonViewTest, UnitSlotDragsItsCreatureInFrontOfTheBorderAndShowsTheSquad)
{
    host->SetPosition(Vector3(100, 50, 0.3f));
    auto* look = AddLook<UIUnitSlotButtonView>();
    look->borderView = V("border", Vector3(0, 0, 0.02f));
    auto* preview = Make<PreviewProbe>("preview", host, Vector3(0, 0, 0.01f));
    look->iconView = preview;
    look->textView = T("count");
    // The first argument becomes the squad's count text and the second is handed on to the preview
    // as its kind.
    look->SetParams("12", 3);
    EXPECT_EQ(look->textView->text(), "12");
    EXPECT_EQ(preview->kind, 3);
    look->Drag(Vector3(-40, 20, -5));
    EXPECT_NEAR(preview->position().x, -40.0f, 1e-4f);
    EXPECT_NEAR(preview->position().y, 20.0f, 1e-4f);
    // The border's world z is 0.3 + 0.02 = 0.32, and the dragged creature is placed 0.05 in front
    // of it.
    EXPECT_NEAR(preview->position().z, 0.32f - 0.05f, 1e-6f);
    look->Release();
    // The preview returns to the slot's origin, not to the local z = 0.01 it started with. The
    // item and inventory slots differ here: their icons come to rest at z = 0.02.
    EXPECT_EQ(preview->localPosition(), Vector3(0.0f));
    // A kind of -1 is passed on to the preview unchanged, together with an empty count.
    look->SetParams("", -1);
    EXPECT_EQ(preview->kind, -1);
}

TEST_F(ButtonViewTest, ItemSlotMarksSelectionOnItsBackground)
{
    auto* look = AddLook<UIItemSlotButtonView>();
    UIIndicator* background = Indicator("background", 2);
    look->background = background;
    look->titleText = T("title");
    look->Show(true);
    look->Select(true);
    // Selection picks the indicator's state: 1 when selected, 0 when not. The icon and the fade
    // are unset, so Show and Select must work without them.
    EXPECT_EQ(Shown({background->states[0].get(), background->states[1].get()}), "background1");
    look->Select(false);
    EXPECT_EQ(Shown({background->states[0].get(), background->states[1].get()}), "background0");
    look->SetParams("Sword");
    EXPECT_EQ(look->titleText->text(), "Sword");
}

TEST_F(ButtonViewTest, ScrollLookTakesTitleCountIconAndHighlightAndLosesTheHighlightWhenDisabled)
{
    auto* look = AddLook<UIScrollButtonView>();
    look->countText = T("count");
    look->titleText = T("title");
    look->backgroundView = V("background");
    look->iconView = V("icon");
    look->defaultColor = Color{0.5f, 0.5f, 0.5f, 1};
    auto texture = std::make_shared<platform::Texture2D>(2, 2);
    // The count arrives as a number and is turned into text, so 3 becomes "3".
    look->SetParams("Fireball", 3, texture);
    EXPECT_EQ(look->titleText->text(), "Fireball");
    EXPECT_EQ(look->countText->text(), "3");
    EXPECT_EQ(look->iconView->texture(), texture);
    look->SetParams(Color{0, 1, 0, 1});
    EXPECT_EQ(look->backgroundView->color(), (Color{0, 1, 0, 1}));
    // Disable(false) must not touch the background colour, or enabling a row would wipe a
    // highlight that was set before. Disable(true) is the call that puts defaultColor back.
    look->Disable(false);
    EXPECT_EQ(look->backgroundView->color(), (Color{0, 1, 0, 1})) << "enabling keeps the highlight";
    look->Disable(true);
    EXPECT_EQ(look->backgroundView->color(), (Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(ButtonViewTest, SkillLooksTakeIconTitleAndLevel)
{
    auto texture = std::make_shared<platform::Texture2D>(2, 2);
    auto* button = AddLook<UISkillButtonView>();
    button->iconView = V("icon");
    button->titleText = T("title");
    button->levelText = T("level");
    button->SetParams(texture, "Archery", "II");
    EXPECT_EQ(button->iconView->texture(), texture);
    EXPECT_EQ(button->titleText->text(), "Archery");
    EXPECT_EQ(button->levelText->text(), "II");
    // The second look sits on the same host, so it gets pictures of its own; shared ones would
    // already hold the first look's values and could hide a SetParams that does nothing.
    auto* tab = AddLook<UISkillTabView>();
    tab->iconView = V("tabIcon");
    tab->titleView = T("tabTitle");
    tab->levelView = T("tabLevel");
    tab->SetParams(texture, "Logistics", "I");
    EXPECT_EQ(tab->iconView->texture(), texture);
    EXPECT_EQ(tab->titleView->text(), "Logistics");
    EXPECT_EQ(tab->levelView->text(), "I");
}

TEST_F(ButtonViewTest, IndicatorAndMenuLooksTakeTheirStateAndIcon)
{
    auto* indicatorLook = AddLook<UIDynamicIndicatorButton>();
    UIIndicator* content = Indicator("sound", 2);
    indicatorLook->content = content;
    indicatorLook->Show(true);
    // The number is the index of the state to draw. Going from 1 back to 0 afterwards checks that
    // the previous picture is hidden again and not just covered.
    indicatorLook->SetParams(1);
    EXPECT_EQ(Shown({content->states[0].get(), content->states[1].get()}), "sound1");
    indicatorLook->SetParams(0);
    EXPECT_EQ(Shown({content->states[0].get(), content->states[1].get()}), "sound0");

    auto* menuLook = AddLook<UIDynamicMenuButtonView>();
    menuLook->view = V("icon");
    auto texture = std::make_shared<platform::Texture2D>(2, 2);
    menuLook->SetParams(texture);
    EXPECT_EQ(menuLook->view->texture(), texture);
}

TEST_F(ButtonViewTest, TimeLookMovesItsPictureWhilePressedUnlessSelected)
{
    auto* look = AddLook<UIDynamicTimeButtonView>();
    UIElement* picture = E("picture");
    UIIndicator* background = Indicator("background", 2);
    look->view = picture;
    look->background = background;
    look->pressedLocation = Vector3(0, -4, 0);
    look->pressedScale = Vector3(0.9f, 0.9f, 1);
    // The picture starts away from the origin to show that Show(true) moves it to local zero. That
    // is the resting place a release returns to, not the position it was created with.
    picture->SetLocalPosition(Vector3(3, 3, 3));
    look->Show(true);
    EXPECT_EQ(picture->localPosition(), Vector3(0.0f));
    look->Press(true);
    EXPECT_EQ(picture->localPosition(), Vector3(0, -4, 0));
    EXPECT_EQ(picture->scale(), Vector3(0.9f, 0.9f, 1));
    look->Press(false);
    EXPECT_EQ(picture->localPosition(), Vector3(0.0f));
    EXPECT_EQ(picture->scale(), Vector3(1.0f));
    look->Select(true);
    EXPECT_EQ(background->state, 1);
    // While selected, a press leaves the picture at rest. Selecting also switches the background
    // indicator to state 1, and deselecting puts it back to 0.
    look->Press(true);
    EXPECT_EQ(picture->localPosition(), Vector3(0.0f)) << "selected: presses ignored";
    look->Select(false);
    EXPECT_EQ(background->state, 0);
}

TEST_F(ButtonViewTest, TextTabColoursItsCaptionBySelectionOnlyWhenDynamic)
{
    for (bool dynamic : {false, true}) {
        SCOPED_TRACE(dynamic);
        auto* look = AddLook<UITextTabButtonView>();
        UIText* label = T("label");
        // Blue matches neither of the look's two colours, so without dynamicTextColor an unwanted
        // recolouring would show at once.
        label->SetColor(Color{0, 0, 1, 1});
        look->textLabel = label;
        look->dynamicTextColor = dynamic;
        look->normalColor = Color{0.5f, 0.5f, 0.5f, 1};
        look->selectedColor = Color{1, 1, 0, 1};
        look->Select(true);
        EXPECT_EQ(label->color(), dynamic ? (Color{1, 1, 0, 1}) : (Color{0, 0, 1, 1}));
        // Disabling and enabling again must leave the selection colour in place, since the tab is
        // still selected. The look has not been shown yet either, so the colour is set by Select
        // and does not wait for Show.
        look->Disable(true);
        look->Disable(false);
        EXPECT_EQ(label->color(), dynamic ? (Color{1, 1, 0, 1}) : (Color{0, 0, 1, 1})) << "Disable leaves the colour";
        look->Show(true);
        look->Select(false);
        EXPECT_EQ(label->color(), dynamic ? (Color{0.5f, 0.5f, 0.5f, 1}) : (Color{0, 0, 1, 1}));
        look->SetParams("Army");
        EXPECT_EQ(label->text(), "Army");
        platform::Destroy(host);
        host = Node::Create("button", rootNode);
    }
}

TEST_F(ButtonViewTest, AnimatedTabPulsesAlongItsCurveOnScaledTimeThenHoldsTheLastValue)
{
    auto* look = AddLook<UIAnimatedTextTabButtonView>();
    Node* pulse = Node::Create("pulse", host);
    look->animatedElement = pulse;
    // The curve runs from 1 at argument 0 to 2 at argument 1, so the scale is 1 plus the argument
    // and a check can be read backwards to the argument.
    look->scaleAnimationCurve = platform::AnimationCurve::Linear({{0.0f, 1.0f}, {1.0f, 2.0f}});
    look->Show(true);

    platform::Time::SetTimeScale(0.0f);
    look->Select(true);
    // Select(true) starts the pulse, but with a time scale of 0 ten frames must not advance it.
    platform::Engine::StepFrames(10);
    EXPECT_FLOAT_EQ(pulse->localScale().x, 1.0f) << "paused";
    platform::Time::SetTimeScale(1.0f);

    // The argument grows by 10 per second: 0.025 s gives 0.25 and a scale of 1.25, and 0.05 s more
    // gives 0.75 and 1.75. The third step takes it to 1.25, past the end of the curve, so the last
    // value, 2, is used.
    StepBy(0.025f);
    EXPECT_NEAR(pulse->localScale().x, 1.25f, 1e-4f);
    StepBy(0.05f);
    EXPECT_NEAR(pulse->localScale().x, 1.75f, 1e-4f);
    StepBy(0.05f);
    EXPECT_FLOAT_EQ(pulse->localScale().x, 2.0f) << "the argument passed 1";
    // A scale that the pulse cannot produce is written from outside; if it is still there after
    // another step, the look has stopped writing.
    pulse->SetLocalScale(Vector3(5.0f));
    StepBy(0.05f);
    EXPECT_FLOAT_EQ(pulse->localScale().x, 5.0f) << "finished: no further steps";

    // Animate starts again from argument 0, so 0.05 s gives 0.5 and a scale of 1.5.
    look->Animate();
    StepBy(0.05f);
    EXPECT_NEAR(pulse->localScale().x, 1.5f, 1e-4f);
    look->Show(true);
    EXPECT_EQ(pulse->localScale(), Vector3(1.0f));
    // A pulse still running would reach argument 1 in this step and scale the element to 2, so
    // staying at 1 shows that it was stopped and not just reset.
    StepBy(0.05f);
    EXPECT_EQ(pulse->localScale(), Vector3(1.0f)) << "showing stops the pulse";
}

TEST_F(ButtonViewTest, CaptionLiteralReachesTheTextOverloadRatherThanTheBoolOne)
{
    auto* look = AddLook<UIDynamicTextButtonView>();
    look->textView = T("text");
    // The call goes through the base type because that is where overloads are chosen when the kind
    // of look is not known. A literal decays to a pointer, and C++ prefers the built-in conversion
    // from pointer to bool over building a std::string, so without an overload for const char* the
    // caption would be lost to the bool version.
    UIButtonView* base = look;
    base->SetParams("Recruit");
    EXPECT_EQ(look->textView->text(), "Recruit");
}

} // namespace
