/*
 * Turns what the input device delivers into one snapshot per frame, which the static queries then
 * read, so their answers agree until the next BeginFrame. The last usable screen size is kept
 * beside the snapshot and outlives it. The headless device plays back a queue of frames, and the
 * injection helpers each build a frame and put it on the queue of the current device, to be seen
 * at a later BeginFrame.
 */
#include "platform/Input.h"

#include "platform/Application.h"
#include "platform/EngineContext.h"

namespace platform {

namespace {
struct InputState
{
    InputFrame frame;
    // The last size with both sides above zero; Screen answers from these two, not from the frame.
    int lastWidth = 1136;
    int lastHeight = 640;
};

InputState& I()
{
    static ContextSlot<InputState> state;
    return *state;
}
InputFrame& Current() { return I().frame; }
bool Valid(int button) { return button >= 0 && button < 3; }
} // namespace

void Input::BeginFrame()
{
    InputState& in = I();
    // A fresh frame, so presses, touches and deltas do not carry over. Size and pointer are seeded
    // from the last frame for a device that leaves them alone.
    InputFrame next;
    next.screenWidth = in.lastWidth;
    next.screenHeight = in.lastHeight;
    next.mousePosition = in.frame.mousePosition;
    Devices::input().BeginFrame(next);
    // A report of 0 x 0 is no resize: after 1136 x 640, the old size stays and no event is raised,
    // nor when 1136 x 640 comes back.
    const bool resized = next.screenWidth > 0 && next.screenHeight > 0 &&
                         (next.screenWidth != in.lastWidth || next.screenHeight != in.lastHeight);
    if (resized) {
        in.lastWidth = next.screenWidth;
        in.lastHeight = next.screenHeight;
    }
    // Replaces a rejected size, so the snapshot agrees with Screen.
    next.screenWidth = in.lastWidth;
    next.screenHeight = in.lastHeight;
    in.frame = std::move(next);
    // After the snapshot is in place: handlers read the new size from Screen and the new frame from Input.
    if (resized)
        Screen::onSizeChanged().Raise(in.lastWidth, in.lastHeight);
}

const InputFrame& Input::current() { return Current(); }
int Input::touchCount() { return static_cast<int>(Current().touches.size()); }
// An index outside the list throws std::out_of_range; a negative one becomes a huge size_t and
// throws too.
const Touch& Input::GetTouch(int index) { return Current().touches.at(static_cast<size_t>(index)); }
const std::vector<Touch>& Input::touches() { return Current().touches; }
bool Input::GetMouseButtonDown(int b) { return Valid(b) && Current().mouseDown[b]; }
bool Input::GetMouseButton(int b) { return Valid(b) && (Current().mouseHeld[b] || Current().mouseDown[b]); }
bool Input::GetMouseButtonUp(int b) { return Valid(b) && Current().mouseUp[b]; }
Vector3 Input::mousePosition() { return Vector3(Current().mousePosition, 0.0f); }
float Input::mouseWheel() { return Current().mouseWheel; }

float Input::GetAxis(std::string_view axis)
{
    if (axis == "Mouse X")
        return Current().mouseDelta.x;
    if (axis == "Mouse Y")
        return Current().mouseDelta.y;
    return 0.0f;
}

bool Input::GetKeyDown(KeyCode key) { return key == KeyCode::Escape && Current().escapeDown; }
bool Input::GetKeyUp(KeyCode key) { return key == KeyCode::Escape && Current().escapeUp; }

int Screen::width() { return I().lastWidth; }
int Screen::height() { return I().lastHeight; }

void HeadlessInput::BeginFrame(InputFrame& frame)
{
    // One queued frame is used up per call, and it replaces the seeded frame whole.
    if (!queued.empty()) {
        frame = std::move(queued.front());
        queued.pop_front();
        // A queued frame at (0, 0) without touches or button 0 counts as having no position, so an
        // injected Escape does not throw the pointer into the corner.
        if (frame.mousePosition == Vector2(0.0f) && frame.touches.empty() && !frame.mouseDown[0] &&
            !frame.mouseHeld[0] && !frame.mouseUp[0])
            frame.mousePosition = lastMouse;
    } else {
        frame.mousePosition = lastMouse;
    }
    lastMouse = frame.mousePosition;
    // The size comes from SetScreenSize, so the default size inside a queued frame cannot cause a
    // resize.
    frame.screenWidth = screenWidth;
    frame.screenHeight = screenHeight;
}

void HeadlessInput::SetScreenSize(int width, int height)
{
    if (width > 0 && height > 0) {
        screenWidth = width;
        screenHeight = height;
    }
}
Event<int, int>& Screen::onSizeChanged()
{
    // Handlers may still leave while other statics go at exit. A reset drops the handlers but keeps counting
    // tokens, so that an old token cannot remove a new handler.
    static auto* event = new ContextSlot<Event<int, int>>([](Event<int, int>& e) { e.Clear(); });
    return **event;
}

namespace InputInjection {
HeadlessInput* device() { return dynamic_cast<HeadlessInput*>(&Devices::input()); }
InjectableInput* target()
{
    return dynamic_cast<InjectableInput*>(&Devices::input());
}
void Frame(InputFrame frame)
{
    // With a device that cannot be injected into, the frame is dropped.
    if (InjectableInput* d = target())
        d->Queue(std::move(frame));
}
void Touches(std::vector<Touch> touches)
{
    InputFrame f;
    f.touches = std::move(touches);
    Frame(std::move(f));
}
void MouseDown(int button, Vector2 position)
{
    InputFrame f;
    f.mouseDown[button] = true;
    f.mouseHeld[button] = true;
    f.mousePosition = position;
    Frame(std::move(f));
}
void MouseHeld(int button, Vector2 position, Vector2 delta)
{
    InputFrame f;
    f.mouseHeld[button] = true;
    f.mousePosition = position;
    f.mouseDelta = delta;
    Frame(std::move(f));
}
void MouseUp(int button, Vector2 position)
{
    InputFrame f;
    f.mouseUp[button] = true;
    f.mousePosition = position;
    Frame(std::move(f));
}
void MouseWheel(float notches, Vector2 position)
{
    InputFrame f;
    f.mouseWheel = notches;
    f.mousePosition = position;
    Frame(std::move(f));
}
void EscapeDown()
{
    InputFrame f;
    f.escapeDown = true;
    Frame(std::move(f));
}
void ScreenSize(int width, int height)
{
    if (InjectableInput* d = target())
        d->SetScreenSize(width, height);
}
} // namespace InputInjection

} // namespace platform
