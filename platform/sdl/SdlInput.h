#pragma once

// Mouse, touch and key input from SDL events, turned into one snapshot per frame. Positions are pixels from the
// bottom-left with y up. Fingers get the lowest free small id from 0, given back once their Ended or Canceled record
// was reported. A press and release between two frames show as two frames (down, then up), so no tap is lost.
// Events that SDL makes up (a mouse from a finger, a finger from the mouse) are dropped.

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/Input.h"

union SDL_Event;
struct SDL_Window;

namespace platform {

class SdlInput final : public InjectableInput
{
public:
    explicit SdlInput(SDL_Window* window);

    // One event that the window did not take itself.
    void Handle(const SDL_Event& event);
    // Every held finger ends as Canceled (the window lost focus).
    void CancelTouches();

    void BeginFrame(InputFrame& frame) override;
    // An injected frame replaces what the events would have given for that frame.
    void Queue(InputFrame frame) override;
    // Reports this size instead of the window's (0 x 0 goes back to the window's).
    void SetScreenSize(int width, int height) override;

private:
    struct Finger
    {
        int64_t touch = 0;
        int64_t finger = 0;
        int id = 0;
        Vector2 position{0.0f};
        Vector2 reported{0.0f};
        float pressure = 1.0f;
        float lastChange = 0.0f;
        bool began = true;
        bool ended = false;
        bool canceled = false;
        bool gone = false; // its last record was reported
    };
    struct Button
    {
        bool held = false;
        bool down = false;
        bool up = false;
        bool upNextFrame = false;
        void Press();
        void Release();
        // This frame's record, then on to the next frame.
        void Take(bool& isDown, bool& isHeld, bool& isUp);
    };

    Vector2 Pixels(float x, float y) const;
    Vector2 Scale() const;
    Vector2Int PixelSize() const;
    Finger* Find(int64_t touch, int64_t finger);

    SDL_Window* window;
    std::vector<Finger> fingers; // in the order they touched down
    std::vector<bool> usedIds;
    Button mouse[3];
    Button escape;
    Vector2 mousePosition{0.0f};
    Vector2 mouseMotion{0.0f};
    std::deque<InputFrame> queued;
    std::optional<Vector2Int> sizeOverride;
};

// Test hooks: events pushed into SDL's queue as the platform would deliver them. The window takes them at its next
// PumpEvents. Mouse positions are window coordinates from the top-left; finger positions are normalised, also from
// the top-left, as SDL gives them.
namespace SdlEvents {
enum class MouseButton
{
    Left,
    Middle,
    Right
};
void Mouse(MouseButton button, bool down, int x, int y, bool fromTouch = false);
void MouseMotion(int x, int y, int dx, int dy, bool fromTouch = false);

enum class FingerAction
{
    Down,
    Motion,
    Up
};
void Finger(FingerAction action, int64_t finger, float x, float y, float pressure = 1.0f, bool fromMouse = false);

enum class Key
{
    Escape,
    Back // the Android back key
};
void KeyPress(Key key, bool down, bool repeat = false);

enum class WindowChange
{
    FocusLost,
    FocusGained,
    Minimized,
    Restored,
    Close
};
void Window(WindowChange change);
} // namespace SdlEvents

} // namespace platform
