// The game executable: command line, settings store, scenes and the main loop.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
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

// --- One game per data folder ---------------------------------------------------------------------------------------

enum class FolderLock
{
    Taken,
    HeldByAnotherGame,
    Unavailable, // no lock file can be made there (a read-only folder): nothing to guard, since nothing is written
};

// Two games on one data folder would interleave their saves (a world from one beside a scenario from the other), so
// the second one must not start. The lock belongs to the open descriptor, which is never closed: it goes with the
// process, however that ends, and a killed game never leaves a stale lock behind.
FolderLock LockDataFolder(const std::string& dataDir)
{
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const std::string path = (std::filesystem::path(dataDir) / "game.lock").string();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        platform::Log("Data folder: cannot make the lock file " + path + " (" + std::strerror(errno) +
                      "); another game using the folder would not be noticed");
        return FolderLock::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return FolderLock::Taken;
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK)
        return FolderLock::HeldByAnotherGame;
    platform::Log("Data folder: cannot lock " + path + " (" + std::strerror(error) +
                  "); another game using the folder would not be noticed");
    return FolderLock::Unavailable;
}

// --- Ending a headless game from outside ----------------------------------------------------------------------------

volatile std::sig_atomic_t quitSignal = 0;

void OnQuitSignal(int signal)
{
    quitSignal = signal;
}

// SIGTERM and SIGHUP end a headless game the way a quit does, saving on the way out; the handler only raises a flag
// that the main loop reads between frames. Headless only: the window runs its own loop, which does not read it.
void QuitOnSignals()
{
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

// --- Saving ---------------------------------------------------------------------------------------------------------

bool lastSaveCommitted = true;

// The settings are committed after every pause, resume and quit. A failed commit has been logged by the store,
// which also tells its subscribers; the game's exit status reports the last one.
void SaveAfterLifecycle(platform::Engine::Lifecycle)
{
    lastSaveCommitted = platform::Settings().Save();
}

int ExitStatusAfterQuit(int status)
{
    if (lastSaveCommitted)
        return status;
    std::fputs("game: the last changes could not be saved\n", stderr);
    return status != 0 ? status : 1;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        Usage();
        return 2;
    }

    if (options.headless)
        QuitOnSignals();

    const std::string dataDir = options.dataDir.empty() ? platform::DefaultDataDirectory("tideholm") : options.dataDir;
    if (LockDataFolder(dataDir) == FolderLock::HeldByAnotherGame) {
        std::fprintf(stderr, "game: another game is using %s\n", dataDir.c_str());
        return 1;
    }
    platform::SetSettings(platform::SettingsStore::OpenFile(dataDir + "/settings.db"));
    platform::Log("Settings: " + dataDir + "/settings.db, " + platform::FormatInt(platform::Settings().Keys().size()) +
                  " keys");
    platform::Engine::afterLifecycle = SaveAfterLifecycle;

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
            if (platform::Engine::quitRequested() || quitSignal)
                break;
        }
        if (quitSignal)
            platform::Log(std::string("Quit on signal ") + (quitSignal == SIGTERM ? "SIGTERM" : "SIGHUP"));
        platform::Engine::SendQuit();
        return ExitStatusAfterQuit(0);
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
    return ExitStatusAfterQuit(status);
}
