// The whole game as a player meets it, measured in the real window at 1280 x 720 on the largest map template. Run
// it on the software renderer: SDL_VIDEODRIVER=offscreen build/bin/GameBench (LP_NUM_THREADS=4 is closer to a
// laptop).
//
// play (the default): one scenario played by the scripted player through injected input, from the menu through a
// new game, walks, a fast camera drag, a pause, a battle fought to its end, the final act (the days limit is moved
// to the next day so that it comes within bounded time), the final scene back to the menu, and a second new game
// quit from its world. Prints the frame times of the walks, the drag and the battles (whole frames a second, the
// mean, median, 99th percentile and worst wall time, "main" the main thread's own CPU time, "wait" the rest, spent
// waiting for the renderer's threads), with their floor (see FrameFloor.h: the picture on one opaque full-screen
// quad, the interface over it), measured untimed after every 30th drawn frame of theirs, the mean frame as a multiple
// of it and of the quad alone (drawn as the game's frames go: straight into the window; BENCH_OFFSCREEN=1 plays the
// whole session through the renderer's off-screen picture and its copy to the window, as every frame went before, to
// compare; WorldRenderBench measures the quad both ways side by side, which here would keep the picture's memory
// alive through the session it measures), the overdraw (fragments per pixel of that frame drawn again counted, and of
// its floor), and the vertices, batches and instances a drawn frame submitted; the median, 99th percentile and worst
// frame of every stage of the session and of all play (the World and Battle scenes, each scene's first frame apart);
// the time of every scene change (from the start of the frame that loads the next scene to the end of its first drawn
// frame),
// New game to a playable world, the time of every save with the main thread's CPU time and page faults in it (a hold
// far over its CPU time is the thread kept off the processor, not work) and the time of making its texts again, with
// the frame it fell in, and of every wait of a scene switch or a new world for the save before it to land, and the
// peak resident memory.
// The frames run back to back, without the frame rate cap, so the figures say what the machine can do. The worst frame
// of play and the worst that loaded a scene by main thread, and every frame of play over 33 ms of it, are named with
// their stage, their phases' times and the slowest single call in them (platform::FrameProfile). BENCH_LOG=1 adds the
// game's log, the world's readiness after Start and every frame from there over 40 ms or 15 ms of main thread, with
// its stage, scene and slowest call.
//
// startup [GAME [RUNS]]: starts the game binary (default: game beside this one) RUNS times (default 7) on one data
// folder and prints the time to the first menu frame: when the menu logged its start, and when a game told to stop
// after that frame had exited.

#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "adventure/Hero.h"
#include "adventure/Scenario.h"
#include "bench/FrameFloor.h"
#include "content/ModelTemplates.h"
#include "content/Scenes.h"
#include "content/WorldScene.h"
#include "gamedata/RulesTables.h"
#include "gamedata/ScenarioResources.h"
#include "interfaces/LoadingScreen.h"
#include "platform/Application.h"
#include "platform/Devices.h"
#include "platform/Engine.h"
#include "platform/FrameProfile.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Renderers.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/GameWindow.h"
#include "tests/support/ScriptedPlayer.h"
#include "worldgen/MapTemplate.h"
#include "worldmap/WorldMap.h"
#include "worldmap/WorldTimeEngine.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using testing_support::AutoplayPolicy;
using testing_support::ScriptedPlayer;

double Seconds(Clock::time_point t)
{
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The main thread's page faults so far: a fresh page costs a few microseconds, so a frame that grows the heap into
// pages handed back to the system shows here long before it shows in a time.
long ThreadPageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

std::string LoadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string a, b, c;
    in >> a >> b >> c;
    return a + " " + b + " " + c;
}

// A line of /proc/self/status in MB ("VmHWM", "VmRSS").
double StatusMb(const std::string& field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::strtod(line.c_str() + field.size() + 1, nullptr) / 1024.0;
    return 0.0;
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const size_t at = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1;
    return v[std::min(at, v.size() - 1)];
}

double Sum(const std::vector<double>& v)
{
    double total = 0.0;
    for (const double x : v)
        total += x;
    return total;
}

// --- Frames ---------------------------------------------------------------------------------------------------------

// One drawn frame in this many of a measured stage is followed by a probe of its floor and its overdraw.
constexpr int kProbeEvery = 30;

struct FrameTimes
{
    std::vector<double> wall;
    std::vector<double> cpu;
    int drawn = 0;
    // Of the drawn frames.
    double vertices = 0.0;
    double batches = 0.0;
    double instances = 0.0;
    // Of the probes.
    std::vector<double> floorWall;
    std::vector<double> floorCpu;
    double quadWall = 0.0; // the floor's quad without the interface, as the game's frames go
    double overdraw = 0.0;
    double floorOverdraw = 0.0;
    int probes = 0;

    void Add(double wallMs, double cpuMs, bool wasDrawn)
    {
        wall.push_back(wallMs);
        cpu.push_back(cpuMs);
        drawn += wasDrawn ? 1 : 0;
    }

