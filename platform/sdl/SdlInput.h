#pragma once

// Mouse, touch and key input from SDL events, turned into one snapshot per frame. Positions are pixels from the
// bottom-left with y up. Fingers get the lowest free small id from 0, given back once their Ended or Canceled record
// was reported. Button presses and releases are shown one change per button per frame, in the order they came: a
// click between two frames shows as two frames (down, then up), a double click as four, so no press is lost however
// many arrive in one frame (beyond kMaxWaitingChanges waiting changes, further presses are dropped with their
// releases). The wheel's turns between two frames add up into the next. Events that SDL makes up (a mouse from a
// finger, a finger from the mouse) are dropped.
//
// Touch mode: on when SDL reports a touch device as the window opens. On a machine with both a touch screen and a
// mouse, the one used last leads: a finger going down turns touch mode on, a mouse button going down turns it off,
// each only while nothing of the other is held, so a touch or a click under way is never cut off.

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
    static constexpr size_t kMaxWaitingChanges = 16;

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
    // Presses and releases of a few buttons waiting to be shown.
    class Buttons
    {
    public:
        void Change(int button, bool press, Vector2 position);
        // This frame's records (arrays of kCount): at most one change per button, taken in arrival order until a
        // button would change twice. The position of the last change taken when more changes wait behind it.
        std::optional<Vector2> Take(bool* down, bool* held, bool* up);
        bool anyHeld() const;

        static constexpr int kCount = 3;

    private:
        struct Pending
        {
            int button;
            bool press;
            Vector2 position;
        };
        bool latest[kCount] = {};   // after every change received
        bool reported[kCount] = {}; // as the last frame showed it
        std::deque<Pending> waiting;
    };

    Vector2 Pixels(float x, float y) const;
    Vector2 Scale() const;
    Vector2Int PixelSize() const;
    Finger* Find(int64_t touch, int64_t finger);

    bool anyFinger() const;

    SDL_Window* window;
    std::vector<Finger> fingers; // in the order they touched down
    std::vector<bool> usedIds;
    Buttons mouse;
    Buttons escape; // button 0 only
    bool touchInUse = false;
    Vector2 mousePosition{0.0f};
    Vector2 mouseMotion{0.0f};
    float mouseWheel = 0.0f;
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
// notches positive away from the user; a fraction as a touchpad gives it.
void MouseWheel(float notches, bool fromTouch = false);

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
    Close,
    Exposed // the system wants the window's picture again
};
void Window(WindowChange change);
} // namespace SdlEvents

} // namespace platform
