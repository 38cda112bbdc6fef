#pragma once

// Input, taken once at the start of each frame and stable during it.

#include <deque>
#include <string_view>
#include <vector>

#include "platform/Devices.h"
#include "platform/Event.h"
#include "platform/Maths.h"

namespace platform {

enum class TouchPhase
{
    Began = 0,
    Moved = 1,
    Stationary = 2,
    Ended = 3,
    Canceled = 4
};

struct Touch
{
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position{0.0f};      // pixels from the bottom-left, y up
    Vector2 deltaPosition{0.0f}; // since the last frame
    float deltaTime = 0.0f;      // since the last change
    float pressure = 1.0f;
};

struct InputFrame
{
    std::vector<Touch> touches;
    bool mouseDown[3] = {false, false, false};
    bool mouseHeld[3] = {false, false, false};
    bool mouseUp[3] = {false, false, false};
    Vector2 mousePosition{0.0f};
    Vector2 mouseDelta{0.0f};
    // The wheel's turn this frame in notches (fractions from a touchpad), positive away from the user.
    float mouseWheel = 0.0f;
    bool escapeDown = false;
    bool escapeUp = false;
    int screenWidth = 1136;
    int screenHeight = 640;
    // Touches are read as on a phone: a touch screen is in use on this machine.
    bool touchMode = false;
};

enum class KeyCode
{
    Escape
};

class Input
{
public:
    static int touchCount();
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& touches();
    // Buttons 0 (left) and 1 (right): down and up this frame; held is true on the down frame too.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    // This frame's turn of the mouse wheel in notches, positive away from the user; 0 on a frame without one.
    static float mouseWheel();
    // "Mouse X" and "Mouse Y": this frame's motion.
    static float GetAxis(std::string_view axis);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // The device calls this at frame start (engine step 1).
    static void BeginFrame();
    static const InputFrame& current();
};

class Screen
{
public:
    // Never 0: the last non-zero size is kept while a window is minimised.
    static int width();
    static int height();
    // Raised with the new width and height in the input step of the first frame that reports a new size, before
    // any Start or Update of that frame, so cameras and layouts reflow before anything draws. The window reports
    // its size each frame; headless, InputInjection::ScreenSize stands in for a resize.
    static Event<int, int>& onSizeChanged();
};

// A device that tests can feed: a queued frame stands in for what the platform would have delivered.
class InjectableInput : public InputDevice
{
public:
    virtual void Queue(InputFrame frame) = 0;
    virtual void SetScreenSize(int width, int height) = 0;
};

// The headless device: plays back injected frames; with none queued, nothing is touched or pressed.
class HeadlessInput final : public InjectableInput
{
public:
    void BeginFrame(InputFrame& frame) override;
    void Queue(InputFrame frame) override { queued.push_back(std::move(frame)); }
    void SetScreenSize(int width, int height) override;

private:
    std::deque<InputFrame> queued;
    int screenWidth = 1136;
    int screenHeight = 640;
    Vector2 lastMouse{0.0f};
};

// Test helpers: they queue frames on the current input device, headless or not.
namespace InputInjection {
HeadlessInput* device();
InjectableInput* target();
void Frame(InputFrame frame);
void Touches(std::vector<Touch> touches);
void MouseDown(int button, Vector2 position);
void MouseHeld(int button, Vector2 position, Vector2 delta = Vector2(0.0f));
void MouseUp(int button, Vector2 position);
// The wheel turned by that many notches (positive away from the user) with the pointer at position.
void MouseWheel(float notches, Vector2 position);
void EscapeDown();
void ScreenSize(int width, int height);
} // namespace InputInjection

} // namespace platform