    // The median, 99th percentile and worst wall time.
    void PrintPercentiles() const
    {
        std::printf("median %6.2f ms  p99 %6.2f ms  worst %7.2f ms", Median(wall), Percentile(wall, 0.99),
                    wall.empty() ? 0.0 : *std::max_element(wall.begin(), wall.end()));
    }

    void Print(const char* what) const
    {
        if (wall.empty()) {
            std::printf("%-14s no frames\n", what);
            return;
        }
        const double total = Sum(wall);
        const double main = Sum(cpu);
        const double n = static_cast<double>(wall.size());
        std::printf("%-14s %6zu frames  %6.1f fps  mean %6.2f ms  ", what, wall.size(), n * 1000.0 / total, total / n);
        PrintPercentiles();
        std::printf("  main %6.2f ms  wait %6.2f ms  drawn %3.0f%%\n", main / n, (total - main) / n, 100.0 * drawn / n);
        if (probes == 0 || floorWall.empty())
            return;
        const double floorMs = Sum(floorWall) / static_cast<double>(floorWall.size());
        // The floor's own spread says how much of the frames' spread is the machine's rather than the picture's.
        const double quadMs = quadWall / probes;
        std::printf(
            "%-14s floor %5.2f ms (median %5.2f, worst %6.2f; main %5.2f ms, %zu frames; the quad alone %5.2f ms)"
            "  frame %5.2f x floor, %5.2f x the quad  overdraw %4.2f (floor %4.2f)  vertices %7.0f  batches "
            "%5.1f  instances %6.1f a drawn frame\n",
            "", floorMs, Median(floorWall), *std::max_element(floorWall.begin(), floorWall.end()),
            Sum(floorCpu) / static_cast<double>(floorCpu.size()), floorWall.size(), quadMs, total / n / floorMs,
            total / n / quadMs, overdraw / probes, floorOverdraw / probes, vertices / std::max(1, drawn),
            batches / std::max(1, drawn), instances / std::max(1, drawn));
    }
};

// A frame of play whose main thread ran long, with where its time went.
struct SlowFrame
{
    int frame = 0;
    std::string stage;
    std::string scene;
    double wallMs = 0.0;
    double cpuMs = 0.0;
    long pageFaults = 0;
    platform::FrameProfile profile;

    void Print(const char* what) const
    {
        std::printf("  %s frame %d (%s, %s): %.1f ms of main thread, %.1f ms wall, %ld page faults\n", what, frame,
                    stage.c_str(), scene.c_str(), cpuMs, wallMs, pageFaults);
        std::printf("    phases (wall):");
        for (int p = 0; p < platform::FrameProfile::kPhases; ++p)
            if (profile.phaseMs[p] >= 0.05)
                std::printf(" %s %.1f", platform::FrameProfile::PhaseName(p), profile.phaseMs[p]);
        std::printf(" ms\n    the slowest call: %s, %.1f ms\n", profile.slowest.c_str(), profile.slowestMs);
    }
};

// The main thread's time a frame of play may take at most.
constexpr double kHitchMs = 33.0;

struct SceneChange
{
    std::string from;
    std::string to;
    double ms = 0.0;
    int frames = 0;
    long pageFaults = 0; // the main thread's, over the change's frames
};

struct Save
{
    std::string where;
    double ms = 0.0;
    double textsMs = -1.0; // making the texts again, untimed by the game, when known
    size_t bytes = 0;
    double cpuMs = -1.0; // the main thread's CPU time in the save, when known
    long pageFaults = 0;
    double frameMs = -1.0; // the wall time of the frame it fell in; -1 between frames
    int frame = -1;        // that frame's number
    // A landing awaited: the waits it took (one, unless frames were held for it) and their sum; ms is the longest.
    int waits = 0;
    double waitedMs = 0.0;
};

// --- Play
// -------------------------------------------------------------------------------------------------------------

class Session
{
public:
    Session(platform::GameWindow& window, uint64_t seed, bool offScreen)
        : window(window), screenFloor(window, offScreen), explorer({seed, AutoplayPolicy::Explore, false}),
          walker({seed, AutoplayPolicy::Cautious, false}), idler({seed, AutoplayPolicy::Idle, false}),
          again({seed + 1, AutoplayPolicy::Explore, false})
    {}

    void Play();
    void Report() const;

private:
    enum class Stage
    {
        Menu,
        Walk,
        Drag,
        Pause,
        Fight,
        FinalAct,
        Final,
        Again,
        Done,
    };

    void Frame();
    void Probe(FrameTimes& times);
    void KeepLargeTemplate();
    bool Playable() const;
    void Drive();
    void ShowWhatIsMissing();
    void Enter(Stage next, const char* why);
    const char* StageName() const;
    adventure::Hero* hero() const { return platform::FindFirst<adventure::Hero>(); }

    platform::GameWindow& window;
    bench::FrameFloor screenFloor;
    ScriptedPlayer explorer;
    ScriptedPlayer walker;
    ScriptedPlayer idler;
    ScriptedPlayer again;
    platform::LogCapture log;
    Stage stage = Stage::Menu;
    int stageFrames = 0;
    int frame = 0;

