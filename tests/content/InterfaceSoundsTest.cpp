/*
 * Runs game scenes and checks their interface sounds from two sides. One test reads the lists held
 * by each scene's sound binder and compares them with the buttons and screens found under the
 * binder's parent node. The other injects a mouse click and counts the play events recorded by the
 * headless audio device. Both go through Load first, since the lookups that follow search whatever
 * scene is loaded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "gamedata/RulesTables.h"
#include "interfaces/ControlBar.h"
#include "interfaces/HUD.h"
#include "interfaces/LoadingScreen.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "screens/MainMenuScreen.h"
#include "screens/StartScreen.h"
#include "tests/content/GameScenesFixture.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"
#include "ui/UIScreen.h"
#include "ui/UISoundManager.h"

namespace {

using platform::Vector2;
using platform::Vector3;

class InterfaceSoundsTest : public testing_support::GameScenesTest
{
protected:
    // Three frames run after the load, so the tests look at a scene that has already been stepped,
    // not one just created.
    static void Load(const std::string& scene)
    {
        platform::SceneManager::LoadScene(scene);
        platform::Engine::StepFrames(3);
    }
    // Counts over the whole recorded event list, so a caller interested in one action compares the
    // counts before and after it. Without a headless device the result is -1, which makes an
    // expected count of 0 or 1 fail instead of passing on silence.
    static long Plays(const std::string& clip)
    {
        const platform::HeadlessAudio* audio = platform::HeadlessAudioDevice();
        return audio ? std::count_if(audio->events.begin(), audio->events.end(),
                                     [&](const platform::AudioEvent& e) {
                                         return e.kind == platform::AudioEvent::Kind::Play && e.name == clip;
                                     })
                     : -1;
    }
    // A left click where the interface camera shows the button.
    static void ClickAt(ui::UIButton* button)
    {
        ui::UIManager* manager = ui::UIManager::current();
        // A failed assertion returns from this helper only; the calling test goes on to its own
        // expectations.
        ASSERT_TRUE(manager && button);
        const Vector3 screen = manager->uiCamera->WorldToScreenPoint(button->node()->position());
        const Vector2 at(screen.x, screen.y);
        platform::InputInjection::MouseDown(0, at);
        // The press gets a frame of its own before the release is injected, and the 30 frames
        // after the release give the click's effects time to play out.
        platform::Engine::Step();
        platform::InputInjection::MouseUp(0, at);
        platform::Engine::StepFrames(30);
    }
};

// Matches by address, so another element of the same type or name does not count.
template <class T, class R> bool Lists(const std::vector<platform::Ref<R>>& list, const T* element)
{
    return std::any_of(list.begin(), list.end(), [&](const platform::Ref<R>& r) { return r.get() == element; });
}

// Each scene the player meets has one binder, holding every button of its interface and every screen but the bars
// that stand through the scene, with all its clips found.
TEST_F(InterfaceSoundsTest, EveryScenesInterfaceSounds)
{
    for (const std::string scene : {"Menu", "World", "Battle", "Final"}) {
        SCOPED_TRACE(scene);
        Load(scene);
        const std::vector<ui::UISoundManager*> binders = platform::FindAll<ui::UISoundManager>();
        // The three size assertions guard the front() calls, which are undefined on an empty
        // vector.
        ASSERT_EQ(binders.size(), 1u);
        const ui::UISoundManager* sounds = binders.front();
        ASSERT_EQ(sounds->screensMaps.size(), 1u);
        ASSERT_EQ(sounds->buttonsMaps.size(), 1u);
        const auto& screens = sounds->screensMaps.front();
        EXPECT_TRUE(screens.appearClip && screens.disappearClip);
        EXPECT_FALSE(screens.screens.empty());
        const auto& buttons = sounds->buttonsMaps.front();
        EXPECT_TRUE(buttons.focusClip);
        // The view, tab, panel and slider maps may be empty, in which case these loops check
        // nothing; the screen and button maps must each have exactly one entry.
        for (const auto& views : sounds->viewsMaps)
            EXPECT_TRUE(views.appearClip && views.disappearClip);
        for (const auto& tabs : sounds->tabsMaps)
            EXPECT_TRUE(tabs.clickClip);
        for (const auto& panels : sounds->panelsMaps)
            EXPECT_TRUE(panels.focusClip);
        for (const auto& sliders : sounds->slidersMaps)
            EXPECT_TRUE(sliders.clickClip);

        // The search starts at the binder's parent, so it also reaches elements that are siblings
        // of the binder.
        platform::Node* root = const_cast<ui::UISoundManager*>(sounds)->node()->parent();
        ASSERT_TRUE(root);
        const std::vector<ui::UIButton*> all = root->GetComponentsInChildren<ui::UIButton>(true);
        ASSERT_FALSE(all.empty());
        for (const ui::UIButton* button : all)
            EXPECT_TRUE(Lists(buttons.buttons, button)) << button->node()->name();
        for (const ui::UIScreen* screen : root->GetComponentsInChildren<ui::UIScreen>(true)) {
            const bool standing = dynamic_cast<const interfaces::HUD*>(screen) ||
                                  dynamic_cast<const interfaces::ControlBar*>(screen) ||
                                  dynamic_cast<const interfaces::LoadingScreen*>(screen);
            if (standing) {
                EXPECT_FALSE(Lists(screens.screens, screen)) << screen->node()->name();
            }
        }
    }
}

// Through the real input path: touching New game sounds the button, and the start screen sounds as it appears.
TEST_F(InterfaceSoundsTest, MenuButtonAndTheScreenItOpensSound)
{
    Load("Menu");
    screens::MainMenuScreen* menu = platform::FindFirst<screens::MainMenuScreen>();
    ASSERT_TRUE(menu);
    platform::Engine::StepFrames(120);
    ASSERT_EQ(Plays("sounds/ui/button_focus"), 0);
    // Screens may already have sounded by now, so this count is the baseline: if it is 2, the
    // click must bring it to at least 3.
    const long appeared = Plays("sounds/ui/screen_appear");
    ClickAt(menu->newGameButton.get());
    EXPECT_EQ(Plays("sounds/ui/button_focus"), 1);
    ASSERT_TRUE(menu->startScreen->show());
    EXPECT_GT(Plays("sounds/ui/screen_appear"), appeared);
}

} // namespace
