/*
 * Collects SDL events between frames and hands them to the game as one InputFrame. Handle sorts
 * each event into button queues, finger records or running sums for motion and wheel, converting
 * positions to bottom-left pixels on the way. BeginFrame then drains that state: it takes button
 * changes from the queues, gives each finger one touch record, resets the sums and forgets fingers
 * whose last record went out. An injected frame, if one is queued, overrides the result. The
 * SdlEvents functions at the end feed the same path by pushing made-up events into SDL's queue.
 */
#include "platform/sdl/SdlInput.h"

#include <algorithm>

#include <SDL.h>

#include "platform/Time.h"

namespace platform {

// A change to the state the button already has is ignored, so presses and releases of one button
// alternate in the queue. The limit applies to presses only: a release whose press was taken still
// gets in when the queue is full, otherwise the button would stay held.
void SdlInput::Buttons::Change(int button, bool press, Vector2 position)
{
    if (latest[button] == press)
        return;
    // A press beyond the limit is dropped; its release then finds the button up and goes too.
    if (press && waiting.size() >= kMaxWaitingChanges)
        return;
    latest[button] = press;
    waiting.push_back(Pending{button, press, position});
}

// Stops at the first change of a button that already changed, rather than skipping it, to keep the
// order across buttons. With left down, left up, right down waiting, the first call reports left
// down and returns its position; the second reports left up and right down together and returns
// nullopt, as nothing waits any more.
std::optional<Vector2> SdlInput::Buttons::Take(bool* down, bool* held, bool* up)
{
    bool changed[kCount] = {};
    std::optional<Vector2> at;
    for (int b = 0; b < kCount; ++b)
        down[b] = up[b] = false;
    while (!waiting.empty() && !changed[waiting.front().button]) {
        const Pending p = waiting.front();
        waiting.pop_front();
        changed[p.button] = true;
        (p.press ? down : up)[p.button] = true;
        reported[p.button] = p.press;
        at = p.position;
    }
    for (int b = 0; b < kCount; ++b)
        held[b] = reported[b];
    return waiting.empty() ? std::nullopt : at;
}

// Looks at the state after all received changes, not at what frames have shown so far, so a press
// still waiting in the queue counts as held.
bool SdlInput::Buttons::anyHeld() const
{
    for (bool b : latest)
        if (b)
            return true;
    return false;
}

// Lifted or canceled fingers stay in the list until their last record is reported, but no longer
// count as touching.
bool SdlInput::anyFinger() const
{
    for (const Finger& f : fingers)
        if (!f.ended)
            return true;
    return false;
}

SdlInput::SdlInput(SDL_Window* w) : window(w), touchInUse(SDL_GetNumTouchDevices() > 0) {}

Vector2Int SdlInput::PixelSize() const
{
    int w = 0;
    int h = 0;
    if (window)
        SDL_GL_GetDrawableSize(window, &w, &h);
    return Vector2Int{w, h};
}

// Pixels per window unit, which differ on high-density displays: a window 1136 wide with a
// drawable 2272 wide gives 2. Falls back to 1 when either size is unknown or zero, which also
// avoids dividing by zero.
Vector2 SdlInput::Scale() const
{
    int ww = 0;
    int wh = 0;
    if (window)
        SDL_GetWindowSize(window, &ww, &wh);
    const Vector2Int px = PixelSize();
    if (ww <= 0 || wh <= 0 || px.x <= 0 || px.y <= 0)
        return Vector2(1.0f);
    return Vector2(static_cast<float>(px.x) / static_cast<float>(ww),
                   static_cast<float>(px.y) / static_cast<float>(wh));
}

// Window coordinates from the top-left to pixels from the bottom-left.
Vector2 SdlInput::Pixels(float x, float y) const
{
    int ww = 0;
    int wh = 0;
    if (window)
        SDL_GetWindowSize(window, &ww, &wh);
    const Vector2 s = Scale();
    // The bottom row maps to 0: in a window 640 high, y = 639 gives 0 and y = 0 gives 639, before
    // scaling.
    return Vector2(x * s.x, (static_cast<float>(wh) - 1.0f - y) * s.y);
}

// Skips ended fingers, so a finger that touches down again under the same SDL id before its end
// was reported gets a new record instead of reviving the old one.
SdlInput::Finger* SdlInput::Find(int64_t touch, int64_t finger)
{
    for (Finger& f : fingers)
        if (f.touch == touch && f.finger == finger && !f.ended)
            return &f;
    return nullptr;
}

void SdlInput::Handle(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID)
            return;
        const int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                      : e.button.button == SDL_BUTTON_RIGHT  ? 1
                      : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                             : -1;
        // Set before the button check, so even a button that is not tracked moves the pointer.
        mousePosition = Pixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        if (b < 0)
            return;
        const bool press = e.type == SDL_MOUSEBUTTONDOWN;
        if (press && !anyFinger())
            touchInUse = false;
        mouse.Change(b, press, mousePosition);
        return;
    }
    case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID)
            return;
        mousePosition = Pixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        const Vector2 s = Scale();
        // SDL's y grows downwards, so the vertical motion changes sign to match positions with y
        // up.
        mouseMotion += Vector2(static_cast<float>(e.motion.xrel) * s.x, -static_cast<float>(e.motion.yrel) * s.y);
        return;
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID)
            return;
        // A touchpad turns it by fractions; the whole notches are there for a source that leaves those out.
        mouseWheel += e.wheel.preciseY != 0.0f ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
        return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const SDL_TouchFingerEvent& t = e.tfinger;
        if (t.touchId == SDL_MOUSE_TOUCHID)
            return;
        const Vector2Int px = PixelSize();
        // Normalised 0 to 1 is spread over the first to the last pixel: across 1136 pixels, 0
        // gives 0 and 1 gives 1135. The max keeps a zero-sized drawable from giving negative
        // factors.
        const Vector2 pos(t.x * static_cast<float>(std::max(0, px.x - 1)),
                          (1.0f - t.y) * static_cast<float>(std::max(0, px.y - 1)));
        Finger* f = Find(t.touchId, t.fingerId);
        if (e.type == SDL_FINGERDOWN) {
            if (f)
                return;
            if (!mouse.anyHeld())
                touchInUse = true;
            Finger n;
            n.touch = t.touchId;
            n.finger = t.fingerId;
            // Takes the lowest free id: with 0 and 2 in use, the new finger gets 1. If none is
            // free, the index found equals the list's size, which is where push_back then puts the
            // new entry. The id is computed first because push_back can invalidate the iterator.
            auto free = std::find(usedIds.begin(), usedIds.end(), false);
            n.id = static_cast<int>(free - usedIds.begin());
            if (free == usedIds.end())
                usedIds.push_back(true);
            else
                *free = true;
            n.position = n.reported = pos;
            n.pressure = t.pressure;
            fingers.push_back(n);
            return;
        }
        if (!f)
            return;
        // Several motions between two frames overwrite each other, so the frame sees the latest
        // position. A lift also updates it before the finger is marked as ended.
        f->position = pos;
        f->pressure = t.pressure;
        if (e.type == SDL_FINGERUP)
            f->ended = true;
        return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const SDL_Keycode k = e.key.keysym.sym;
        // Escape and the back key share one button. Auto-repeat is dropped; if both keys are held,
        // the second press changes nothing and the first release counts as the release.
        if ((k != SDLK_ESCAPE && k != SDLK_AC_BACK) || e.key.repeat)
            return;
        escape.Change(0, e.type == SDL_KEYDOWN, Vector2(0.0f));
        return;
    }
    default:
        return;
    }
}