    FrameTimes walk;
    FrameTimes drag;
    FrameTimes battle;
    // Every frame, by the stage it ran in; and those of play, the World and Battle scenes' but each one's first.
    FrameTimes stages[static_cast<size_t>(Stage::Done) + 1];
    FrameTimes play;
    // The frames that loaded a scene, and the others of the World and Battle scenes drawn behind the loading screen.
    FrameTimes sceneFirst;
    FrameTimes behindLoading;
    // The worst frames of play and of loading by main thread, and every frame of play over kHitchMs.
    std::optional<SlowFrame> worstPlay;
    std::optional<SlowFrame> worstLoading;
    std::vector<SlowFrame> hitches;
    std::vector<SceneChange> changes;
    std::vector<Save> saves;
    std::vector<std::string> notes;
    std::string shownConditions;

    // The scene change under way: where it started and from which scene.
    std::optional<Clock::time_point> changeStart;
    std::string changeFrom;
    int changeFrames = 0;
    long changeFaults = 0;

    std::optional<Clock::time_point> newGamePressed;
    std::optional<Clock::time_point> startPressed;
    double toPlayableFromStart = -1.0;
    double toPlayableFromNewGame = -1.0;
    double secondToPlayable = -1.0;
    double dragCells = 0.0;
    int battles = 0;
    int battlesBeforeFight = 0;
    int dragFrames = 0;
    int heldFrames = 0;
    double heldMs = 0.0;
    Clock::time_point lastStart;
    std::optional<Clock::time_point> heldFrom;
    bool sawFinal = false;
    platform::Vector3 lastHero{0.0f};
    platform::Vector2 dragAt{0.0f};
    platform::Vector3 lastCamera{0.0f};
    float dragStep = 0.0f;
};

const char* Session::StageName() const
{
    switch (stage) {
    case Stage::Menu:
        return "new game";
    case Stage::Walk:
        return "walks";
    case Stage::Drag:
        return "drag";
    case Stage::Pause:
        return "pause";
    case Stage::Fight:
        return "fight";
    case Stage::FinalAct:
        return "final act";
    case Stage::Final:
        return "final";
    case Stage::Again:
        return "second game";
    case Stage::Done:
        return "quit";
    }
    return "";
}

void Session::Enter(Stage next, const char* why)
{
    // BENCH_SHOTS=DIR keeps the last frame drawn before each stage ends, to see what was measured.
    if (const char* shots = std::getenv("BENCH_SHOTS")) {
        std::string name = StageName();
        std::replace(name.begin(), name.end(), ' ', '-');
        const std::string file = std::string(shots) + "/" + std::to_string(frame) + "-" + name + ".png";
        window.ReadFrame().WritePng(file);
    }
    std::printf("  frame %6d: %s -> ", frame, StageName());
    stage = next;
    stageFrames = 0;
    // What malloc holds for the game (and the software renderer) against what the process keeps resident.
    const struct mallinfo2 heap = mallinfo2();
    std::printf("%s (%s), VmHWM %.0f MB, VmRSS %.0f MB, malloc in use %.0f MB of %.0f MB, textures in the renderer "
                "%.1f MB, load %s\n",
                StageName(), why, StatusMb("VmHWM"), StatusMb("VmRSS"),
                static_cast<double>(heap.uordblks + heap.hblkhd) / 1048576.0,
                static_cast<double>(heap.arena + heap.hblkhd) / 1048576.0,
                static_cast<double>(window.renderer().textureBytes()) / 1048576.0, LoadAverage().c_str());
    std::fflush(stdout);
}

// The game picks a template at random; the benchmark wants the largest, so the others go before the world starts.
void Session::KeepLargeTemplate()
{
    if (platform::SceneManager::activeSceneName() != "World")
        return;
    worldmap::WorldMap* map = worldmap::WorldMap::Find();
    if (!map || map->mapTemplates.size() <= 1)
        return;
    std::erase_if(map->mapTemplates, [](const platform::Ref<worldgen::MapTemplate>& t) {
        return t->node()->name() != "Map Template large";
    });
}

// A loading screen fully shown, neither coming nor going: it is all the player sees.
bool LoadingScreenUp()
{
    for (interfaces::LoadingScreen* screen : platform::FindAll<interfaces::LoadingScreen>())
        if (screen->node()->activeInHierarchy() && screen->showed())
            return true;
    return false;
}

// The world drawn with its HUD and the hero standing in it: a person can play.
bool Session::Playable() const
{
    if (platform::SceneManager::activeSceneName() != "World")
        return false;
    const auto* demo = platform::FindFirst<content::WorldDemo>();
    if (!demo || !demo->ready() || !hero())
        return false;
    for (const testing_support::ShownButton& b : testing_support::ShownButtons())
        if (b.name == "Hero")
            return true;
    return false;
}

// The floor of the screen the frame left and what it shaded, between frames; the frame's own figures are read first.
void Session::Probe(FrameTimes& times)
{
    times.overdraw += screenFloor.CountScreen();
    times.floorOverdraw += screenFloor.Prepare();
    for (int i = 0; i < 2; ++i) {
        const bench::FrameFloor::Cost cost = screenFloor.Measure();
        times.floorWall.push_back(cost.wallMs);
        times.floorCpu.push_back(cost.mainMs);
    }
    times.quadWall += screenFloor.Measure(false).wallMs;
    screenFloor.Drop();
    ++times.probes;
}

