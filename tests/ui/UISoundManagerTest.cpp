/*
 * Raises interface events by hand and checks which clips a sound binder makes the sound service
 * play. SetUp builds the service and the elements, Bind makes a binder whose maps pair elements
 * with clips, and Heard turns the headless audio device's log into clip names. Heard also empties
 * that log, so an expectation covers just the sounds since the previous call. The maps must be
 * filled before the binder's node is activated, which is why Bind takes a callback.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/SoundManager.h"
#include "platform/Engine.h"
#include "tests/support/EngineFixture.h"
#include "ui/UIButton.h"
#include "ui/UIDraggablePanel.h"
#include "ui/UIInfoView.h"
#include "ui/UIScreen.h"
#include "ui/UISlider.h"
#include "ui/UISoundManager.h"
#include "ui/UITabButton.h"

using namespace ui;
using platform::AudioEvent;
using platform::Node;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

std::shared_ptr<platform::AudioClip> MakeClip(const std::string& name)
{
    auto clip = std::make_shared<platform::AudioClip>();
    clip->name = name;
    // A clip one second long is still sounding when the next event comes without a step; the
    // slider test relies on that.
    clip->length = 1.0f;
    return clip;
}

// A sound service of four effect sources, and one of each listened element kind.
class UISoundManagerTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Node* root = Node::Create("SoundManager");
        sound = root->AddComponent<foundation::SoundManager>();
        // The busiest test starts four sounds with no step between them, one for each source.
        for (const char* name : {"fx0", "fx1", "fx2", "fx3"})
            sound->effectsSources.emplace_back(Node::Create(name, root)->AddComponent<platform::AudioSource>());
        screen = Node::Create("Screen")->AddComponent<UIScreen>();
        view = Node::Create("View")->AddComponent<UIInfoView>();
        tab = Node::Create("Tab")->AddComponent<UITabButton>();
        button = Node::Create("Button")->AddComponent<UIButton>();
        other = Node::Create("Other")->AddComponent<UIButton>();
        panel = Node::Create("Panel")->AddComponent<UIDraggablePanel>();
        slider = Node::Create("Slider")->AddComponent<UISlider>();
        // A maximum of 10 keeps the values 3, 4 and 5 used by the slider test in range.
        slider->length = 100.0f;
        slider->maxValue = 10;
        // Empties the log, so a test does not inherit sounds from the set-up.
        Heard();
    }

    // Lists filled by fill, then the binder created.
    UISoundManager* Bind(const std::function<void(UISoundManager&)>& fill)
    {
        Node* n = Node::Create("UISoundManager");
        // While the node is inactive the added binder does not start, so it cannot subscribe from
        // lists that are still empty.
        n->SetActive(false);
        auto* binder = n->AddComponent<UISoundManager>();
        fill(*binder);
        n->SetActive(true);
        return binder;
    }

    // Names of the clips played since the last call, in order. Events of other kinds are left out
    // of the result but are cleared as well.
    std::vector<std::string> Heard()
    {
        auto& events = platform::HeadlessAudioDevice()->events;
        std::vector<std::string> out;
        for (const AudioEvent& e : events)
            if (e.kind == AudioEvent::Kind::Play)
                out.push_back(e.name);
        events.clear();
        return out;
    }

    foundation::SoundManager* sound = nullptr;
    UIScreen* screen = nullptr;
    UIInfoView* view = nullptr;
    UITabButton* tab = nullptr;
    UIButton* button = nullptr;
    UIButton* other = nullptr;
    UIDraggablePanel* panel = nullptr;
    UISlider* slider = nullptr;
};

TEST_F(UISoundManagerTest, EachEventPlaysItsMapsClipOnlyWhenTheClipIsSet)
{
    Bind([&](UISoundManager& b) {
        // Showing the screen has a clip and closing it has none; the view map is the reverse. A
        // null clip must stay silent.
        b.screensMaps.push_back({"screens", {screen}, MakeClip("appear"), nullptr});
        b.viewsMaps.push_back({"views", {view}, nullptr, MakeClip("hide")});
        b.tabsMaps.push_back({"silent tabs", {tab}, nullptr});
        b.panelsMaps.push_back({"panels", {panel}, MakeClip("slot")});
    });
    screen->onShowed.Raise(screen);
    screen->onClosed.Raise(screen);
    view->onShowed.Raise(view);
    view->onHide.Raise(view);
    tab->onClicked.Raise(tab);
    // The same slot is raised with the flag false and then true, and one "slot" is expected for
    // the two.
    panel->onSlotFocused.Raise(panel, 2, false);
    panel->onSlotFocused.Raise(panel, 2, true);
    EXPECT_THAT(Heard(), ElementsAre("appear", "hide", "slot"));
}

TEST_F(UISoundManagerTest, ButtonsPlayOncePerListingAndOnceAfterDuplicatesAreRemoved)
{
    UISoundManager* binder = Bind([&](UISoundManager& b) {
        // The first map lists the button twice and the second once, so one focus gives two "focus"
        // and one "second".
        b.buttonsMaps.push_back({"twice", {button, other, button}, MakeClip("focus")});
        b.buttonsMaps.push_back({"also", {button}, MakeClip("second")});
    });
    button->onFocused.Raise(button);
    EXPECT_THAT(Heard(), ElementsAre("focus", "focus", "second"));
    // The aid edits the lists only; what is bound stays bound.
    binder->RemoveDuplicates();
    // The first of two equal entries stays and order is kept: button, other, button becomes
    // button, other.
    ASSERT_EQ(binder->buttonsMaps[0].buttons.size(), 2u);
    EXPECT_EQ(binder->buttonsMaps[0].buttons[0].get(), button);
    EXPECT_EQ(binder->buttonsMaps[0].buttons[1].get(), other);
    other->onFocused.Raise(other);
    EXPECT_THAT(Heard(), ElementsAre("focus"));
}

TEST_F(UISoundManagerTest, SlidersClickOnlyWhenTouchedAndNeverOverTheirOwnClick)
{
    auto clip = MakeClip("click");
    Bind([&](UISoundManager& b) { b.slidersMaps.push_back({"sliders", {slider}, clip}); });
    slider->SetValue(3, false);
    EXPECT_THAT(Heard(), IsEmpty()) << "set by code";
    // Value 4 starts the click. Value 5 arrives while that clip is still playing, so it adds no
    // second one.
    slider->SetValue(4, true);
    slider->SetValue(5, true);
    EXPECT_THAT(Heard(), ElementsAre("click")) << "the first click still sounds";
}

TEST_F(UISoundManagerTest, ClipIsReadFromItsRecordWhenTheEventFires)
{
    UISoundManager* binder = Bind([&](UISoundManager& b) { b.tabsMaps.push_back({"tabs", {tab}, MakeClip("old")}); });
    // Replaced after binding, so a handler that had copied the clip at that time would play "old".
    binder->tabsMaps[0].clickClip = MakeClip("new");
    tab->onClicked.Raise(tab);
    EXPECT_THAT(Heard(), ElementsAre("new"));
}

TEST_F(UISoundManagerTest, WithoutASoundServiceNothingIsBound)
{
    // The service must be gone before Bind, because subscriptions are made when the binder's node
    // is activated.
    platform::Destroy(sound->node());
    platform::Engine::Step();
    Bind([&](UISoundManager& b) { b.tabsMaps.push_back({"tabs", {tab}, MakeClip("tap")}); });
    EXPECT_FALSE(tab->onClicked.HasSubscribers());
}

} // namespace