// Only marks the fingers; BeginFrame reports them as Canceled and removes them. Later motion or
// lift events for them find no live finger and are ignored.
void SdlInput::CancelTouches()
{
    for (Finger& f : fingers) {
        if (!f.ended) {
            f.ended = true;
            f.canceled = true;
        }
    }
}

// Call once per frame, since it uses up what it reports: button changes leave their queues, motion
// and wheel go back to zero, and touch phases advance.
void SdlInput::BeginFrame(InputFrame& frame)
{
    const float now = Time::realtimeSinceStartup();
    // The override changes only the reported size; event positions are still scaled with the
    // window's own drawable size.
    const Vector2Int size = sizeOverride ? *sizeOverride : PixelSize();

    static_assert(Buttons::kCount == 3, "the snapshot has three mouse buttons");
    const std::optional<Vector2> pressedAt = mouse.Take(frame.mouseDown, frame.mouseHeld, frame.mouseUp);
    // Take writes kCount entries to each array, so they need full length although only entry 0
    // matters here.
    bool escapeDown[Buttons::kCount];
    bool escapeHeld[Buttons::kCount];
    bool escapeUp[Buttons::kCount];
    escape.Take(escapeDown, escapeHeld, escapeUp);
    frame.escapeDown = escapeDown[0];
    frame.escapeUp = escapeUp[0];
    // A change that others wait behind shows where it happened; the pointer's own position comes with the last.
    frame.mousePosition = pressedAt ? *pressedAt : mousePosition;
    frame.mouseDelta = mouseMotion;
    mouseMotion = Vector2(0.0f);
    frame.mouseWheel = mouseWheel;
    mouseWheel = 0.0f;
    frame.touchMode = touchInUse;

    frame.touches.clear();
    for (Finger& f : fingers) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        t.pressure = f.pressure;
        if (f.began) {
            // Began comes first even when the finger already lifted; Ended follows next frame.
            t.phase = TouchPhase::Began;
            f.began = false;
            f.reported = f.position;
            f.lastChange = now;
        } else {
            // Measured from the last reported change, not the last frame. A finger that rests for
            // 0.2 s and then moves from x = 100 to 130 gives a delta of 30 and a time that
            // includes the rest.
            t.deltaPosition = f.position - f.reported;
            t.deltaTime = now - f.lastChange;
            if (f.ended) {
                t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
                f.gone = true;
            } else if (t.deltaPosition != Vector2(0.0f))
                t.phase = TouchPhase::Moved;
            else
                t.phase = TouchPhase::Stationary;
            if (t.phase != TouchPhase::Stationary) {
                f.reported = f.position;
                f.lastChange = now;
            }
        }
        frame.touches.push_back(t);
    }
    // Ids are freed only after the final record is in the frame, so a new finger cannot share an
    // id with one that is still being reported.
    std::erase_if(fingers, [&](const Finger& f) {
        if (f.gone)
            usedIds[static_cast<size_t>(f.id)] = false;
        return f.gone;
    });

    // Comes after the events were drained, so real input from this frame is dropped rather than
    // delayed to the next. The screen size is written afterwards and therefore replaces the one in
    // the injected frame.
    if (!queued.empty()) {
        frame = std::move(queued.front());
        queued.pop_front();
    }
    frame.screenWidth = size.x;
    frame.screenHeight = size.y;
}

