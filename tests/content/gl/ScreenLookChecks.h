#pragma once

// What the screenshot tour checks of the screens' looks, read from the scenes' own nodes as the interface camera
// draws them: the rectangles of texts, sprites and sparks on the screen, and what the picture shows round the hero.
// Each check returns its problems, one line each; none when the screen looks as it should.

#include <string>
#include <vector>

#include "platform/Image.h"
#include "platform/Maths.h"

namespace platform {
class Camera;
class Node;
class Renderer;
} // namespace platform
namespace ui {
class UIController;
}
namespace interfaces {
class ControlBar;
class FinalScreen;
class HeroScreen;
class HUD;
} // namespace interfaces
namespace screens {
class StartScreen;
}

namespace tour_checks {

// A box of window pixels, from the bottom-left.
struct Area
{
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    bool Overlaps(const Area& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool Contains(platform::Vector2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// The problems, one per line, for a failure's message.
std::string Lines(const std::vector<std::string>& problems);

// Where the renderer draws through the camera; empty when it draws nothing there (off, inactive, hidden, or on a
// layer the camera does not see).
Area Drawn(platform::Renderer& renderer, platform::Camera& camera);

// The bar's decoration (rivets, the brass edge) drawn over one of its texts.
std::vector<std::string> DecorationOverText(interfaces::ControlBar& bar, platform::Camera& ui);

// The HUD's message pop-up drawn over what the open screen draws.
std::vector<std::string> HintOverScreen(interfaces::HUD& hud, ui::UIController& open, platform::Camera& ui);

// Pixels round the hero's picture on the start screen that show the backdrop as something other than open sea.
int NotSeaRoundTheHero(const platform::Image& frame, screens::StartScreen& start, platform::Camera& ui);

// Sparks of the fireworks drawn in front of the final screen's panel, inside it.
std::vector<std::string> SparksOverPanel(interfaces::FinalScreen& final, platform::Camera& ui);

// The kind of victory the final screen shows: its state's picture and line drawn, the other kind's not.
std::vector<std::string> VictoryKindShown(interfaces::FinalScreen& final, int kind, platform::Camera& ui);

// Captions of the equipment slots that sit on their frames' rims: each must stand clear beside its frame or well
// inside it.
std::vector<std::string> CaptionsOnFrames(interfaces::HeroScreen& hero, platform::Camera& ui);

// The details bubble as drawn: a unit slot covering another of its pieces (the title, the rule, the pointer, the text,
// another slot) or standing out of its frame, a title or text out of the frame, and the frame or its pointer out of
// the map's view (the main camera's part of the window, left of the bar).
std::vector<std::string> DetailsBubbleLayout(interfaces::HUD& hud, platform::Camera& ui, platform::Camera& map);

} // namespace tour_checks
