#pragma once

// The scripted player's eyes and hands, shared by its policies. The eyes read what a person sees: the shown and
// enabled buttons by node name with the screen they belong to, the texts of the screens' own text nodes, the squads
// a slot shows (the creature's picture and the number or amount word under it), and map elements projected to the
// screen. The hands answer with presses, holds and drags queued on the engine's input device, as a finger or the
// mouse would give them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Maths.h"
#include "platform/Node.h"

namespace platform {
class Camera;
}

namespace ui {
class UIElement;
class UIText;
class UIDraggablePanel;
class UIDetailsDialog;
} // namespace ui

namespace testing_support {

// A button as the player sees it: where to press, in pixels from the bottom-left of the screen.
struct ShownButton
{
    std::string name;   // the node's name, as the screens are built ("NewGame", "Start", "Defence", ...)
    std::string parent; // the name of the node above it, which tells dialogs apart ("RateDialog")
    platform::Vector2 screen{0.0f};
    platform::Vector2 size{0.0f}; // in interface units
    // The node name of the screen it belongs to ("TownScreen", "HUD", ...); empty when none holds it.
    std::string owner;
    // The control itself, for reading the texts on it during this look only.
    ui::UIElement* control = nullptr;
};

// The buttons and tabs a press can reach now: shown, enabled, on an active node, with their centres on the screen.
std::vector<ShownButton> ShownButtons();
// The first shown button of that name, on the named screen when one is given.
const ShownButton* FindButton(const std::vector<ShownButton>& shown, std::string_view name,
                              std::string_view owner = {});
// Whether any shown button belongs to the named screen: the screen is up and takes presses.
bool ScreenUp(const std::vector<ShownButton>& shown, std::string_view owner);

bool OnScreen(platform::Vector2 p);
// The left edge of the control bar down the right of the world map, its frame included, from the bar's shown
// buttons; the screen's width when none shows.
float MapRight(const std::vector<ShownButton>& shown);
// On the world map and free to tap: left of the bar, and off the mini map in the top-left corner, which take a tap
// for themselves.
bool OnOpenMap(platform::Vector2 p, float mapRight);
platform::Vector2 Project(platform::Camera* camera, platform::Vector3 world);
// An interface point in pixels, through the interface camera.
std::optional<platform::Vector2> ProjectInterface(platform::Vector3 world);
std::string Pixel(platform::Vector2 p);

// The text a label shows; empty when it is missing or hidden.
std::string Shown(const ui::UIText* text);
// The texts of the shown labels under a node, in tree order.
std::vector<std::string> ShownTexts(platform::Node* node);
// The first whole number written in a text ("+150", "Days left: 12", "-40" read as 150, 12, -40); nullopt when none.
std::optional<int32_t> NumberIn(std::string_view text);

// A squad as a slot shows it: the creature's picture (its kind) and the count or amount word under it.
struct SeenSquad
{
    int32_t kind = -1;
    std::string text;
};

// The creatures a slot's text stands for: its number on the hero sheet, or for an amount word of the details (Few
// is 1 to 5, Pack 6 to 10, ..., in the words of the language shown) the middle of its band, or its top with
// upperBound; 0 when it reads as neither.
int32_t Creatures(const std::string& text, bool upperBound = false);
// The squads a panel of unit slots shows (the hero sheet's army, a castle's garrison), one per enabled slot in order.
std::vector<SeenSquad> SlotsOf(const ui::UIDraggablePanel* panel);
// The squads a long tap's details show; empty when the details show no squads.
std::vector<SeenSquad> DetailsSquads(const ui::UIDetailsDialog* details);

// How strong squads look to someone who knows the creatures (the recruit screens show their hit points and damage):
// a side lasts as long as its hit points and wins as fast as its damage, so the product of the two sums. The
// factors scale the two sums (a commander's attack raises the damage, its defence the hit points it can lose).
double Strength(const std::vector<SeenSquad>& squads, bool upperBound = false, double damageFactor = 1.0,
                double hitPointsFactor = 1.0);
// "kind x text" per squad, for the log.
std::string Describe(const std::vector<SeenSquad>& squads);
std::string Figure(double value);

// Presses queued on the input device: each call queues the frames of its gesture at once and sets the frames to
// wait before the next look (the screens finish their animations in that time).
class PlayerHands
{
public:
    // Frames a person would leave between two presses.
    static constexpr int kLookFrames = 20;

    // A press on one frame and its release on the next.
    void Tap(platform::Vector2 screen, const std::string& what);
    // Pressed and held still for the frames given; Release ends it.
    void Hold(platform::Vector2 screen, int frames, const std::string& what);
    void Release(platform::Vector2 screen);
    // Pressed at from, moved to to over the frames given, released there.
    void Drag(platform::Vector2 from, platform::Vector2 to, int frames, const std::string& what);

    int taps = 0;
    // Frames to let pass before the next look.
    int wait = 0;
};

} // namespace testing_support