// Injected frames are used in the order queued, one per BeginFrame.
void SdlInput::Queue(InputFrame frame)
{
    queued.push_back(std::move(frame));
}

void SdlInput::SetScreenSize(int width, int height)
{
    if (width > 0 && height > 0)
        sizeOverride = Vector2Int{width, height};
    else
        sizeOverride.reset();
}

// --- Test hooks -----------------------------------------------------------------------------------------------------

namespace SdlEvents {

namespace {
// Takes the window of the current OpenGL context, or 0 when there is none.
Uint32 WindowId()
{
    SDL_Window* w = SDL_GL_GetCurrentWindow();
    return w ? SDL_GetWindowID(w) : 0;
}
} // namespace

// With fromTouch the event carries SDL's id for a mouse made from touch, which Handle drops.
void Mouse(MouseButton button, bool down, int x, int y, bool fromTouch)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = WindowId();
    e.button.which = fromTouch ? SDL_TOUCH_MOUSEID : 0;
    e.button.button = button == MouseButton::Left    ? SDL_BUTTON_LEFT
                      : button == MouseButton::Right ? SDL_BUTTON_RIGHT
                                                     : SDL_BUTTON_MIDDLE;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

// Position and motion are in window units with y down; Handle scales them and flips the vertical
// direction.
void MouseMotion(int x, int y, int dx, int dy, bool fromTouch)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = WindowId();
    e.motion.which = fromTouch ? SDL_TOUCH_MOUSEID : 0;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    SDL_PushEvent(&e);
}

void MouseWheel(float notches, bool fromTouch)
{
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = WindowId();
    e.wheel.which = fromTouch ? SDL_TOUCH_MOUSEID : 0;
    // The cast cuts towards zero, so half a notch gives y = 0 and preciseY = 0.5. Handle prefers
    // preciseY, so the fraction still counts.
    e.wheel.y = static_cast<Sint32>(notches);
    e.wheel.preciseY = notches;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&e);
}

void Finger(FingerAction action, int64_t finger, float x, float y, float pressure, bool fromMouse)
{
    SDL_Event e{};
    e.type = action == FingerAction::Down ? SDL_FINGERDOWN
             : action == FingerAction::Up ? SDL_FINGERUP
                                          : SDL_FINGERMOTION;
    // Real fingers share one touch device id, so the finger argument alone tells them apart. Use
    // the same value for down, motion and up of one touch.
    e.tfinger.touchId = fromMouse ? SDL_MOUSE_TOUCHID : 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = pressure;
    e.tfinger.windowID = WindowId();
    SDL_PushEvent(&e);
}

void KeyPress(Key key, bool down, bool repeat)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = WindowId();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = key == Key::Escape ? SDLK_ESCAPE : SDLK_AC_BACK;
    e.key.keysym.scancode = key == Key::Escape ? SDL_SCANCODE_ESCAPE : SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&e);
}

// These events are meant for the window's own event handling; SdlInput::Handle ignores window
// events.
void Window(WindowChange change)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = WindowId();
    switch (change) {
    case WindowChange::FocusLost:
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        break;
    case WindowChange::FocusGained:
        e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        break;
    case WindowChange::Minimized:
        e.window.event = SDL_WINDOWEVENT_MINIMIZED;
        break;
    case WindowChange::Restored:
        e.window.event = SDL_WINDOWEVENT_RESTORED;
        break;
    case WindowChange::Close:
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        break;
    case WindowChange::Exposed:
        e.window.event = SDL_WINDOWEVENT_EXPOSED;
        break;
    }
    SDL_PushEvent(&e);
}

} // namespace SdlEvents

} // namespace platform
