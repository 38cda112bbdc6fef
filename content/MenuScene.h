#pragma once

// The "Menu" scene: the backdrop with its hills, fitted to the screen, and in the interface skin the main menu, the
// start screen, the rate prompt and the loading screen, each a state of the interface root named like its screen.
// The layout is for 1136 x 640 interface units and pins the corner controls to the screen's edges, so it holds
// from 4:3 to 21:9.

#include "platform/Maths.h"

namespace platform {
class Scene;
}

namespace content {

void BuildMenuScene(platform::Scene& scene);

// Where the menu puts what, in interface units from the screen's centre (one unit is one pixel at 640 high).
struct MenuLayout
{
    static constexpr platform::Vector2 kGameButtonSize{260.0f, 64.0f};
    static constexpr float kTitleY = 190.0f;
    static constexpr float kGameButtonsY = -100.0f;
    // Corner controls, this far inside the screen's edges.
    static constexpr float kCornerInset = 56.0f;
    static constexpr platform::Vector2 kRoundButtonSize{72.0f, 72.0f};
    static constexpr platform::Vector2 kFlagSize{64.0f, 44.0f};
    // Folded, the language flags wait this far above the flag in use, past the screen's top edge; unfolded they
    // stand below it, a step apart.
    static constexpr float kLanguageDrop = 230.0f;
    static constexpr float kLanguageStep = 64.0f;
    // The start screen.
    static constexpr float kHeroNameY = 190.0f;
    static constexpr float kHeroPictureY = 25.0f;
    static constexpr platform::Vector2 kHeroPictureSize{260.0f, 260.0f};
    static constexpr float kArrowX = 230.0f;
    static constexpr float kSkillsY = -170.0f;
    static constexpr float kStartY = -262.0f;
    static constexpr platform::Vector2 kTabSize{170.0f, 56.0f};
    static constexpr float kDifficultyLayerHeight = 80.0f;
    static constexpr platform::Vector2 kDialogSize{620.0f, 300.0f};
    static constexpr float kDialogMaxWidth = 820.0f;
    static constexpr platform::Color kInk{0.96f, 0.92f, 0.80f, 1.0f};
    // The loading screen lays the dialog's face, darkened by this, behind its bar.
    static constexpr platform::Color kLoadingShade{0.35f, 0.35f, 0.40f, 1.0f};
    // Its bar, frame and fill the same size, as the skin draws them to lie on each other, and the fill's tint.
    static constexpr platform::Vector2 kLoadingBar{0.0f, -20.0f};
    static constexpr platform::Vector2 kLoadingBarSize{420.0f, 30.0f};
    static constexpr platform::Color kLoadingFill{1.0f, 0.84f, 0.35f, 1.0f};
};

} // namespace content
