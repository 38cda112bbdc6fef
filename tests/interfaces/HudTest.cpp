/*
 * Tests the world HUD with its command bar, then a small progress indicator that hides itself.
 * HudTest wires the bar, a modal question, a full settings screen and the HUD into shared screen
 * states, then clicks, steps frames and reads the bar's buttons to see whether they are locked or
 * marked. A modal question locks the bar and its closing unlocks it, unless a lock was set through
 * the HUD; a full screen never locks it. InfoIndicatorTest runs on a fixture of its own and
 * depends on how many frames pass between shows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interfaces/ControlBar.h"
#include "interfaces/HUD.h"
#include "interfaces/InfoIndicator.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "tests/interfaces/ScreensFixture.h"
#include "ui/DynamicCircleBar.h"

namespace screens_test {
namespace {

using interfaces::ControlBar;
using interfaces::HUD;

// The world HUD over its command bar, with one modal dialog (the map-interaction question), one full screen (the
// settings) and the bar's question dialog, wired as the world scene does.
class HudTest : public ScreensTest
{
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        Node* mainNode = Node::Create("Main Camera");
        mainNode->SetLocalPosition(Vector3(0.0f, 0.0f, -10.0f));
        mainCamera = mainNode->AddComponent<platform::Camera>();
        // Half height 5 makes the view 10 world units tall, the base of the 64 interface units per
        // world unit used in the conversion test.
        mainCamera->isMain = true;
        mainCamera->orthographic = true;
        mainCamera->orthographicSize = 5.0f;

        // The bar has to be made first, because the states below refer to it by index 0. The names
        // and fields are listed in button id order and must have as many entries as BUTTONS.
        bar = MakeScreen<ControlBar>("ControlBar", [&](ControlBar& b, Node* n) {
            const char* names[] = {"Hero", "Find", "Map", "Dig", "Settings", "Menu", "WorldMap", "Date"};
            platform::Ref<ui::UIButton>* fields[] = {&b.heroButton,     &b.findButton,     &b.artifactMapButton,
                                                     &b.digButton,      &b.settingsButton, &b.menuButton,
                                                     &b.worldMapButton, &b.dateButton};
            // A strip at the right edge: its layer takes only the touches on it.
            n->SetLocalPosition(Vector3(500.0f, 0.0f, 0.0f));
            n->GetComponent<ui::UILayer>()->size = Vector2(120.0f, 640.0f);
            // Button positions are local to the strip, which itself sits at x = 500, so that
            // offset is taken off the screen position from ButtonAt.
            for (int i = 0; i < ControlBar::BUTTONS; ++i)
                *fields[i] = Button(n, names[i], ButtonAt(i) - Vector2(500.0f, 0.0f), Vector2(100.0f, 50.0f));
        });
        confirm = MakeScreen<interfaces::ConfirmDialog>("ConfirmDialog", [&](interfaces::ConfirmDialog& d, Node* n) {
            d.confirmButton = Button(n, "Yes", Vector2(-100.0f, -100.0f));
            d.cancelButton = Button(n, "No", Vector2(100.0f, -100.0f));
        });
        settings =
            MakeScreen<interfaces::SettingsScreen>("SettingsScreen", [&](interfaces::SettingsScreen& s, Node* n) {
                s.closeButton = Button(n, "Close", Vector2(-300.0f, 250.0f));
            });
        hud = MakeScreen<HUD>("HUD", [&](HUD& h, Node*) {
            h.controlBar = bar;
            h.confirmDialog = confirm;
            h.settingsScreen = settings;
        });
        // The HUD must be the last screen made: this drops the last state in the list, and the
        // next line adds a "HUD" state that holds the HUD and the bar together.
        states->states.pop_back();
        AddState("HUD", {hud, bar});
        // Every other screen stands with the bar.
        for (auto& s : states->states)
            if (s.name == "ConfirmDialog" || s.name == "SettingsScreen")
                s.indexes.push_back(0); // the bar, listed first
        hud->onElementsDisable.Add([this](HUD*, bool value) { elementsDisabled = value; });
        hud->Show();
        Step();
    }
    // Buttons are 50 high with centres 70 apart, which leaves gaps of 20: id 0 is at y = 280 and
    // id 7 at y = -210.
    static Vector2 ButtonAt(int id) { return Vector2(500.0f, 280.0f - 70.0f * static_cast<float>(id)); }
    // True only when all buttons are disabled. A half-locked bar fails both this and Unlocked, so
    // neither is the negation of the other.
    bool Locked() const
    {
        for (int i = 0; i < ControlBar::BUTTONS; ++i)
            if (!bar->Button(i)->disable())
                return false;
        return true;
    }
    bool Unlocked() const
    {
        for (int i = 0; i < ControlBar::BUTTONS; ++i)
            if (bar->Button(i)->disable())
                return false;
        return true;
    }
    // Finds the marks by really clicking each button in turn, so the unmarked ones raise their
    // click events as a side effect. Call it only where those clicks can't disturb the rest of the
    // test.
    std::vector<int> Selected() const
    {
        std::vector<int> ids;
        for (int i = 0; i < ControlBar::BUTTONS; ++i)
            if (Marked(bar->Button(i)))
                ids.push_back(i);
        return ids;
    }
    // A selected button raises no click: that is how the mark shows to the player controller.
    bool Marked(ui::UIButton* button) const
    {
        int clicks = 0;
        const auto token = button->onClicked.Add([&](ui::UIButton*) { ++clicks; });
        // Click isn't const, hence the cast. The listener is removed afterwards because it refers
        // to the local counter, which is gone once this returns.
        const_cast<HudTest*>(this)->Click(button);
        button->onClicked.Remove(token);
        return clicks == 0;
    }

    platform::Camera* mainCamera = nullptr;
    ControlBar* bar = nullptr;
    interfaces::ConfirmDialog* confirm = nullptr;
    interfaces::SettingsScreen* settings = nullptr;
    HUD* hud = nullptr;
    bool elementsDisabled = false;
};

TEST_F(HudTest, EachButtonRaisesItsOwnEventOnly)
{
    std::string raised;
    // Names are appended, not assigned, so a button that raised a second event or the same one
    // twice would give a longer string and fail the comparison.
    auto note = [&](const char* name) { return [&raised, name](ControlBar*) { raised += name; }; };
    bar->onHeroButtonClicked.Add(note("Hero"));
    bar->onFindButtonClicked.Add(note("Find"));
    bar->onArtifactMapButtonClicked.Add(note("Map"));
    bar->onDigButtonClicked.Add(note("Dig"));
    bar->onSettingsButtonClicked.Add(note("Settings"));
    bar->onMenuButtonClicked.Add(note("Menu"));
    bar->onWorldMapButtonClicked.Add(note("WorldMap"));
    bar->onDateButtonClicked.Add(note("Date"));
    const std::vector<std::string> want = {"Hero", "Find", "Map", "Dig", "Settings", "Menu", "WorldMap", "Date"};
    for (int id = 0; id < ControlBar::BUTTONS; ++id) {
        raised.clear();
        // Clicks a screen position instead of a button pointer, so the layout and the strip's
        // touch area are tested too.
        Click(ButtonAt(id));
        EXPECT_EQ(raised, want[static_cast<size_t>(id)]) << id;
    }
}

TEST_F(HudTest, SelectButtonMarksOnlyTheGivenId)
{
    bar->SetSelectButton(7);
    EXPECT_EQ(Selected(), std::vector<int>{7});
    // -1 matches no button id, so it clears the mark.
    bar->SetSelectButton(-1);
    EXPECT_EQ(Selected(), std::vector<int>{});
}

TEST_F(HudTest, ClosingAFullScreenShowsTheHudAndClearsTheMarkWithoutEverLocking)
{
    bar->SetSelectButton(ControlBar::SETTINGS_BUTTON);
    // The settings button stays marked while its screen is open; the HUD coming back is what
    // clears it.
    settings->Show(0, 0, {}, {});
    Step();
    EXPECT_TRUE(settings->show());
    EXPECT_TRUE(bar->show()) << "the bar stands beside every screen";
    EXPECT_TRUE(Unlocked());
    Click(settings->closeButton.get());
    EXPECT_TRUE(hud->show());
    EXPECT_FALSE(settings->show());
    EXPECT_TRUE(Unlocked());
    EXPECT_EQ(Selected(), std::vector<int>{});
}

TEST_F(HudTest, AModalScreenLocksTheBarAfterItsAnimationAndUnlocksItWhenClosed)
{
    bar->disableAnimation = Animation(bar->node(), 0.5f);
    bar->enableAnimation = Animation(bar->node(), 0.5f);
    confirm->Show("Castle", "Attack?", nullptr);
    Step();
    EXPECT_TRUE(Unlocked()) << "usable while the lock animation runs";
    // Forty frames outlast the half-second animation, and the lock takes effect only once it has
    // ended.
    Step(40);
    EXPECT_TRUE(Locked());
    Click(confirm->cancelButton.get());
    // Unlocking doesn't wait: the buttons work again while the enable animation is still playing.
    EXPECT_TRUE(Unlocked()) << "unlocked at once";
    EXPECT_TRUE(bar->enableAnimation->isPlaying());
    EXPECT_TRUE(hud->show());
}

// A lock the player controller set before the attack holds when the attack's question closes.
TEST_F(HudTest, ALockSetThroughTheHudHoldsWhenAModalScreenCloses)
{
    // The order matters: the lock is set before Close, so the unlock that follows a closing modal
    // screen meets a lock owned by the HUD and must leave it alone.
    confirm->Show("Castle", "Attack?", [this](interfaces::ConfirmDialog* d) {
        hud->SetDisable(true);
        d->Close();
    });
    Step();
    Click(confirm->confirmButton.get());
    EXPECT_TRUE(hud->show());
    EXPECT_TRUE(Locked());
    EXPECT_TRUE(elementsDisabled);
    // Lifting the HUD's lock also ends its hold over later closes, which the second question
    // confirms by leaving the bar unlocked.
    hud->SetDisable(false);
    EXPECT_TRUE(Unlocked());
    EXPECT_FALSE(elementsDisabled);
    confirm->Show("Dig", "Here?", nullptr);
    Click(confirm->cancelButton.get());
    EXPECT_TRUE(Unlocked()) << "normal play: a close unlocks";
}

TEST_F(HudTest, AnUnlockDuringTheLockAnimationWins)
{
    bar->disableAnimation = Animation(bar->node(), 0.5f);
    bar->SetDisable(true);
    // Five frames stop in the middle of the animation. The forty after the unlock run well past
    // the point where the first lock would have landed, so an abandoned lock that still fired
    // would show.
    Step(5);
    bar->SetDisable(false);
    Step(40);
    EXPECT_TRUE(Unlocked());
    // Three calls with no frame between them: the last one decides, and the unlock in the middle
    // must not cancel the lock that follows it.
    bar->SetDisable(true);
    bar->SetDisable(false);
    bar->SetDisable(true);
    Step(40);
    EXPECT_TRUE(Locked());
}

TEST_F(HudTest, TheBackKeyNeverClosesTheHud)
{
    int closed = 0;
    hud->onClosed.Add([&](ui::UIScreen*) { ++closed; });
    Escape();
    EXPECT_EQ(closed, 0);
}

TEST_F(HudTest, InitNarrowsTheWorldViewportByTheBarsWidth)
{
    platform::InputInjection::ScreenSize(1024, 768);
    Step();
    // Half height 384 matches the 768 pixel screen, so one interface unit is one pixel and the
    // view is 1024 wide.
    root->uiCamera->orthographicSize = 384.0f;
    Node* game = Node::Create("GameScreen");
    game->SetLocalPosition(Vector3(7.0f, 3.0f, 2.0f));
    bar->gameScreenTransform = game;
    bar->size = 256.0f;
    bar->Init();
    // The bar takes 256 of 1024 units, leaving 1 - 256/1024 = 0.75 for the world. The game screen
    // moves left by half the bar, to x = -128; its y is reset to 0 and its z is kept.
    EXPECT_FLOAT_EQ(mainCamera->rect.width, 0.75f);
    EXPECT_EQ(game->localPosition(), Vector3(-128.0f, 0.0f, 2.0f));
}

TEST_F(HudTest, WorldToUIPointGivesWholeUnits)
{
    hud->node()->SetLocalPosition(Vector3(0.25f, 0.0f, 0.0f));
    // x: 0.013 * 64 = 0.832 rounds to 1, then the HUD's own offset of 0.25 is taken off to give
    // 0.75. y: -0.021 * 64 = -1.344 rounds to -1.
    const Vector3 p = hud->WorldToUIPoint(Vector3(0.013f, -0.021f, 0.0f));
    // One world unit of the main camera is 64 interface units; the offset of the HUD comes after the rounding.
    EXPECT_FLOAT_EQ(p.x + 0.25f, 1.0f);
    EXPECT_FLOAT_EQ(p.y, -1.0f);
    platform::Bounds b;
    b.center = Vector3(1.0f, 0.0f, 0.0f);
    // Extents are half sizes: the box is 1 by 0.5 world units, so 64 by 32 interface units.
    b.extents = Vector3(0.5f, 0.25f, 0.0f);
    const platform::Bounds ui = hud->WorldToUIBounds(b);
    EXPECT_FLOAT_EQ(ui.size().x, 64.0f);
    EXPECT_FLOAT_EQ(ui.size().y, 32.0f);
}

class InfoIndicatorTest : public ScreensTest
{
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        Node* n = Node::Create("InfoIndicator");
        // The node stays inactive while its components are added and their fields filled in, so it
        // is activated only when the wiring is complete.
        n->SetActive(false);
        n->AddComponent<platform::MeshFilter>();
        auto* ring = n->AddComponent<platform::MeshRenderer>();
        bar = n->AddComponent<ui::DynamicCircleBar>();
        bar->barRenderer = ring;
        indicator = n->AddComponent<interfaces::InfoIndicator>();
        indicator->progressBar = bar;
        indicator->autoHideDelay = 0.5f;
        indicator->appearAnimation = Animation(n, 0.2f);
        n->SetActive(true);
        // Starts hidden, so the first Show has to make the ring visible and play the appear
        // animation.
        bar->SetVisible(false);
        Step();
    }
    ui::DynamicCircleBar* bar = nullptr;
    interfaces::InfoIndicator* indicator = nullptr;
};

TEST_F(InfoIndicatorTest, RepeatedShowsKeepItUpAndItHidesAfterTheLastOne)
{
    indicator->Show(Vector3(1.0f, 2.0f, 0.0f), 0.1f);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(indicator->appearAnimation->isPlaying());
    Step(20);
    // Stops the animation explicitly, so if it is playing inside the loop, a repeated Show must
    // have restarted it.
    indicator->appearAnimation->Abort();
    for (int i = 0; i < 5; ++i) {
        indicator->Show(Vector3(3.0f, 2.0f, 0.0f), 0.2f * static_cast<float>(i));
        EXPECT_FALSE(indicator->appearAnimation->isPlaying()) << "not replayed while visible";
        // Twenty frames are shorter than the hide delay, but the five rounds together are longer.
        // Staying visible therefore proves that each Show starts the delay again.
        Step(20);
        EXPECT_TRUE(bar->isVisible());
    }
    EXPECT_EQ(indicator->position(), Vector3(3.0f, 2.0f, 0.0f));
    // Twenty frames have already passed since the last Show, and these twenty bring the total
    // beyond half a second.
    Step(20);
    EXPECT_FALSE(bar->isVisible()) << "hidden half a second after the last show";
    EXPECT_FLOAT_EQ(indicator->timer(), 0.0f);
}

TEST_F(InfoIndicatorTest, APausedGameKeepsItUp)
{
    indicator->Show(Vector3(0.0f), 0.5f);
    // The hide delay counts scaled time: sixty frames at scale 0 use up none of it, and the same
    // number at scale 1 uses up all of it.
    platform::Time::SetTimeScale(0.0f);
    Step(60);
    EXPECT_TRUE(bar->isVisible());
    platform::Time::SetTimeScale(1.0f);
    Step(60);
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(InfoIndicatorTest, ACopyKeepsTheOriginalsName)
{
    // The copy gets the given position and the plain name, with no suffix added to mark it as a
    // clone.
    interfaces::InfoIndicator* copy = indicator->Instantiate(Vector3(5.0f, 0.0f, 0.0f), platform::Quaternion());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->node()->name(), "InfoIndicator");
    EXPECT_EQ(copy->position(), Vector3(5.0f, 0.0f, 0.0f));
}

} // namespace
} // namespace screens_test