void Session::Frame()
{
    const std::string before = platform::SceneManager::activeSceneName();
    const size_t savesBefore = saves.size();
    const Clock::time_point start = Clock::now();
    const double cpuStart = ThreadCpuMs();
    const long faultsStart = ThreadPageFaults();
    window.PumpEvents();
    window.StepAt(Seconds(start));
    if (platform::Engine::frameHeld()) {
        // Not a frame of the game's: nothing ran or was drawn while a save's landing was awaited. A switch put off
        // by it began with the frame before.
        ++heldFrames;
        heldMs += Ms(Clock::now() - start);
        if (!heldFrom)
            heldFrom = lastStart;
        return;
    }
    const std::optional<Clock::time_point> putOffFrom = heldFrom;
    heldFrom.reset();
    lastStart = start;
    const bool drawn = platform::Devices::lastFrameDrawn();
    if (drawn)
        window.renderer().Present(window.pixelWidth(), window.pixelHeight());
    const double cpu = ThreadCpuMs() - cpuStart;
    const long faults = ThreadPageFaults() - faultsStart;
    window.renderer().Finish();
    const Clock::time_point end = Clock::now();
    const double wall = Ms(end - start);
    ++frame;
    ++stageFrames;
    for (size_t i = savesBefore; i < saves.size(); ++i) {
        saves[i].frameMs = wall;
        saves[i].frame = frame;
    }

    const std::string after = platform::SceneManager::activeSceneName();
    if ((wall > 40.0 || cpu > 15.0) && std::getenv("BENCH_LOG")) {
        if (stage == Stage::Menu && startPressed)
            std::printf("  %8.1f ms  frame %d took %.1f ms, %.1f ms on the main thread, %ld page faults\n",
                        Ms(Clock::now() - *startPressed), frame, wall, cpu, faults);
        else if (stage != Stage::Menu)
            std::printf("  frame %d (%s, %s -> %s) took %.1f ms, %.1f ms on the main thread, %ld page faults\n", frame,
                        StageName(), before.c_str(), after.c_str(), wall, cpu, faults);
    }
    const bool loadedScene = after != before;
    const bool scenePlayed = after == "World" || after == "Battle";
    // A frame drawn with the loading screen fully up shows the player that screen, not the world behind it.
    const bool covered = !loadedScene && scenePlayed && LoadingScreenUp();
    const bool inPlay = !loadedScene && !covered && scenePlayed;
    std::optional<SlowFrame>& worst = loadedScene || covered ? worstLoading : worstPlay;
    if (!worst || cpu > worst->cpuMs || (inPlay && cpu > kHitchMs)) {
        SlowFrame slow{frame, StageName(), before + " -> " + after, wall, cpu, faults, platform::FrameProfile::last()};
        if (inPlay && cpu > kHitchMs)
            hitches.push_back(slow);
        if ((inPlay || loadedScene || covered) && (!worst || cpu > worst->cpuMs))
            worst = std::move(slow);
    }
    if ((wall > 40.0 || cpu > 15.0) && std::getenv("BENCH_LOG") && stage != Stage::Menu)
        std::printf("    its slowest call: %s, %.1f ms\n", platform::FrameProfile::last().slowest.c_str(),
                    platform::FrameProfile::last().slowestMs);
    if (loadedScene) {
        changeStart = putOffFrom ? *putOffFrom : start;
        changeFrom = before;
        changeFrames = 0;
        changeFaults = faults;
    } else if (changeStart) {
        ++changeFrames;
        changeFaults += faults;
        if (drawn) {
            changes.push_back({changeFrom, after, Ms(end - *changeStart), changeFrames + 1, changeFaults});
            changeStart.reset();
        }
    }
    stages[static_cast<size_t>(stage)].Add(wall, cpu, drawn);
    if (loadedScene)
        sceneFirst.Add(wall, cpu, drawn);
    else if (covered)
        behindLoading.Add(wall, cpu, drawn);
    else if (scenePlayed)
        play.Add(wall, cpu, drawn);
    FrameTimes* measured = nullptr;
    if (after == "Battle" && !changeStart) {
        measured = &battle;
    } else if (after == "World" && stage == Stage::Drag && dragFrames > 1) {
        measured = &drag;
    } else if (after == "World" && stage == Stage::Walk) {
        if (adventure::Hero* h = hero()) {
            const platform::Vector3 at = h->position();
            if (at != lastHero && Playable())
                measured = &walk;
            lastHero = at;
        }
    }
    if (!measured)
        return;
    measured->Add(wall, cpu, drawn);
    if (!drawn)
        return;
    const platform::GlRenderer::FrameStats& stats = window.renderer().lastFrame();
    measured->vertices += static_cast<double>(stats.vertices);
    measured->batches += stats.batches;
    measured->instances += stats.instances;
    if (measured->drawn % kProbeEvery == 0)
        Probe(*measured);
}

