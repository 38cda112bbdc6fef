// autoplay: the game played by the scripted player, headless by default or in the real window, for soak and kill
// runs and for watching a session. It opens the data folder, the rules and the models as the game does.

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/ModelTemplates.h"
#include "content/Scenes.h"
#include "content/StoredSettings.h"
#include "gamedata/RulesTables.h"
#include "interfaces/ScreenCalls.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "platform/sdl/GameWindow.h"
#include "tests/support/ScriptedPlayer.h"
#include "worldgen/MapTemplate.h"
#include "worldmap/WorldMap.h"

namespace {

// The defaults are what a run without arguments does. A difficulty of -1 means that none was asked
// for.
struct Options
{
    uint64_t seed = 1;
    testing_support::AutoplayPolicy policy = testing_support::AutoplayPolicy::Explore;
    // Any negative number means no limit. 0 is a real limit: a run without a window then plays no
    // frame at all.
    int frames = -1;
    // Stop at the menu once this many scenarios were played to the final screen and back; 0: no such stop.
    int scenarios = 0;
    int32_t difficulty = -1;
    bool window = false;
    bool newGame = false;
    // Empty stands for the folder autoplay-data in the current directory, which main fills in.
    std::string dataDir;
    // The only map template the World scene may make a new world from; empty: the game picks among all.
    std::string mapTemplate;
    // The kill runs' instant: SIGKILL on itself killFrames frames after the first log line containing killAfter.
    std::string killAfter;
    int killFrames = 0;
};

// The names, ranges and defaults in this text are typed by hand, so a change in Options or
// ParseOptions has to be made here too.
void PrintHelp()
{
    std::printf("usage: autoplay [options]\n"
                "  --seed N          the seed of the game and of the player (default 1): a run replays with it\n"
                "  --policy NAME     careful, cautious, explore (default), rush or idle\n"
                "  --frames N        stop after N frames (default: run until stopped)\n"
                "  --scenarios N     stop at the menu after N scenarios played to the final screen and back; with\n"
                "                    --frames, running out of frames first is a hang (exit status 3)\n"
                "  --difficulty N    press difficulty N (0 easy, 1 normal, 2 hard) on the start screen (default: the\n"
                "                    seed picks)\n"
                "  --headless        no window (the default)\n"
                "  --window          play in the real window, to watch\n"
                "  --new-game        start a new game even when the menu offers Resume\n"
                "  --template NAME   make new worlds from this map template only (worldgen --list names them)\n"
                "  --data-dir DIR    settings and saved games in DIR (default: a folder autoplay-data here)\n"
                "  --kill-after TEXT die by SIGKILL, as a machine that loses power, once a log line holds TEXT\n"
                "  --kill-frames N   ... N frames after that line (default 0)\n"
                "  --help            this text\n"
                "SIGTERM, SIGHUP and SIGINT stop it the way a quit does, saving on the way out.\n");
}

// Accepts digits only, over the whole text: a sign, a space or an empty text fails at once, "12x"
// fails because parsing stops before its end, and a number above 64 bits fails with an error.
// After "12x" the value already holds 12, so callers must not use it when this returns false.
bool ParseNumber(std::string_view text, uint64_t& value)
{
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Returns an empty string on success and otherwise the message for the user. Arguments are handled
// from left to right, so the last of a repeated option counts. After an error, options may be
// partly filled.
std::string ParseOptions(int argc, char** argv, Options& options, bool& help)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that takes a value must be listed here as well as have a branch below; without
        // this entry its branch would see an empty value.
        const bool takesValue = arg == "--seed" || arg == "--policy" || arg == "--frames" || arg == "--data-dir" ||
                                arg == "--kill-after" || arg == "--kill-frames" || arg == "--scenarios" ||
                                arg == "--difficulty" || arg == "--template";
        if (takesValue && i + 1 >= argc)
            return arg + " needs a value";
        // The next argument is taken as the value whatever it looks like: "--policy --window"
        // reads "--window" as a policy name and is refused.
        const std::string value = takesValue ? argv[++i] : "";
        uint64_t number = 0;
        if (arg == "--help") {
            // Parsing goes on after --help, so a wrong option later in the line is still reported,
            // and then instead of the help.
            help = true;
        } else if (arg == "--headless") {
            options.window = false;
        } else if (arg == "--window") {
            options.window = true;
        } else if (arg == "--new-game") {
            options.newGame = true;
        } else if (arg == "--seed") {
            if (!ParseNumber(value, options.seed))
                return "--seed takes a whole number from 0 to 18446744073709551615, not '" + value + "'";
        } else if (arg == "--frames") {
            // The range is checked on the 64-bit number, before the cast to int could change it.
            if (!ParseNumber(value, number) || number > 2147483647u)
                return "--frames takes a whole number from 0 up, not '" + value + "'";
            options.frames = static_cast<int>(number);
        } else if (arg == "--scenarios") {
            if (!ParseNumber(value, number) || number < 1 || number > 1000000u)
                return "--scenarios takes a whole number from 1 to 1000000, not '" + value + "'";
            options.scenarios = static_cast<int>(number);
        } else if (arg == "--difficulty") {
            if (!ParseNumber(value, number) || number > 2u)
                return "--difficulty takes 0, 1 or 2, not '" + value + "'";
            options.difficulty = static_cast<int32_t>(number);
        } else if (arg == "--kill-after") {
            // KillAfterLine takes an empty text as no kill wanted, so letting one through would
            // quietly switch the kill off.
            if (value.empty())
                return "--kill-after needs a text to wait for, not an empty one";
            options.killAfter = value;
        } else if (arg == "--kill-frames") {
            if (!ParseNumber(value, number) || number > 2147483647u)
                return "--kill-frames takes a whole number from 0 up, not '" + value + "'";
            options.killFrames = static_cast<int>(number);
        } else if (arg == "--policy") {
            const auto policy = testing_support::ParseAutoplayPolicy(value);
            if (!policy)
                return "--policy takes careful, cautious, explore, rush or idle, not '" + value + "'";
            options.policy = *policy;
        } else if (arg == "--template") {
            // An unknown name has to be refused here: TemplatePin would match nothing with it and
            // leave the scene without any template.
            const std::vector<std::string> names = worldgen::MapTemplate::Names();
            if (std::find(names.begin(), names.end(), value) == names.end())
                return "--template takes the name of a map template, not '" + value + "'";
            options.mapTemplate = value;
        } else if (arg == "--data-dir") {
            // An empty name would otherwise fall back to the default folder without a word.
            if (value.empty())
                return "--data-dir needs a folder, not an empty name";
            options.dataDir = value;
        } else {
            return "unknown option '" + arg + "'";
        }
    }
    return {};
}

