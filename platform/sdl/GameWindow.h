#pragma once

// The game's window: SDL video with an OpenGL 3.3 core context, and the frame loop around Engine::Step. Opening it
// installs the real devices (GL renderer, SDL input, SDL audio when an output opens, the system's URL opener) and
// the real clock; closing it puts the headless devices and virtual time back.
//
// Each frame takes the waiting events, steps the engine by the real time since the last frame (at most
// kMaxFrameTime), shows the picture and waits for the target frame rate. A frame in which nothing drawn changed is
// neither drawn nor shown (Devices::SetSkipUnchangedFrames), unless the system asked to see the window again: then it
// is drawn (a frame drawn straight into the window's back buffer is gone after the swap) and shown. Losing
// focus or being minimised pauses (Engine::SendPause(true)), coming back resumes, and closing the window asks the
// engine to quit. Resizing reaches the game as Screen::onSizeChanged at the next frame.

#include <functional>
#include <memory>
#include <string>

#include "platform/Image.h"

struct SDL_Window;

namespace platform {

class GlRenderer;
class SdlInput;

struct WindowSettings
{
    std::string title; // empty: the product name
    int width = 1136;
    int height = 640;
    bool hidden = false; // tests and benchmarks draw without showing anything
};

class GameWindow
{
public:
    static constexpr float kMaxFrameTime = 0.25f;

    // nullptr (with one log line saying why) when there is no video or no OpenGL 3.3 context.
    static std::unique_ptr<GameWindow> Open(const WindowSettings& settings = WindowSettings());
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Takes every waiting event: window changes become pause, resume and quit; the rest goes to input.
    void PumpEvents();
    // Steps the engine as the frame loop does at real time now (seconds of the real clock).
    void StepAt(double now);
    // One whole frame: events, step, present (when drawn), wait.
    void RunFrame();
    // Frames until the engine is asked to quit, stop answers true, or frames have run when frames >= 0.
    void Run(int frames = -1, const std::function<bool()>& stop = {});

    bool paused() const { return isPaused; }
    // Frames shown in the window so far.
    int presentedFrames() const { return presented; }
    // Resizes the window as a user would (tests).
    void Resize(int width, int height);
    GlRenderer& renderer() { return *gl; }
    SdlInput& input() { return *sdlInput; }
    // The last frame the screen cameras drew. Read it before the frame is shown (RunFrame), since the swap leaves the
    // window's back buffer undefined, or keep frames as pictures.
    Image ReadFrame();
    // Every frame drawn through the renderer's own picture, so that ReadFrame reads the last one after it was shown.
    void KeepFramesAsPictures(bool keep);
    // The window's drawable size in pixels.
    int pixelWidth() const;
    int pixelHeight() const;

private:
    GameWindow() = default;
    void SetPaused(bool paused);
    void ApplyVsync();
    double RefreshRate() const;

    SDL_Window* window = nullptr;
    void* context = nullptr;
    GlRenderer* gl = nullptr;
    SdlInput* sdlInput = nullptr;
    bool isPaused = false;
    bool minimized = false;
    bool presentPending = false;
    int presented = 0;
    int vsyncApplied = -1;
    double lastStep = -1.0;
};

} // namespace platform