// Between Start and a playable world: prints each of the conditions the first time it changes.
void Session::ShowWhatIsMissing()
{
    const auto* demo = platform::FindFirst<content::WorldDemo>();
    const bool loading = LoadingScreenUp();
    bool hud = false;
    for (const testing_support::ShownButton& b : testing_support::ShownButtons())
        hud = hud || b.name == "Hero";
    const std::string now = std::string("ready ") + (demo && demo->ready() ? "1" : "0") + ", hero " +
                            (hero() ? "1" : "0") + ", loading screen " + (loading ? "1" : "0") + ", HUD " +
                            (hud ? "1" : "0");
    if (now != shownConditions || frame % 20 == 0)
        std::printf("  %8.1f ms  frame %d: %s, VmRSS %.0f MB\n", Ms(Clock::now() - *startPressed), frame, now.c_str(),
                    StatusMb("VmRSS"));
    shownConditions = now;
}

void Session::Drive()
{
    KeepLargeTemplate();
    const std::string scene = platform::SceneManager::activeSceneName();
    switch (stage) {
    case Stage::Menu:
        // BENCH_LOG=1 shows the game's log as it comes, each line with its time since Start was pressed.
        if (std::getenv("BENCH_LOG") && startPressed)
            for (const std::string& line : log.Lines())
                std::printf("  %8.1f ms  %s\n", Ms(Clock::now() - *startPressed), line.c_str());
        if (std::getenv("BENCH_LOG") && startPressed)
            ShowWhatIsMissing();
        explorer.Tick();
        if (!newGamePressed && log.Contains("Autoplay: tap NewGame"))
            newGamePressed = Clock::now();
        if (!startPressed && log.Contains("Autoplay: tap Start"))
            startPressed = Clock::now();
        log.Clear();
        break;
    case Stage::Walk:
        walker.Tick();
        if (stageFrames >= 2400 || walk.wall.size() >= 1200)
            Enter(Stage::Drag, "walked");
        break;
    case Stage::Drag: {
        if (scene != "World" || !Playable()) {
            walker.Tick();
            break;
        }
        const float w = static_cast<float>(platform::Screen::width());
        const float h = static_cast<float>(platform::Screen::height());
        // Quick strokes across the screen and back, a fifth of its width each, 40 pixels a frame.
        ++dragFrames;
        if (dragStep == 0.0f) {
            dragAt = platform::Vector2(w * 0.4f, h * 0.35f);
            dragStep = 40.0f;
            platform::InputInjection::MouseDown(0, dragAt);
            break;
        }
        if (dragFrames >= 600) {
            platform::InputInjection::MouseUp(0, dragAt);
            Enter(Stage::Pause, "dragged");
            break;
        }
        const int stroke = (dragFrames / 6) % 4;
        const platform::Vector2 delta =
            stroke < 2 ? platform::Vector2(dragStep, 0.0f) : platform::Vector2(-dragStep, 0.0f);
        dragAt += delta;
        platform::InputInjection::MouseHeld(0, dragAt, delta);
        if (platform::Camera* camera = platform::Camera::main()) {
            const platform::Vector3 at = camera->node()->position();
            if (dragFrames > 2)
                dragCells += static_cast<double>(glm::length(at - lastCamera));
            lastCamera = at;
        }
        break;
    }
    case Stage::Pause: {
        // As the window does when it loses focus and gets it back.
        platform::Engine::SendPause(true);
        platform::Engine::SendPause(false);
        battlesBeforeFight = battles;
        Enter(Stage::Fight, "paused and resumed");
        break;
    }
    case Stage::Fight:
        explorer.Tick();
        // A lost battle ends the scenario: the final scene comes at once.
        if (scene == "Final") {
            sawFinal = true;
            Enter(Stage::Final, "the final scene after a lost battle");
            break;
        }
        // A gang may have attacked during the walks: this battle is the one the hero goes looking for.
        if (battles > battlesBeforeFight && Playable()) {
            Enter(Stage::FinalAct, "back from the battle");
            if (auto* scenario = platform::FindFirst<adventure::Scenario>())
                if (worldmap::WorldTimeEngine* clock = scenario->clock())
                    scenario->SetDaysLimit(clock->days() + 1);
        }
        if (stageFrames >= 20000) {
            notes.push_back("no battle within 20000 frames");
            Enter(Stage::FinalAct, "no battle");
        }
        break;
    case Stage::FinalAct:
        if (scene == "Battle")
            explorer.Tick();
        else
            idler.Tick();
        if (scene == "Final") {
            sawFinal = true;
            Enter(Stage::Final, "the final scene");
        }
        if (stageFrames >= 20000) {
            notes.push_back("the final scene not reached within 20000 frames");
            Enter(Stage::Done, "no final scene");
        }
        break;
    case Stage::Final:
        explorer.Tick();
        if (scene == "Menu" && !changeStart) {
            // A second new game, to quit from the world it makes.
            startPressed.reset();
            newGamePressed.reset();
            Enter(Stage::Again, "back in the menu");
        }
        if (stageFrames >= 6000) {
            notes.push_back("the menu not reached from the final scene within 6000 frames");
            Enter(Stage::Done, "stuck in the final scene");
        }
        break;
    case Stage::Again:
        again.Tick();
        if (!startPressed && log.Contains("Autoplay: tap Start"))
            startPressed = Clock::now();
        log.Clear();
        if (startPressed && Playable() && !changeStart) {
            secondToPlayable = Ms(Clock::now() - *startPressed);
            Enter(Stage::Done, "playable");
        }
        if (stageFrames >= 6000) {
            notes.push_back("the second game not playable within 6000 frames");
            Enter(Stage::Done, "no second game");
        }
        break;
    case Stage::Done:
        break;
    }
}