// Holds the number of the last quit signal, 0 while none has come. The handler does nothing but
// store it, in a type that a signal handler may write, and the frame loops read it.
volatile std::sig_atomic_t quitSignal = 0;

void OnQuitSignal(int signal)
{
    quitSignal = signal;
}

// The handler stays in place after the first signal, so a second one does not end the process
// early either; the run still stops between frames and saves.
void QuitOnSignals()
{
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        sigaction(signal, &action, nullptr);
}

// Counts the frames down to the kill once its line was logged; a kill is no exit, so nothing after it runs.
class KillAfterLine
{
public:
    KillAfterLine(std::string text, int frames) : text(std::move(text)), frames(frames) {}
    // To be called once per frame. The count starts in the call that finds the line: with 0 frames
    // that same call kills, and with 2 the kill comes two calls later.
    void Frame()
    {
        if (text.empty())
            return;
        if (!seen) {
            seen = log.Contains(text);
            // Cleared after each look, so the next one reads only new lines and the captured text
            // does not pile up.
            log.Clear();
        }
        if (seen && frames-- <= 0) {
            // SIGKILL leaves no chance to write out buffered output, so the last lines are flushed
            // first.
            std::fflush(nullptr);
            std::raise(SIGKILL);
        }
    }

private:
    platform::LogCapture log;
    std::string text;
    int frames = 0;
    bool seen = false;
};

// Keeps only the pinned map template in each World scene's list, before the scenario starts and draws one: a
// harness setting, as a level designer would leave one template in the scene. Nothing else of the game changes.
class TemplatePin
{
public:
    explicit TemplatePin(std::string name) : name(std::move(name)) {}
    // Runs before every frame, ahead of the player and the engine step, so the list is cut down
    // before a scenario can draw from it. Once only the pinned template is left, further calls
    // change nothing.
    void Frame()
    {
        if (name.empty() || platform::SceneManager::activeSceneName() != "World")
            return;
        worldmap::WorldMap* map = worldmap::WorldMap::Find();
        if (!map)
            return;
        auto& list = map->mapTemplates;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [this](const platform::Ref<worldgen::MapTemplate>& t) {
                                      // Empty references go too. A template is known by the name
                                      // of its node, so the prefix here has to match the names
                                      // given in the scene.
                                      return !t || t->node()->name() != "Map Template " + name;
                                  }),
                   list.end());
    }

private:
    std::string name;
};

