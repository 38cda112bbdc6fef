#pragma once

// What a battle picture must show, read from the scene that drew it: no flat placeholder blocks, every living squad's
// figure on its feet, every squad's number plate in front of whatever would cover it and large enough to read, and
// the hex field filling the view above the command bar. Each check returns what it found wrong, one line per fault,
// so that the tour and the battle scene's own tests report them alike.

#include <string>
#include <vector>

#include "platform/Maths.h"

namespace platform {
class Camera;
class Renderer;
} // namespace platform

namespace interfaces {
class PlayerBattleScreen;
}

namespace battle_pictures {

// A rectangle of window pixels, from the bottom-left.
struct ScreenBox
{
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
    bool Overlaps(const ScreenBox& other) const;
};

// Where the camera draws the renderer's bounds.
ScreenBox OnScreen(platform::Camera& camera, platform::Renderer& renderer);

// Renderers the camera drew in the last frame that paint a block of a single colour: a material without a picture on
// a rectangle whose vertices all carry one colour (or none), which is what a marker or an effect whose art is missing
// looks like.
std::vector<std::string> FlatBlocks(platform::Camera& camera);

// Living squads whose figure is not upright (a figure turns over under its Pose node only when it dies), and dead
// ones whose figure left its death.
std::vector<std::string> FiguresOutOfPose();

// Plates of living squads whose amount is drawn smaller than minTextHeight pixels, or over which the camera drew a
// renderer of the scene nearer to it than the plate.
std::vector<std::string> PlateFaults(platform::Camera& camera, float minTextHeight);

// The hex field's cells on the screen.
ScreenBox FieldOnScreen(platform::Camera& camera);
// The top edge of the command bar's buttons, in window pixels from the bottom.
float CommandBarTop(interfaces::PlayerBattleScreen& command);

// Every check above on what the main camera drew last, as test failures under the picture's name: no flat blocks,
// no living figure fallen and no corpse risen, every plate readable (its amount at least a 36th of the window's height)
// and uncovered, and the field inside the window above the command bar, its hexes taking nine tenths of that height or
// more.
void ExpectReadableBattle(const std::string& picture, interfaces::PlayerBattleScreen& command);

} // namespace battle_pictures