void Session::Play()
{
    gamedata::ScenarioResources::onSaving = [this, began = Clock::time_point(), cpuBegan = 0.0,
                                             faultsBegan = 0L](bool saved) mutable {
        if (!saved) {
            began = Clock::now();
            cpuBegan = ThreadCpuMs();
            faultsBegan = ThreadPageFaults();
            return;
        }
        const double total = Ms(Clock::now() - began);
        const double cpu = ThreadCpuMs() - cpuBegan;
        const long faults = ThreadPageFaults() - faultsBegan;
        // The same texts made again, untimed by the game, to tell making them from handing them to the store.
        double texts = 0.0;
        size_t bytes = 0;
        if (const gamedata::ScenarioResources* records = gamedata::ScenarioResources::Find()) {
            const Clock::time_point made = Clock::now();
            bytes = records->worldMapData.Save().size() + records->scenarioData.Save().size() +
                    records->battleData.Save().size();
            texts = Ms(Clock::now() - made);
        }
        saves.push_back({std::string(StageName()) + " in " + platform::SceneManager::activeSceneName(), total, texts,
                         bytes, cpu, faults});
    };
    // The game commits the store after every pause, resume and quit: on the store's writer, and on the quit waiting.
    platform::Engine::afterLifecycle = [this](platform::Engine::Lifecycle lifecycle) {
        const Clock::time_point began = Clock::now();
        if (lifecycle == platform::Engine::Lifecycle::Quit)
            platform::Settings().SaveBeforeExit();
        else
            platform::Settings().SaveInBackground();
        saves.push_back({std::string("store commit, ") + StageName(), Ms(Clock::now() - began)});
    };
    // A scene switch and a new world wait for the save made before them at the end of their frame's building, as
    // the game's window does: at most a slice at once, the frames held until it has landed.
    platform::Engine::SetHoldFramesForSaves(true);
    platform::SettingsStore::onWaiting = [this, began = Clock::time_point()](bool waited) mutable {
        if (!waited) {
            began = Clock::now();
            return;
        }
        const double ms = Ms(Clock::now() - began);
        // Frames are held for the landing the last wait began.
        if (platform::Engine::savesAwaited() && !saves.empty() && saves.back().waits > 0) {
            Save& awaited = saves.back();
            ++awaited.waits;
            awaited.waitedMs += ms;
            awaited.ms = std::max(awaited.ms, ms);
            return;
        }
        Save awaited{std::string("its landing awaited, ") + StageName() + " in " +
                         platform::SceneManager::activeSceneName(),
                     ms};
        awaited.waits = 1;
        awaited.waitedMs = ms;
        saves.push_back(awaited);
    };
    platform::SceneManager::LoadScene(0);
    std::string lastScene;
    while (stage != Stage::Done && frame < 60000 && !platform::Engine::quitRequested()) {
        Drive();
        Frame();
        const std::string scene = platform::SceneManager::activeSceneName();
        if (scene != lastScene) {
            std::printf("  frame %6d: scene %s, VmRSS %.0f MB\n", frame, scene.c_str(), StatusMb("VmRSS"));
            lastScene = scene;
            if (scene == "Battle")
                ++battles;
        }
        if (stage == Stage::Menu && Playable() && !changeStart) {
            const Clock::time_point now = Clock::now();
            if (startPressed)
                toPlayableFromStart = Ms(now - *startPressed);
            if (newGamePressed)
                toPlayableFromNewGame = Ms(now - *newGamePressed);
            if (worldmap::WorldMap* map = worldmap::WorldMap::Find())
                std::printf("  world %d x %d cells\n", map->width(), map->height());
            lastHero = hero()->position();
            Enter(Stage::Walk, "playable");
        }
    }
    if (stage != Stage::Done)
        notes.push_back("stopped at frame " + std::to_string(frame) + " in " + StageName());
    stage = Stage::Done;
    const Clock::time_point quit = Clock::now();
    platform::Engine::SendQuit();
    saves.push_back(
        {"quit in " + platform::SceneManager::activeSceneName() + ", all its handlers", Ms(Clock::now() - quit)});
    gamedata::ScenarioResources::onSaving = nullptr;
    platform::SettingsStore::onWaiting = nullptr;
    platform::Engine::afterLifecycle = nullptr;
    platform::Engine::SetHoldFramesForSaves(false);
}

