// The game executable: command line, settings store, scenes and the main loop.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "content/Scenes.h"
#include "gamedata/RulesTables.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Random.h"
#include "platform/SettingsStore.h"
#include "platform/sdl/GameWindow.h"

namespace {

struct Options
{
    bool headless = false;
    int frames = -1;
    bool hasSeed = false;
    uint64_t seed = 0;
    std::string dataDir;
    std::string scene;
    std::string screenshot;
};

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc)
                return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames" && value(v)) {
            int32_t n = 0;
            if (!platform::ParseInt(v, n) || n < 0)
                return false;
            options.frames = n;
        } else if (arg == "--seed" && value(v)) {
            int32_t n = 0;
            if (!platform::ParseInt(v, n))
                return false;
            options.seed = static_cast<uint32_t>(n);
            options.hasSeed = true;
        } else if (arg == "--data-dir" && value(v)) {
            options.dataDir = v;
        } else if (arg == "--scene" && value(v)) {
            options.scene = v;
        } else if (arg == "--screenshot" && value(v)) {
            options.screenshot = v;
        } else {
            return false;
        }
    }
    // A screenshot is read back from the GPU: only the window draws.
    return options.screenshot.empty() || !options.headless;
}

void Usage()
{
    std::fputs("usage: game [--headless] [--frames N] [--scene NAME] [--screenshot FILE.png] [--seed S]"
               " [--data-dir DIR]\n",
               stderr);
}

bool LoadFirstScene(const Options& options)
{
    if (options.scene.empty())
        return platform::SceneManager::LoadScene(0) != nullptr;
    if (!platform::SceneManager::LoadScene(options.scene)) {
        std::fprintf(stderr, "game: no scene named %s\n", options.scene.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        Usage();
        return 2;
    }

    const std::string dataDir = options.dataDir.empty() ? platform::DefaultDataDirectory("tideholm") : options.dataDir;
    platform::SetSettings(platform::SettingsStore::OpenFile(dataDir + "/settings.db"));
    platform::Log("Settings: " + dataDir + "/settings.db, " + platform::FormatInt(platform::Settings().Keys().size()) +
                  " keys");
    platform::Engine::afterLifecycle = [](platform::Engine::Lifecycle) { platform::Settings().Save(); };

    uint64_t seed = options.hasSeed
                        ? options.seed
                        : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    platform::Random::Seed(seed);
    platform::Log("Random seed: " + platform::FormatInt(static_cast<int64_t>(seed)));

    // Broken rules tables would misbehave deep inside a scenario: refuse to start instead.
    if (const platform::LoadResult rules = gamedata::RulesTables::Load(); !rules) {
        platform::Log("The rules tables are broken; the game cannot start:");
        for (const platform::LoadError& error : rules.errors())
            platform::Log(error.ToString());
        return 1;
    }
    gamedata::RulesTables::RegisterScenarioResourcesTemplate();

    content::RegisterScenes();

    if (options.headless) {
        if (!LoadFirstScene(options))
            return 2;
        for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
            platform::Engine::Step(platform::Engine::kDefaultStep);
            if (platform::Engine::quitRequested())
                break;
        }
        platform::Engine::SendQuit();
        return 0;
    }

    std::unique_ptr<platform::GameWindow> window = platform::GameWindow::Open();
    if (!window) {
        std::fputs("game: cannot open the game window (try --headless)\n", stderr);
        return 1;
    }
    if (!LoadFirstScene(options))
        return 2;
    window->Run(options.frames);
    int status = 0;
    if (!options.screenshot.empty()) {
        platform::Image frame = window->ReadFrame();
        if (frame.WritePng(options.screenshot))
            platform::Log("Screenshot: " + options.screenshot + ", " + platform::FormatInt(frame.width) + "x" +
                          platform::FormatInt(frame.height));
        else
            status = 1;
    }
    platform::Engine::SendQuit();
    // The scenes go while the renderer that holds their GPU copies still exists.
    platform::Engine::Reset();
    return status;
}
