// The game executable: command line, settings store, scenes and the main loop.

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "content/ModelTemplates.h"
#include "content/Scenes.h"
#include "content/StoredSettings.h"
#include "foundation/Game.h"
#include "gamedata/RulesTables.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "platform/sdl/GameWindow.h"

namespace {

struct Options
{
    bool help = false;
    bool headless = false;
    int frames = -1;
    bool hasSeed = false;
    uint64_t seed = 0;
    bool hasDataDir = false;
    std::string dataDir;
    bool hasScene = false;
    std::string scene;
    std::string screenshot;
};

// Decimal digits only, the whole text: no sign, no spaces, no locale.
bool ParseSeed(std::string_view text, uint64_t& value)
{
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

std::string FormatSeed(uint64_t seed)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, seed);
    return std::string(digits, result.ptr);
}

std::string SceneNames()
{
    std::string names;
    for (int i = 0; i < platform::SceneManager::sceneCountInBuild(); ++i)
        names += (i ? ", " : "") + platform::SceneManager::SceneNameAt(i);
    return names;
}

bool IsScene(const std::string& name)
{
    for (int i = 0; i < platform::SceneManager::sceneCountInBuild(); ++i)
        if (platform::SceneManager::SceneNameAt(i) == name)
            return true;
    return false;
}

bool EndsWith(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

void PrintHelp()
{
    std::printf("usage: game [options]\n"
                "  --headless         no window, sound or GPU: the frames run at 1/60 s as fast as they can\n"
                "  --frames N         quit after N frames (without it the game runs until it is closed; a headless\n"
                "                     run until the process is stopped; SIGTERM, SIGHUP and SIGINT save as a quit\n"
                "                     does)\n"
                "  --scene NAME       start in scene NAME instead of the boot scene\n"
                "  --screenshot FILE  after the last frame, save it as FILE, a .png in a folder that exists (not\n"
                "                     with --headless)\n"
                "  --seed N           the random seed, 0 to 18446744073709551615 (default: from the clock); the log\n"
                "                     prints the seed of every run\n"
                "  --data-dir DIR     keep settings and saved games in DIR (default: $XDG_DATA_HOME/tideholm or\n"
                "                     ~/.local/share/tideholm)\n"
                "  --help             this text\n"
                "scenes: %s\n",
                SceneNames().c_str());
}

// Why a screenshot cannot be written to path, checked before any frame runs; empty when nothing stands in the way.
// Nothing is created.
std::string ScreenshotProblem(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path file(path);
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const fs::file_status folderStatus = fs::status(folder, ec);
    if (!fs::exists(folderStatus))
        return "the folder '" + folder.string() + "' does not exist";
    if (!fs::is_directory(folderStatus))
        return "'" + folder.string() + "' is not a folder";
    const fs::file_status fileStatus = fs::status(file, ec);
    if (fs::is_directory(fileStatus))
        return "'" + path + "' is a folder";
    const bool exists = fs::exists(fileStatus);
    if (::access(exists ? path.c_str() : folder.c_str(), W_OK) != 0)
        return std::string("'") + (exists ? path : folder.string()) + "' cannot be written (" + std::strerror(errno) +
               ")";
    return {};
}

// The first thing wrong with the command line, naming the flag; empty when it is good. Scenes must be registered.
std::string ParseOptions(int argc, char** argv, Options& options)
{
    std::set<std::string> given;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool takesValue =
            arg == "--frames" || arg == "--seed" || arg == "--data-dir" || arg == "--scene" || arg == "--screenshot";
        if (takesValue && i + 1 >= argc)
            return arg + " needs a value";
        // Which of two values was meant cannot be told, so neither is taken.
        if (arg.starts_with("--") && !given.insert(arg).second)
            return arg + " is given twice";
        const std::string value = takesValue ? argv[++i] : "";
        if (arg == "--help") {
            options.help = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            int32_t n = 0;
            if (!platform::ParseInt(value, n) || n < 0)
                return "--frames takes a whole number from 0 up, not '" + value + "'";
            options.frames = n;
        } else if (arg == "--seed") {
            if (!ParseSeed(value, options.seed))
                return "--seed takes a whole number from 0 to 18446744073709551615, not '" + value + "'";
            options.hasSeed = true;
        } else if (arg == "--data-dir") {
            if (value.empty())
                return "--data-dir needs a folder, not an empty name";
            options.dataDir = value;
            options.hasDataDir = true;
        } else if (arg == "--scene") {
            if (value.empty())
                return "--scene needs a scene name, not an empty one (scenes: " + SceneNames() + ")";
            if (!IsScene(value))
                return "--scene: no scene named '" + value + "' (scenes: " + SceneNames() + ")";
            options.scene = value;
            options.hasScene = true;
        } else if (arg == "--screenshot") {
            if (!EndsWith(value, ".png") || value.size() == 4)
                return "--screenshot needs a file name ending in .png, not '" + value + "'";
            if (const std::string problem = ScreenshotProblem(value); !problem.empty())
                return "--screenshot: " + problem;
            options.screenshot = value;
        } else {
            return "unknown option '" + arg + "'";
        }
    }
    // A screenshot is read back from the GPU: only the window draws.
    if (options.headless && !options.screenshot.empty())
        return "--screenshot cannot be combined with --headless: only the window draws";
    return {};
}