void Session::Report() const
{
    std::printf("\nFrames (1280 x 720, LP_NUM_THREADS=%s, load %s)\n",
                std::getenv("LP_NUM_THREADS") ? std::getenv("LP_NUM_THREADS") : "unset", LoadAverage().c_str());
    walk.Print("world walk");
    drag.Print("world drag");
    battle.Print("battle");
    std::printf("camera dragged %.0f world units; battles %d; final scene %s\n", dragCells, battles,
                sawFinal ? "reached" : "not reached");
    std::printf("\nEvery frame by stage (wall time, and the main thread's own CPU time)\n");
    auto percentiles = [](const char* what, const FrameTimes& times) {
        std::printf("  %-12s %6zu frames  ", what, times.wall.size());
        times.PrintPercentiles();
        // The main thread's share tells a frame the game made long from one the rasteriser's threads did.
        std::printf("  main p99 %6.2f ms  worst %7.2f ms\n", Percentile(times.cpu, 0.99),
                    times.cpu.empty() ? 0.0 : *std::max_element(times.cpu.begin(), times.cpu.end()));
    };
    static constexpr const char* kStageNames[] = {"new game",  "walks", "drag",        "pause", "fight",
                                                  "final act", "final", "second game", "quit"};
    static_assert(std::size(kStageNames) == std::extent_v<decltype(Session::stages)>);
    for (size_t i = 0; i < std::size(stages); ++i)
        if (!stages[i].wall.empty())
            percentiles(kStageNames[i], stages[i]);
    percentiles("in play", play);
    std::printf("  (in play: every frame of the World and Battle scenes but the %zu that loaded a scene, whose worst "
                "took %.2f ms, and the %zu drawn behind the loading screen, whose worst took %.2f ms)\n",
                sceneFirst.wall.size(),
                sceneFirst.wall.empty() ? 0.0 : *std::max_element(sceneFirst.wall.begin(), sceneFirst.wall.end()),
                behindLoading.wall.size(),
                behindLoading.wall.empty() ? 0.0
                                           : *std::max_element(behindLoading.wall.begin(), behindLoading.wall.end()));
    std::printf("\nThe worst frames by main thread, where they went\n");
    if (worstPlay)
        worstPlay->Print("of play:");
    if (worstLoading)
        worstLoading->Print("that loaded a scene or ran behind the loading screen:");
    std::printf("  frames of play over %.0f ms of main thread: %zu\n", kHitchMs, hitches.size());
    for (const SlowFrame& slow : hitches)
        slow.Print("over:");
    std::printf("\nNew game to a playable world: %.0f ms from Start, %.0f ms from New game; the second game %.0f ms "
                "from Start\n",
                toPlayableFromStart, toPlayableFromNewGame, secondToPlayable);
    std::printf("\nScene changes (start of the loading frame to the end of the first frame drawn)\n");
    for (const SceneChange& c : changes)
        std::printf("  %-8s -> %-8s %8.1f ms  %3d frames  %6ld page faults\n", c.from.c_str(), c.to.c_str(), c.ms,
                    c.frames, c.pageFaults);
    std::printf("\nSaves (the main thread's hold, its CPU time and page faults in it, the texts made again; the frame "
                "each fell in)\n");
    std::vector<double> holds;
    for (const Save& s : saves) {
        if (s.cpuMs >= 0.0)
            std::printf("  %-26s %8.2f ms  (CPU %5.2f ms, %4ld page faults; texts %5.2f ms, %7zu bytes)",
                        s.where.c_str(), s.ms, s.cpuMs, s.pageFaults, s.textsMs, s.bytes);
        else if (s.waits > 1)
            std::printf("  %-26s %8.2f ms  (the longest of %d waits, %.2f ms in all, frames held between them)",
                        s.where.c_str(), s.ms, s.waits, s.waitedMs);
        else
            std::printf("  %-26s %8.2f ms", s.where.c_str(), s.ms);
        if (s.frameMs >= 0.0)
            std::printf("  frame %8.2f ms\n", s.frameMs);
        else
            std::printf("  between frames\n");
        holds.push_back(s.ms);
    }
    // Each save is timed around the call on the main thread, so its time is the main thread's hold; a frame's saves
    // and the wait for their landing are that frame's hold together.
    std::printf("  main thread's hold: longest %.2f ms, 99th percentile %.2f ms, of %zu\n",
                holds.empty() ? 0.0 : *std::max_element(holds.begin(), holds.end()), Percentile(holds, 0.99),
                saves.size());
    // The quit waits for the disk by design; the longest of the save points is the one play feels.
    const Save* longestPoint = nullptr;
    for (const Save& s : saves)
        if (s.cpuMs >= 0.0 && s.where.rfind("quit", 0) != 0 && (!longestPoint || s.ms > longestPoint->ms))
            longestPoint = &s;
    if (longestPoint)
        std::printf("  longest save point in play: %s, %.2f ms, of it %.2f ms of the main thread's CPU\n",
                    longestPoint->where.c_str(), longestPoint->ms, longestPoint->cpuMs);
    std::map<int, double> byFrame;
    for (const Save& s : saves)
        if (s.frame >= 0)
            byFrame[s.frame] += s.ms;
    double longestFrame = 0.0;
    for (const auto& [at, ms] : byFrame)
        longestFrame = std::max(longestFrame, ms);
    std::printf("  a frame's saves with their awaited landing: longest %.2f ms, of %zu frames\n", longestFrame,
                byFrame.size());
    std::printf("  frames held for a landing: %d, %.2f ms in all\n", heldFrames, heldMs);
    for (const std::string& note : notes)
        std::printf("note: %s\n", note.c_str());
    std::printf("\nPeak resident memory (VmHWM) %.1f MB, now %.1f MB\n", StatusMb("VmHWM"), StatusMb("VmRSS"));
}