// The template a world of that side was made from, by the templates' own sizes.
std::string TemplateOfSize(int32_t size)
{
    // The first template of that size in the order of Names() is taken, so two templates of equal
    // size cannot be told apart here.
    for (const std::string& name : worldgen::MapTemplate::Names()) {
        worldgen::MapTemplate probe;
        int32_t templateSize = 0;
        std::vector<worldgen::MapTemplate::Block> blocks;
        std::shared_ptr<const platform::json::Document> table;
        // The order of the tests matters: the table is read only once it has loaded, and the size
        // is compared only once FromJson has filled it in. A template that fails either is passed
        // over.
        if (platform::Resources::LoadJson("maps/" + name, table) &&
            worldgen::MapTemplate::FromJson(table->root(), name, templateSize, blocks) && templateSize == size)
            return name;
    }
    return "unknown";
}

// One line per scenario in a fixed form, for the balance benchmark to count.
void LogResult(const testing_support::ScriptedPlayer& player, testing_support::AutoplayPolicy policy,
               const std::string& pinned)
{
    const testing_support::ScenarioOutcome& o = player.lastOutcome();
    // A pinned run knows its template already; otherwise the name is worked out from the size of
    // the world.
    const std::string name = pinned.empty() ? TemplateOfSize(o.worldSize) : pinned;
    platform::Log("Autoplay: result policy=" + std::string(testing_support::AutoplayPolicyName(policy)) +
                  " difficulty=" + platform::FormatInt(o.difficulty) + " template=" + name +
                  " victory=" + platform::FormatInt(o.victory ? 1 : 0) + " kind=" + platform::FormatInt(o.kind) +
                  " day=" + platform::FormatInt(o.day) + " score=" + platform::FormatInt(o.score) + " battlesWon=" +
                  platform::FormatInt(o.battlesWon) + " battlesLost=" + platform::FormatInt(o.battlesLost) +
                  " sameShore=" + platform::FormatInt(o.sameShore) + " richDays=" + platform::FormatInt(o.richDays) +
                  " homeDays=" + platform::FormatInt(o.homeDays));
}

// The result of the latest save. The one made on quitting comes last and waits for the disk, so
// main reads its outcome here after SendQuit and turns a failure into exit status 1.
bool lastSaveCommitted = true;

// As the game does: on the store's writer during play, waiting for the disk on the quit.
void SaveAfterLifecycle(platform::Engine::Lifecycle lifecycle)
{
    if (lifecycle == platform::Engine::Lifecycle::Quit)
        lastSaveCommitted = platform::Settings().SaveBeforeExit();
    else
        lastSaveCommitted = platform::Settings().SaveInBackground();
}

// Broken tables would misbehave deep inside a session: refuse to start, as the game does.
bool Loaded(const platform::LoadResult& loaded)
{
    // Every error is logged before the answer is given, so one run shows all that is broken and
    // not just the first.
    for (const platform::LoadError& error : loaded.errors())
        platform::Log(error.ToString());
    return static_cast<bool>(loaded);
}

// The rules come first: loading the models dereferences the current rules, which are there only
// after a successful load.
bool LoadTables()
{
    if (!Loaded(gamedata::RulesTables::Load()))
        return false;
    gamedata::RulesTables::RegisterScenarioResourcesTemplate();
    return Loaded(content::LoadModelTemplates(*gamedata::RulesTables::current()));
}

} // namespace

