#pragma once

// The menu scene's screens on the shared interface fixture: a main menu wired to a start screen, a loading screen
// and a rate dialog, each screen a layer in a state of its own name, built as the scene data would be.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "screens/MainMenuScreen.h"
#include "screens/StartScreen.h"
#include "tests/support/InterfaceFixture.h"
#include "ui/UITabButton.h"

namespace menu_test {

using platform::Node;
using platform::Vector2;
using platform::Vector3;

using testing_support::TimedAnimation;

class MenuTest : public testing_support::InterfaceTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Two languages, English 0 and Russian 1, with the menu's texts.
    static void RegisterLocalizator();
    // The achievements list (with the novice achievement unless withNovice is false) and the store links.
    static void RegisterRateResources(bool withNovice);
    // A "World" scene of four build steps that counts its builds.
    void RegisterWorld();

    // The whole menu, started: its first frame has run. Heroes as given (previews as many as the characters unless
    // previews is set).
    void BuildMenu(float loadingAppear = 0.0f, int previews = -1);

    screens::MainMenuScreen* menu = nullptr;
    screens::StartScreen* start = nullptr;
    interfaces::LoadingScreen* loading = nullptr;
    interfaces::ConfirmDialog* rate = nullptr;
    std::vector<std::shared_ptr<platform::Texture>> flags;
    std::shared_ptr<gamedata::PlayerHeroesSystem> heroes;
    int worldBuilds = 0;
};

} // namespace menu_test