bool Loaded(const platform::LoadResult& loaded)
{
    for (const platform::LoadError& error : loaded.errors())
        std::fprintf(stderr, "%s\n", error.ToString().c_str());
    return static_cast<bool>(loaded);
}

int RunPlay(uint64_t seed)
{
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("gamebench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    platform::SetLogToStderr(false);
    content::RegisterScenes();
    platform::SetSettings(platform::SettingsStore::OpenFile((data / "settings.db").string()));
    platform::Random::Seed(seed);
    if (!Loaded(gamedata::RulesTables::Load()))
        return 1;
    gamedata::RulesTables::RegisterScenarioResourcesTemplate();
    if (!Loaded(content::LoadModelTemplates(*gamedata::RulesTables::current())))
        return 1;

    platform::WindowSettings settings;
    settings.width = 1280;
    settings.height = 720;
    settings.hidden = true;
    std::unique_ptr<platform::GameWindow> window = platform::GameWindow::Open(settings);
    if (!window) {
        std::fputs("GameBench: no OpenGL 3.3 context (try SDL_VIDEODRIVER=offscreen)\n", stderr);
        return 1;
    }
    std::printf("GameBench play: seed %llu, %s, data %s, load %s, VmHWM %.0f MB\n",
                static_cast<unsigned long long>(seed), window->renderer().software() ? "software renderer" : "GPU",
                data.c_str(), LoadAverage().c_str(), StatusMb("VmHWM"));
    const bool offScreen = std::getenv("BENCH_OFFSCREEN") && std::string(std::getenv("BENCH_OFFSCREEN")) == "1";
    window->KeepFramesAsPictures(offScreen);
    if (offScreen)
        std::printf("every frame through the renderer's off-screen picture (BENCH_OFFSCREEN=1)\n");
    // Where each frame's time goes, to name what makes the slow ones slow; a clock read round every call.
    platform::FrameProfile::SetOn(true);
    int status = 0;
    {
        Session session(*window, seed, offScreen);
        session.Play();
        session.Report();
    }
    platform::FrameProfile::SetOn(false);
    platform::Engine::Reset();
    window.reset();
    std::filesystem::remove_all(data);
    return status;
}

// --- Start-up -------------------------------------------------------------------------------------------------------

struct StartRun
{
    double menuLine = -1.0; // ms to the menu's first log line
    double exited = -1.0;   // ms to the exit of a game stopped after its first menu frame
};

// The game's frames up to the menu's first one: the boot scene runs two (the second loads the menu), and the third
// draws the menu.
constexpr int kFramesToMenu = 3;

StartRun StartGame(const std::string& binary, const std::string& dataDir)
{
    StartRun run;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    const std::string frames = std::to_string(kFramesToMenu);
    std::vector<std::string> args = {binary, "--frames", frames, "--data-dir", dataDir, "--seed", "1"};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return run;
    }
    std::string output;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        output.append(buffer, static_cast<size_t>(n));
        if (run.menuLine < 0.0 && output.find("Menu: sound") != std::string::npos)
            run.menuLine = Ms(Clock::now() - start);
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exited = Ms(Clock::now() - start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "GameBench: the game ended with status %d:\n%s\n", status, output.c_str());
    return run;
}

int RunStartup(std::string binary, int runs)
{
    if (binary.empty()) {
        std::error_code ec;
        binary = (std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "game").string();
    }
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("gamebench-start-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::printf("GameBench startup: %s, %d runs, --frames %d, load %s\n", binary.c_str(), runs, kFramesToMenu,
                LoadAverage().c_str());
    std::vector<double> lines;
    std::vector<double> exits;
    for (int i = 0; i < runs; ++i) {
        const StartRun run = StartGame(binary, data.string());
        std::printf("  run %d: menu logged %7.1f ms, exited %7.1f ms\n", i + 1, run.menuLine, run.exited);
        lines.push_back(run.menuLine);
        exits.push_back(run.exited);
    }
    std::printf("median: menu logged %.1f ms, exited after the first menu frame %.1f ms (load %s)\n", Median(lines),
                Median(exits), LoadAverage().c_str());
    std::filesystem::remove_all(data);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "play";
    if (mode == "startup")
        return RunStartup(argc > 2 ? argv[2] : "", argc > 3 ? std::atoi(argv[3]) : 7);
    if (mode == "play")
        return RunPlay(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1);
    std::fprintf(stderr, "usage: GameBench [play [SEED] | startup [GAME [RUNS]]]\n");
    return 2;
}
