#pragma once

// The Battle scene: the camera, the battle map with its generator and the six battlefield settings (their tiles,
// scenery, props and constructions: the castle with its walls and towers and the catapult, the crypt fence, the
// ship's decks), the clock and the battle scenario. Started without an initiated scenario it runs the debug
// battle; "Battle.<Setting>" (Battle.Forest ... Battle.Ship) starts the debug battle in that setting.
//
// The game's own scene shows the first battle's dialog until it has been closed once, a debug battle included. The
// setting variants are there to look at a setting and its squads, so they have no such dialog: they fight at once,
// and starting one leaves the dialog unseen for the game.

#include <string>

#include "gamedata/BattleData.h"
#include "platform/Maths.h"

namespace platform {
class Scene;
}

namespace content {

void BuildBattleScene(platform::Scene& scene);
// The same, with the debug battle's setting and without the first battle's dialog.
void BuildDebugBattleScene(platform::Scene& scene, gamedata::BattleData::Setting debugSetting);
// The six debug variants "Battle.Forest" ... "Battle.Ship", listed after the game's own scenes.
void RegisterBattleDebugScenes();

struct BattleSceneLayout
{
    // The field fills the view's height above the command bar (a fifth of the window's height along the bottom
    // edge): its top row's figures just below the top edge, its bottom row's hexes just above the bar. The
    // commander sizes the camera from the field's world points at the battle's start (the depth below the origin of
    // the row under the field, plus half a hex radius; on a window of 4:3 or narrower the field's right edge over the
    // aspect), so the map's height here sets the view's height: 4.32 with the camera 0.93 below the origin.
    static constexpr platform::Vector3 kMapPosition{-3.85f, 2.14f, 0.0f};
    static constexpr float kCameraHeight = -0.93f;
    static constexpr float kCameraSize = 4.32f;
    // The squads' plates, in world units: their height, their centre below the figure's feet, and how far in front
    // of the figure they are drawn; the amount's character size is in the plate's hundredths.
    static constexpr float kPlateHeight = 0.5f;
    static constexpr float kPlateDrop = 0.1f;
    static constexpr float kPlateLift = 1.5f;
    static constexpr float kAmountSize = 11.5f;
    // Landscape tiles, more than the generator's own 17 x 11: they reach the edges of a 21:9 view.
    static constexpr int kLandscapeWidth = 23;
    static constexpr int kLandscapeHeight = 13;
    static constexpr platform::Color kBackground{0.1f, 0.12f, 0.16f, 1.0f};
    static const char* SettingName(gamedata::BattleData::Setting setting);
};

} // namespace content