// --- Ending a game from outside -------------------------------------------------------------------------------------

volatile std::sig_atomic_t quitSignal = 0;

void OnQuitSignal(int signal)
{
    quitSignal = signal;
}

// SIGTERM, SIGHUP and SIGINT (Ctrl-C in a terminal) end a game the way a quit does, saving on the way out; the
// handler only raises a flag that the frame loop reads between frames. Installed before the window opens, so the
// window library leaves them to us.
void QuitOnSignals()
{
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        sigaction(signal, &action, nullptr);
}

const char* SignalName(int signal)
{
    switch (signal) {
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "SIGINT";
    }
}

// --- Saving ---------------------------------------------------------------------------------------------------------

bool lastSaveCommitted = true;

// The settings are committed after every pause, resume and quit: on the store's writer while the game goes on, and
// on the quit before the game ends, waiting for any commit under way. A failed commit has been logged by the store,
// which also tells its subscribers; the game's exit status reports the quit's, which retries every change left.
void SaveAfterLifecycle(platform::Engine::Lifecycle lifecycle)
{
    if (lifecycle == platform::Engine::Lifecycle::Quit)
        lastSaveCommitted = platform::Settings().SaveBeforeExit();
    else
        lastSaveCommitted = platform::Settings().SaveInBackground();
}

int ExitStatusAfterQuit(int status)
{
    if (lastSaveCommitted) {
        platform::Log(platform::Settings().status() == platform::SettingsStatus::Ok
                          ? "Quit: the last changes are saved"
                          : "Quit: nothing changed since the last save; the store still cannot write");
        return status;
    }
    platform::Log("Quit: the last changes could not be saved; the game holds what was saved before");
    std::fputs("game: the last changes could not be saved\n", stderr);
    return status != 0 ? status : 1;
}

std::string DataDirectory(const Options& options)
{
    if (!options.hasDataDir)
        return platform::DefaultDataDirectory("tideholm");
    // Relative to the folder the game was started from; the log shows where that is.
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(options.dataDir, ec);
    return ec ? options.dataDir : absolute.lexically_normal().string();
}

// False when another game holds the data folder.
bool OpenSettings(const Options& options)
{
    const std::string dataDir = DataDirectory(options);
    const platform::FolderLock lock = platform::LockDataFolder(dataDir, "settings.db");
    if (lock.status == platform::FolderLockStatus::HeldByAnotherGame) {
        std::fprintf(stderr, "game: another game is using %s\n", dataDir.c_str());
        return false;
    }
    if (lock.status == platform::FolderLockStatus::Unavailable)
        platform::Log("Data folder: " + dataDir + ": " + lock.reason +
                      "; another game using the folder would not be noticed");
    const std::string file = dataDir + "/settings.db";
    platform::SetSettings(platform::SettingsStore::OpenFile(file));
    platform::Log("Settings: " + file + ", " + platform::FormatInt(platform::Settings().Keys().size()) +
                  " keys, debug mode " + (foundation::Game::debugMode() ? "on" : "off"));
    platform::Engine::afterLifecycle = SaveAfterLifecycle;
    return true;
}

