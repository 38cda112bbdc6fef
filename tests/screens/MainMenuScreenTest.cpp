/*
 * Plays the built main menu like a user and checks, after an action, which screen is shown, how
 * the buttons look and what the settings hold. A test first writes settings and registers the
 * resources or world it needs, then calls BuildMenu, which already runs the menu's first frames,
 * so anything stored later would miss that start. From there it clicks widgets through the
 * fixture's pointers and steps frames where an animation or a load needs time. Table tests rebuild
 * the engine for each row through Fresh.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/Game.h"
#include "foundation/Localizator.h"
#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "tests/screens/MenuFixture.h"
#include "ui/UIDynamicButtonView.h"
#include "ui/UIIndicator.h"

namespace menu_test {
namespace {

using platform::Settings;
using screens::MainMenuScreen;

class MainMenuScreenTest : public MenuTest
{
protected:
    // A case of a table on an engine of its own.
    void Fresh()
    {
        // TearDown goes first because gtest has already run SetUp before the test body; the
        // TearDown that gtest runs at the end then pairs with the SetUp below. Loops depend on the
        // reset: an answer stored by one pass would keep the rate dialog from appearing in the
        // next.
        TearDown();
        SetUp();
    }
};

// Resume is offered for the current id's scenario record unless that scenario was completed; the world record is
// not looked at (the world scene then generates afresh).
TEST_F(MainMenuScreenTest, ResumeIsOfferedForAnUnfinishedSavedScenarioOnly)
{
    struct Case
    {
        const char* what;
        // -1 means that no id is stored at all, so the row covers a missing key and not a stored
        // negative number.
        int id;
        // Each of these keys is stored with the value 1.
        std::vector<const char*> keys;
        bool resumable;
    };
    const Case cases[] = {
        {"never played", -1, {}, false},
        {"saved and unfinished", 3, {"scenario.3.data", "scenario.3.map.data"}, true},
        {"scenario record alone", 3, {"scenario.3.data"}, true},
        {"completed", 3, {"scenario.3.data", "scenario.3.map.data", "scenario.3.completed"}, false},
        {"an older id's record", 3, {"scenario.2.data", "scenario.2.map.data"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        if (c.id >= 0)
            Settings().SetInt("scenario.id", c.id);
        for (const char* key : c.keys)
            Settings().SetInt(key, 1);
        BuildMenu();
        EXPECT_EQ(ShownState(), "MainMenuScreen");
        // The button reports whether it is disabled, hence the negation.
        EXPECT_EQ(menu->resumeGameButton->disable(), !c.resumable);
        if (c.resumable) {
            // The fixture places the two buttons at 200 and -200, so 70 and -70 can only come from
            // the menu's own layout. Without resume, the new game button moves to the middle at 0.
            EXPECT_FLOAT_EQ(Y(menu->resumeGameButton.get()), 70.0f);
            EXPECT_FLOAT_EQ(Y(menu->newGameButton.get()), -70.0f);
        } else {
            EXPECT_FLOAT_EQ(Y(menu->newGameButton.get()), 0.0f);
        }
    }
}

TEST_F(MainMenuScreenTest, LanguagesListTheCurrentOneFirstWithItsIcon)
{
    RegisterLocalizator();
    // Stored before the build so that the menu already starts in language 1, Russian; the list is
    // then expected as 1, 0 and the flags in the same order.
    Settings().SetInt(foundation::Localizator::LANGUAGE_KEY, 1);
    BuildMenu();
    EXPECT_EQ(menu->languagesList(), (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(menu->languagesIconsList(), (std::vector<std::shared_ptr<platform::Texture>>{flags[1], flags[0]}));
    EXPECT_EQ(CaptionOf(menu->newGameButton.get()), "Новая игра");

    // Sub button 1 is now English: picking it switches, rebuilds the list and re-captions, then folds.
    ui::DynamicMenu* languages = menu->languageMenu.get();
    // Unfolding is animated, so some frames have to pass before a sub button can be picked.
    Click(languages->mainButton.get());
    Step(10);
    ASSERT_EQ(languages->state(), ui::DynamicMenu::State::Unfold);
    Click(languages->subButtons[1].get());
    EXPECT_EQ(foundation::Localizator::Find()->language(), 0);
    // The default of -1 tells a missing key from a stored 0, which is English.
    EXPECT_EQ(Settings().GetInt(foundation::Localizator::LANGUAGE_KEY, -1), 0);
    EXPECT_EQ(menu->languagesList(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(CaptionOf(menu->newGameButton.get()), "New game");
    EXPECT_EQ(languages->state(), ui::DynamicMenu::State::Fold);
}

TEST_F(MainMenuScreenTest, PickingTheLanguageInUseOnlyFoldsTheMenu)
{
    // With no language stored, the menu comes up in language 0, so sub button 0 stands for the
    // language already in use.
    RegisterLocalizator();
    BuildMenu();
    ui::DynamicMenu* languages = menu->languageMenu.get();
    Click(languages->mainButton.get());
    Step(10);
    Click(languages->subButtons[0].get());
    EXPECT_EQ(foundation::Localizator::Find()->language(), 0);
    // HasKey is needed here: reading the number with a default of 0 would look the same whether
    // English was stored or nothing was.
    EXPECT_FALSE(Settings().HasKey(foundation::Localizator::LANGUAGE_KEY)) << "nothing stored";
    EXPECT_EQ(languages->state(), ui::DynamicMenu::State::Fold);
    EXPECT_EQ(menu->languagesList(), (std::vector<int32_t>{0, 1}));
}

// A language the service offers without an authored icon gets an empty one, and the list keeps its order.
TEST_F(MainMenuScreenTest, ALanguageWithoutIconGetsNone)
{
    RegisterLocalizator();
    // The localizator still offers two languages while one flag is left, so language 1 has no icon
    // to take.
    flags.resize(1);
    BuildMenu();
    // Stops the test on a wrong size, as both entries are indexed below.
    ASSERT_EQ(menu->languagesIconsList().size(), 2u);
    EXPECT_EQ(menu->languagesIconsList()[0], flags[0]);
    EXPECT_EQ(menu->languagesIconsList()[1], nullptr);
}

TEST_F(MainMenuScreenTest, RatePromptAppearsOnceTheNoviceIsCompletedAndNeverAgainAfterAnAnswer)
{
    struct Case
    {
        const char* what;
        // Covers the achievements list and the store links together, as one call registers both.
        // When it is false, the novice column has no effect.
        bool resources;
        bool novice;
        bool completed;
        bool answered;
        bool prompt;
    };
    // The first row meets the conditions for the prompt, and each later row changes exactly one
    // input from it, so a failing row points at the condition concerned.
    const Case cases[] = {
        {"novice completed", true, true, true, false, true},
        {"novice not completed", true, true, false, false, false},
        {"already answered", true, true, true, true, false},
        {"no achievements or store links", false, true, true, false, false},
        {"a list without the novice", true, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        if (c.resources)
            RegisterRateResources(c.novice);
        // The key is the novice's id from the fixture, "achievement.novice", followed by
        // ".completed"; the two have to stay in step.
        if (c.completed)
            Settings().SetInt("achievement.novice.completed", 1);
        if (c.answered)
            Settings().SetInt(MainMenuScreen::RATE_COMPLETED_KEY, 1);
        BuildMenu();
        EXPECT_EQ(ShownState(), c.prompt ? "RateDialog" : "MainMenuScreen");
    }
}

TEST_F(MainMenuScreenTest, AnsweringTheRatePromptEitherWayStoresItAndShowsTheMenu)
{
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        Fresh();
        platform::Application::SetPlatform(platform::PlatformKind::Android);
        RegisterRateResources(true);
        Settings().SetInt("achievement.novice.completed", 1);
        // The last opened address is static and may hold a value from earlier, so the No pass
        // compares with what was there before the tap and not with an empty string.
        const std::string before = platform::Application::lastOpenedURL();
        BuildMenu();
        ASSERT_EQ(ShownState(), "RateDialog");
        Tap(yes ? rate->confirmButton.get() : rate->cancelButton.get());
        EXPECT_EQ(Settings().GetInt(MainMenuScreen::RATE_COMPLETED_KEY, 0), 1);
        EXPECT_EQ(ShownState(), "MainMenuScreen");
        EXPECT_EQ(platform::Application::lastOpenedURL(), yes ? "store://game" : before);
    }
}

TEST_F(MainMenuScreenTest, SoundButtonSwitchesTheStoredSoundAndItsLook)
{
    // Starting from off makes the first click the one that turns the sound on.
    Settings().SetInt("game.sound", 0);
    BuildMenu();
    auto* look = dynamic_cast<ui::UIDynamicIndicatorButton*>(menu->soundButton->view.get());
    // The look is dereferenced below, so a view of another type has to end the test here.
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->content->state, MainMenuScreen::SOUND_OFF_STATE);
    Click(menu->soundButton.get());
    EXPECT_TRUE(foundation::Game::sound());
    EXPECT_EQ(look->content->state, MainMenuScreen::SOUND_ON_STATE);
    Click(menu->soundButton.get());
    EXPECT_FALSE(foundation::Game::sound());
    EXPECT_EQ(look->content->state, MainMenuScreen::SOUND_OFF_STATE);
}

// The loading screen takes half a second to appear; presses during that time must not start a second load.
TEST_F(MainMenuScreenTest, ADoublePressOfResumeStartsOneLoadThatTheLoadingScreenFollows)
{
    RegisterWorld();
    Settings().SetInt("scenario.id", 2);
    Settings().SetInt("scenario.2.data", 1);
    BuildMenu(0.5f);
    DoubleClick(menu->resumeGameButton.get());
    // Calls the handler directly, past the input path, so this third press reaches the menu even
    // if the screen no longer takes touches.
    menu->OnResumeGameButtonClicked(nullptr);
    EXPECT_EQ(ShownState(), "LoadingScreen");
    EXPECT_EQ(menu->loadingProgress(), nullptr) << "the load waits for the covered screen";
    // The loading screen follows the load until the world replaces the menu.
    std::vector<float> shown;
    // The limit of 60 frames ends the loop if the world never arrives. The scene name is tested
    // again after the step, before menu and loading are used, because that very step may have
    // replaced the menu they belong to.
    for (int i = 0; i < 60 && platform::SceneManager::activeSceneName() != "World"; ++i) {
        Step();
        if (platform::SceneManager::activeSceneName() != "World" && menu->loadingProgress())
            shown.push_back(loading->progressBar->progress());
    }
    // back() on an empty vector is undefined, so the test must stop here if no progress was seen.
    ASSERT_FALSE(shown.empty());
    EXPECT_GT(shown.back(), 0.0f);
    // Equal neighbours count as sorted: the bar may stand still between frames but must not go
    // back.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // Gives a second load, had one been started, time to finish and raise worldBuilds to 2.
    Step(10);
    EXPECT_EQ(worldBuilds, 1);
    EXPECT_EQ(platform::SceneManager::activeSceneName(), "World");
    EXPECT_EQ(Settings().GetInt("scenario.id", 0), 2) << "resuming keeps the scenario";
}

TEST_F(MainMenuScreenTest, ADoublePressOfStartBeginsOneNewScenarioAndOneLoad)
{
    RegisterWorld();
    Settings().SetInt("scenario.id", 4);
    BuildMenu(0.5f);
    Click(menu->newGameButton.get());
    ASSERT_EQ(ShownState(), "StartScreen");
    // Scenario 4 has no stored choices, so the selection starts at character 0 and one press to
    // the right gives 1; the third tab gives difficulty 2.
    Click(start->rightButton.get());
    Click(start->difficultyTabs[2].get());
    DoubleClick(start->startButton.get());
    // The new scenario takes the stored id plus one, 4 to 5. A second start from the double press
    // would have made it 6.
    EXPECT_EQ(Settings().GetInt("scenario.id", 0), 5);
    EXPECT_EQ(Settings().GetInt("scenario.5.difficulty", -1), 2);
    EXPECT_EQ(Settings().GetInt("scenario.5.character", -1), 1);
    EXPECT_EQ(ShownState(), "LoadingScreen");
    Step(60);
    EXPECT_EQ(worldBuilds, 1);
    // Checked again after the load, so that a late second start would show up too.
    EXPECT_EQ(Settings().GetInt("scenario.id", 0), 5);
}

TEST_F(MainMenuScreenTest, TheStartScreensBackReturnsToTheMenuWithTheLastChoicesPreselected)
{
    Settings().SetInt("scenario.id", 1);
    // There are three tabs, 0 to 2, so a stored 5 lies past the end and is expected to select 2.
    Settings().SetInt("scenario.1.difficulty", 5);
    Settings().SetInt("scenario.1.character", 2);
    BuildMenu();
    Click(menu->newGameButton.get());
    ASSERT_EQ(ShownState(), "StartScreen");
    EXPECT_EQ(start->selectedCharacter(), 2);
    EXPECT_EQ(start->selectedDifficulty(), 2) << "a stored 5 shows as the last tab";
    Click(start->backButton.get());
    EXPECT_EQ(ShownState(), "MainMenuScreen");
    // Coming back must leave the button usable, so that another new game can be started.
    EXPECT_FALSE(menu->newGameButton->disable());
}

} // namespace
} // namespace menu_test
