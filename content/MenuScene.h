#pragma once

// The "Menu" scene: the backdrop with its hills, fitted to the screen, and in the interface skin the main menu, the
// start screen, the rate prompt and the loading screen, each a state of the interface root named like its screen and
// read from its layout (assets/layouts: MainMenuScreen, StartScreen, RateDialog, MenuLoadingScreen) in the menu's own
// pieces. The layouts are for 1136 x 640 interface units and pin the corner controls to the screen's edges, so they
// hold from 4:3 to 21:9.

namespace platform {
class Scene;
}

namespace content {

void BuildMenuScene(platform::Scene& scene);

} // namespace content