void SeedRandom(const Options& options)
{
    const uint64_t seed = options.hasSeed
                              ? options.seed
                              : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    platform::Random::Seed(seed);
    const std::string text = FormatSeed(seed);
    platform::Log("Random seed: " + text + " (replay with --seed " + text + ")");
}

// Broken rules tables would misbehave deep inside a scenario: refuse to start instead.
bool LoadRules()
{
    if (const platform::LoadResult rules = gamedata::RulesTables::Load(); !rules) {
        platform::Log("The rules tables are broken; the game cannot start:");
        for (const platform::LoadError& error : rules.errors())
            platform::Log(error.ToString());
        return false;
    }
    gamedata::RulesTables::RegisterScenarioResourcesTemplate();
    return true;
}

// Before any scene reads them; each mend is logged, and committed with the next save.
void CheckSettings()
{
    const platform::LoadResult settings = content::CheckStoredSettings();
    for (const platform::LoadError& repair : settings.repairs())
        platform::Log(repair.ToString());
}

// So would a model whose animator lacks an event that a battle turn waits for: it would hang the battle.
bool LoadModels()
{
    if (const platform::LoadResult models = content::LoadModelTemplates(*gamedata::RulesTables::current()); !models) {
        platform::Log("The models are broken; the game cannot start:");
        for (const platform::LoadError& error : models.errors())
            platform::Log(error.ToString());
        return false;
    }
    return true;
}

void LoadFirstScene(const Options& options)
{
    if (options.hasScene)
        platform::SceneManager::LoadScene(options.scene);
    else
        platform::SceneManager::LoadScene(0);
}

void LogQuitSignal()
{
    if (quitSignal)
        platform::Log(std::string("Quit on signal ") + SignalName(quitSignal));
}

int RunHeadless(const Options& options)
{
    LoadFirstScene(options);
    for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        platform::Engine::Step(platform::Engine::kDefaultStep);
        if (platform::Engine::quitRequested() || quitSignal)
            break;
    }
    LogQuitSignal();
    platform::Engine::SendQuit();
    return ExitStatusAfterQuit(0);
}

int RunWindow(const Options& options)
{
    std::unique_ptr<platform::GameWindow> window = platform::GameWindow::Open();
    if (!window) {
        std::fputs("game: cannot open the game window (try --headless)\n", stderr);
        return 1;
    }
    // A save's landing holds frames in place of blocking one, so the window goes on answering while the disk is slow.
    platform::Engine::SetHoldFramesForSaves(true);
    // The screenshot is read after the last frame was shown, which a frame drawn straight into the window does not
    // survive.
    window->KeepFramesAsPictures(!options.screenshot.empty());
    LoadFirstScene(options);
    window->Run(options.frames, [] { return quitSignal != 0; });
    LogQuitSignal();
    int status = 0;
    if (!options.screenshot.empty()) {
        platform::Image frame = window->ReadFrame();
        errno = 0;
        if (frame.WritePng(options.screenshot)) {
            platform::Log("Screenshot: " + options.screenshot + ", " + platform::FormatInt(frame.width) + "x" +
                          platform::FormatInt(frame.height));
        } else {
            // Checked before the first frame, so something changed while the game ran, or the disk is full.
            const int error = errno;
            std::string why = ScreenshotProblem(options.screenshot);
            if (why.empty())
                why = error ? std::strerror(error) : "the picture could not be encoded";
            std::fprintf(stderr, "game: the screenshot %s cannot be written: %s\n", options.screenshot.c_str(),
                         why.c_str());
            status = 1;
        }
    }
    platform::Engine::SendQuit();
    // The scenes go while the renderer that holds their GPU copies still exists.
    platform::Engine::Reset();
    return ExitStatusAfterQuit(status);
}

} // namespace

int main(int argc, char** argv)
{
    content::RegisterScenes();
    Options options;
    const std::string error = ParseOptions(argc, argv, options);
    if (!error.empty()) {
        std::fprintf(stderr, "game: %s\nusage: game [options]; game --help lists them\n", error.c_str());
        return 2;
    }
    if (options.help) {
        PrintHelp();
        return 0;
    }

    QuitOnSignals();
    if (!OpenSettings(options))
        return 1;
    SeedRandom(options);
    if (!LoadRules() || !LoadModels())
        return 1;
    CheckSettings();
    return options.headless ? RunHeadless(options) : RunWindow(options);
}