// Returns 0 after a normal run, 1 when the folder is in use, the tables are broken, the window
// cannot open or the last save failed, 2 for wrong options, and 3 when the frames ran out or the
// game quit before the scenarios asked for were played. The setup order matters: folder lock,
// settings, seed and tables all come before the first scene is loaded.
int main(int argc, char** argv)
{
    content::RegisterScenes();
    Options options;
    bool help = false;
    if (const std::string error = ParseOptions(argc, argv, options, help); !error.empty()) {
        std::fprintf(stderr, "autoplay: %s\nusage: autoplay [options]; autoplay --help lists them\n", error.c_str());
        return 2;
    }
    if (help) {
        PrintHelp();
        return 0;
    }
    // Installed before the slow loading, so a signal that comes during it is kept and ends the run
    // at the first check in the frame loop.
    QuitOnSignals();

    std::error_code ec;
    const std::string dataDir =
        std::filesystem::absolute(options.dataDir.empty() ? std::string("autoplay-data") : options.dataDir, ec)
            .lexically_normal()
            .string();
    // The same lock as the game's: a game and an autoplay on one folder would interleave their saves.
    if (platform::LockDataFolder(dataDir, "settings.db").status == platform::FolderLockStatus::HeldByAnotherGame) {
        // Only a folder held by another game ends the run here; any other answer from the lock
        // lets it go on.
        std::fprintf(stderr, "autoplay: another game is using %s\n", dataDir.c_str());
        return 1;
    }
    // Needed before anything reads or saves settings, which includes the lifecycle handler set
    // next and the check of the stored settings.
    platform::SetSettings(platform::SettingsStore::OpenFile(dataDir + "/settings.db"));
    platform::Engine::afterLifecycle = SaveAfterLifecycle;
    // The game and the player get the same seed, and the game gets it before anything is loaded,
    // so that a run can be replayed from this one number.
    platform::Random::Seed(options.seed);
    platform::Log("Autoplay: seed " + std::to_string(options.seed) + ", policy " +
                  std::string(testing_support::AutoplayPolicyName(options.policy)) + ", data " + dataDir);
    if (!LoadTables()) {
        std::fputs("autoplay: the game's tables are broken\n", stderr);
        return 1;
    }
    // Unlike broken tables, stored settings that needed repair do not stop the run; the repairs
    // are only logged.
    const platform::LoadResult settings = content::CheckStoredSettings();
    for (const platform::LoadError& repair : settings.repairs())
        platform::Log(repair.ToString());

    // The third value is the wish to resume, so --new-game is passed on inverted.
    testing_support::ScriptedPlayer player({options.seed, options.policy, !options.newGame, options.difficulty});
    const auto played = [&player, &options] {
        return options.scenarios > 0 && player.scenariosPlayed() >= options.scenarios;
    };
    KillAfterLine killer(options.killAfter, options.killFrames);
    TemplatePin pin(options.mapTemplate);
    int resultsLogged = 0;
    // The player is asked only for its last outcome, so this has to run after every Tick, before
    // another scenario can replace it. The counter makes sure that each finished scenario is
    // logged once.
    const auto logResults = [&] {
        for (; resultsLogged < player.scenariosPlayed(); ++resultsLogged)
            LogResult(player, options.policy, options.mapTemplate);
    };
    int status = 0;
    int frame = 0;
    if (options.window) {
        std::unique_ptr<platform::GameWindow> window = platform::GameWindow::Open();
        if (!window) {
            std::fputs("autoplay: cannot open the game window (try --headless)\n", stderr);
            return 1;
        }
        platform::SceneManager::LoadScene(0);
        // The stop check runs before every frame: the player looks and presses there.
        window->Run(options.frames, [&player, &killer, &pin, &played, &frame, &logResults] {
            // The killer looks first, at what the previous frame logged, and the pin works before
            // the player can press anything that starts a scenario.
            killer.Frame();
            pin.Frame();
            player.Tick();
            logResults();
            // Counted before the stop is decided, so the call that ends the run is included; the
            // loop without a window leaves its last pass out.
            ++frame;
            return quitSignal != 0 || played();
        });
        // The quit makes the final save through SaveAfterLifecycle. The engine is then reset while
        // the window still exists, since the window closes only at the end of this block.
        platform::Engine::SendQuit();
        platform::Engine::Reset();
    } else {
        platform::SceneManager::LoadScene(0);
        for (; options.frames < 0 || frame < options.frames; ++frame) {
            killer.Frame();
            pin.Frame();
            player.Tick();
            logResults();
            // Checked before the engine steps, so the run ends at the menu without playing on into
            // another scenario.
            if (played())
                break;
            platform::Engine::Step(platform::Engine::kDefaultStep);
            // A signal is noticed after the step, so at most the frame in progress is still played
            // before the quit.
            if (platform::Engine::quitRequested() || quitSignal)
                break;
        }
        platform::Engine::SendQuit();
    }
    std::string calls;
    for (const std::string& name : interfaces::ScreenCalls::Noted())
        calls += " " + name;
    platform::Log("Autoplay: screen calls" + calls);
    platform::Log("Autoplay: stopped after " + platform::FormatInt(player.taps()) + " taps and " +
                  platform::FormatInt(frame) + " frames");
    // Stopping on a signal is not a hang, so it keeps status 0 even with scenarios left. With 5
    // asked for and 2 played when the frames run out, the status is 3.
    if (options.scenarios > 0 && !played() && !quitSignal) {
        std::fprintf(stderr, "autoplay: %d of %d scenarios played within %d frames\n", player.scenariosPlayed(),
                     options.scenarios, frame);
        status = 3;
    }
    // Checked last, so a failed save replaces a status of 3 with 1.
    if (!lastSaveCommitted) {
        std::fputs("autoplay: the last changes could not be saved\n", stderr);
        status = 1;
    }
    return status;
}
