/*
 * Keeps the platform kind, last link, frame rate and quality level in one shared state behind
 * static methods, and hands links to the URL device and quitting to the engine. Vsync and
 * multisampling are not stored: each call looks them up by the current quality level.
 */
#include "platform/Application.h"

#include <algorithm>

#include "platform/Devices.h"
#include "platform/Engine.h"
#include "platform/EngineContext.h"
#include "platform/Input.h"

namespace platform {

namespace {
struct AppState
{
    PlatformKind kind = PlatformKind::Desktop;
    std::string lastUrl;
    int frameRate = -1;
    int quality = 6;
};
AppState& A()
{
    static ContextSlot<AppState> state;
    return *state;
}

struct QualityPreset
{
    bool vsync;
    int msaa;
};
// Levels 0..6, cheapest first.
constexpr QualityPreset kPresets[] = {{false, 0}, {false, 0}, {true, 0}, {true, 2}, {true, 2}, {true, 4}, {true, 4}};
// Counted from the table, so a new row widens the range SetQualityLevel accepts.
constexpr int kPresetCount = static_cast<int>(sizeof(kPresets) / sizeof(kPresets[0]));
} // namespace

PlatformKind Application::platform() { return A().kind; }
void Application::SetPlatform(PlatformKind kind) { A().kind = kind; }
bool Application::isTouchMode()
{
    return A().kind != PlatformKind::Desktop || Input::current().touchMode;
}

void Application::OpenURL(const std::string& url)
{
    A().lastUrl = url;
    Devices::urls().Open(url);
}

const std::string& Application::lastOpenedURL() { return A().lastUrl; }
int Application::targetFrameRate() { return A().frameRate; }
void Application::SetTargetFrameRate(int fps) { A().frameRate = fps; }
int Application::qualityLevel() { return A().quality; }
// 9 becomes 6 and -2 becomes 0. vsync() and msaaSamples() index the table unchecked and rely on
// this clamp; the second argument is ignored.
void Application::SetQualityLevel(int level, bool) { A().quality = std::clamp(level, 0, kPresetCount - 1); }
bool Application::vsync() { return kPresets[A().quality].vsync; }
int Application::msaaSamples() { return kPresets[A().quality].msaa; }
void Application::Quit() { Engine::RequestQuit(); }

const std::string& Application::productName()
{
    static const std::string name = "Tideholm";
    return name;
}

} // namespace platform
