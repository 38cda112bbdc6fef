#include "platform/sdl/GameWindow.h"

#include <algorithm>
#include <cstring>

#include <SDL.h>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlInput.h"

namespace platform {

namespace {

Uint64 clockStart = 0;

double RealClock()
{
    return static_cast<double>(SDL_GetPerformanceCounter() - clockStart) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void* LookUp(const char* name)
{
    return SDL_GL_GetProcAddress(name);
}

class SdlUrlOpener final : public UrlOpener
{
public:
    void Open(const std::string& url) override
    {
        if (SDL_OpenURL(url.c_str()) != 0)
            Log("Application: cannot open " + url + ": " + SDL_GetError());
    }
};

// SDL's video and the GL driver come up once and stay until the process ends, however many windows come and go:
// tearing the driver down between windows gains nothing, and it would hide the driver's own allocations from leak
// checkers (they would belong to a module no longer loaded).
bool VideoUp()
{
    static const bool up = [] {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log(std::string("Window: no video: ") + SDL_GetError());
            return false;
        }
        if (SDL_GL_LoadLibrary(nullptr) != 0) {
            Log(std::string("Window: no OpenGL library: ") + SDL_GetError());
            return false;
        }
        clockStart = SDL_GetPerformanceCounter();
        return true;
    }();
    return up;
}

PlatformKind KindOf(const char* platformName)
{
    if (std::strcmp(platformName, "Android") == 0)
        return PlatformKind::Android;
    if (std::strcmp(platformName, "iOS") == 0)
        return PlatformKind::iOS;
    return PlatformKind::Desktop;
}

} // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const WindowSettings& settings)
{
    // One touch must not also arrive as a mouse click, nor a click as a touch.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (!VideoUp())
        return nullptr;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The frame goes straight into the window when it can, so its buffers are those of the renderer's own picture.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 0);

    std::unique_ptr<GameWindow> w(new GameWindow());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    const std::string& title = settings.title.empty() ? Application::productName() : settings.title;
    w->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                                 settings.height, flags);
    if (!w->window) {
        Log(std::string("Window: cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    w->context = SDL_GL_CreateContext(w->window);
    if (!w->context) {
        Log(std::string("Window: no OpenGL 3.3 core context: ") + SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window, w->context);
    auto renderer = GlRenderer::Create(&LookUp);
    if (!renderer)
        return nullptr;
    w->gl = renderer.get();
    w->gl->SetWindowSize(w->pixelWidth(), w->pixelHeight());
    Devices::SetRenderer(std::move(renderer));
    auto input = std::make_unique<SdlInput>(w->window);
    w->sdlInput = input.get();
    Devices::SetInput(std::move(input));
    if (auto audio = SdlAudio::Open())
        Devices::SetAudio(std::move(audio));
    Devices::SetUrlOpener(std::make_unique<SdlUrlOpener>());
    Devices::SetSkipUnchangedFrames(true);
    Time::SetRealClock(&RealClock);
    Application::SetPlatform(KindOf(SDL_GetPlatform()));
    w->ApplyVsync();
    Log("Window: " + std::to_string(w->pixelWidth()) + "x" + std::to_string(w->pixelHeight()) + " on " +
        SDL_GetCurrentVideoDriver());
    return w;
}

GameWindow::~GameWindow()
{
    if (gl) {
        // The GL objects go while their context is still current.
        SDL_GL_MakeCurrent(window, context);
        Devices::UseHeadless();
        Time::SetRealClock(nullptr);
    }
    if (context)
        SDL_GL_DeleteContext(context);
    if (window)
        SDL_DestroyWindow(window);
}

void GameWindow::SetPaused(bool paused)
{
    if (paused == isPaused)
        return;
    isPaused = paused;
    Engine::SendPause(paused);
}

void GameWindow::PumpEvents()
{
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            Engine::RequestQuit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(false);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
                sdlInput->CancelTouches();
                SetPaused(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                if (!minimized)
                    SetPaused(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                minimized = true;
                SetPaused(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
                minimized = false;
                SetPaused(false);
                break;
            case SDL_WINDOWEVENT_CLOSE:
                Engine::RequestQuit();
                break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // The system may have dropped what the window showed; the new size itself reaches the cameras
                // through the next frame's input snapshot. A frame drawn straight into the window is not kept,
                // so the next one is drawn again to be shown.
                presentPending = true;
                if (!gl->keepsLastFrame())
                    Devices::DrawNextFrame();
                break;
            default:
                break;
            }
            break;
        default:
            sdlInput->Handle(e);
            break;
        }
    }
    gl->SetWindowSize(pixelWidth(), pixelHeight());
}

void GameWindow::ApplyVsync()
{
    const int want = Application::vsync() ? 1 : 0;
    if (want == vsyncApplied)
        return;
    vsyncApplied = want;
    if (SDL_GL_SetSwapInterval(want) != 0 && want)
        Log(std::string("Window: no vsync: ") + SDL_GetError());
}

void GameWindow::StepAt(double now)
{
    float dt = Engine::kDefaultStep;
    if (lastStep >= 0.0)
        dt = static_cast<float>(std::clamp(now - lastStep, 0.0, static_cast<double>(kMaxFrameTime)));
    lastStep = now;
    Engine::Step(dt);
}

void GameWindow::RunFrame()
{
    const double start = RealClock();
    PumpEvents();
    ApplyVsync();
    StepAt(start);
    // A frame held for a save draws nothing and comes again at once, so that the switch it waits for is not late.
    const bool held = Engine::frameHeld();
    // An unchanged frame is not drawn; the window keeps showing the last one. Asked to show it again, the window shows
    // the one just drawn, or the kept picture of the last.
    const bool shown = (!held && Devices::lastFrameDrawn()) || (presentPending && gl->keepsLastFrame());
    if (shown) {
        gl->Present(pixelWidth(), pixelHeight());
        SDL_GL_SwapWindow(window);
        presentPending = false;
        ++presented;
    }
    if (held)
        return;
    const int fps = Application::targetFrameRate();
    // Minimised, nothing is seen: no need to spin. Without a swap to wait on vsync, an unlimited frame rate still
    // waits a display refresh.
    const double budget = minimized ? 0.1 : fps > 0 ? 1.0 / fps : shown ? 0.0 : 1.0 / RefreshRate();
    const double wait = start + budget - RealClock();
    if (wait > 0.0)
        SDL_Delay(static_cast<Uint32>(wait * 1000.0));
}

double GameWindow::RefreshRate() const
{
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60.0;
}

void GameWindow::Run(int frames, const std::function<bool()>& stop)
{
    for (int i = 0; (frames < 0 || i < frames) && !Engine::quitRequested() && !(stop && stop()); ++i)
        RunFrame();
}

void GameWindow::Resize(int width, int height)
{
    SDL_SetWindowSize(window, width, height);
}

Image GameWindow::ReadFrame()
{
    return gl->ReadScreen();
}

void GameWindow::KeepFramesAsPictures(bool keep)
{
    gl->SetDrawOffScreen(keep);
}

int GameWindow::pixelWidth() const
{
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return w;
}

int GameWindow::pixelHeight() const
{
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return h;
}

} // namespace platform
