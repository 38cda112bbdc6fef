#pragma once

// The menu scene's screens on a fresh engine: an interface root with its states controller, a main menu wired to a
// start screen, a loading screen and a rate dialog, each screen a layer in a state of its own name, built as the
// scene data would be. Clicks are injected in world units (the camera maps the 1136 x 640 screen onto
// x -568..568, y -320..320).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "screens/MainMenuScreen.h"
#include "screens/StartScreen.h"
#include "tests/support/EngineFixture.h"
#include "ui/UIAnimation.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"
#include "ui/UIStatesController.h"
#include "ui/UITabButton.h"
#include "ui/UIText.h"

namespace menu_test {

using platform::Node;
using platform::Vector2;
using platform::Vector3;

// Finishes on the first update at which its unscaled running time reaches duration.
class TimedAnimation : public ui::UIAnimation
{
    PLATFORM_COMPONENT(TimedAnimation)
public:
    float duration = 0.5f;
    float elapsed = 0.0f;

protected:
    void OnStart() override { elapsed = 0.0f; }
    void OnUpdate(float deltaTime) override
    {
        elapsed += deltaTime;
        if (elapsed >= duration)
            Finish();
    }
};

class MenuTest : public testing_support::EngineTest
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

    ui::UIText* Label(Node* parent, const std::string& name = "Label", Vector3 local = Vector3(0.0f));
    ui::UIButton* Button(Node* parent, const std::string& name, Vector2 at, Vector2 size = Vector2(100.0f, 40.0f));
    static std::string CaptionOf(ui::UIButton* button);
    static float Y(const ui::UIElement* element);

    static Vector2 ScreenOf(Vector2 world) { return world + Vector2(568.0f, 320.0f); }
    void Click(Vector2 world);
    void Click(ui::UIElement* control);
    // A finger's touch and, a frame later, its lift: how a phone presses.
    void Tap(ui::UIElement* control);
    // Press on one frame and release on the next, twice, as fast as fingers go.
    void DoubleClick(ui::UIElement* control);
    void Step(int frames = 1);
    // The name of the state the root shows.
    std::string ShownState() const;

    ui::UIManager* root = nullptr;
    Node* rootNode = nullptr;
    ui::UIStatesController* states = nullptr;
    screens::MainMenuScreen* menu = nullptr;
    screens::StartScreen* start = nullptr;
    screens::LoadingScreen* loading = nullptr;
    screens::ConfirmDialog* rate = nullptr;
    std::vector<std::shared_ptr<platform::Texture>> flags;
    std::shared_ptr<gamedata::PlayerHeroesSystem> heroes;
    int worldBuilds = 0;

private:
    Node* ScreenNode(const std::string& name);
    void AddState(const std::string& name, ui::UIController* controller);
};

} // namespace menu_test
