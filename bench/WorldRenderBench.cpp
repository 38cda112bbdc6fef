// The World scene drawn by the real renderer on the largest map template, at 1280 x 720. Run it on the software
// renderer with SDL_VIDEODRIVER=offscreen (LP_NUM_THREADS=4 is closer to a player's laptop).
//
// The scenario's opening dialog is tapped away first, as a player does, so that the frames show the map and its HUD.
//
// Drag: a scripted fast drag, the camera moving a third of a cell every frame across the middle of the map, a hundred
// cells from west of its centre to east of it (18 pixels of the 720-pixel window at the default zoom, whose view is
// 13 cells high; 11 at the farthest, 22 cells high), at a zoom level ("zoom", in percent: 50 is the default, 100 the
// farthest), over the map under the fog a new game leaves ("explored" 0) or with the whole map explored and its fog
// gone (1, as the pictures show it; the fogged runs come first). "main_ms" is the main thread's own CPU time
// per frame (the engine step, the draw lists and the submission), "gl_ms" the rest of the frame's wall time, spent
// waiting for the renderer's threads to rasterise it; "fps" whole frames a second; "vertices" and "batches" those
// submitted a frame, on average. Every tenth frame, untimed, measures the floor of the screen as it stands (see
// FrameFloor.h: the picture on one opaque full-screen quad, the interface over it): "floor_ms" its whole frame,
// "floor_main_ms" its main thread, "x_floor" the drag's mean frame over the floor's, "quad_ms" the quad alone without
// the interface, "x_quad" the drag's mean frame over it, "quad_picture_ms" the quad through the renderer's off-screen
// picture and its copy to the window (every frame's way before frames went straight to the window; BENCH_OFFSCREEN=1
// draws the whole benchmark so, to compare); and counts what is shaded:
// "overdraw" the fragments per pixel of the frame drawn again counted, "floor_overdraw" those of its floor. "load" is
// the machine's load average over the last minute when the run ends, the machine being shared.
// Still: the same with the camera at rest, frames left undrawn when nothing changed, as the window runs them.
// BuildNodes: making the render nodes of the whole map, as at world start and again after every battle.
//
// WORLD_SHOTS=DIR writes pictures of three spots at two zoom levels into DIR instead, the same on every run, for
// comparing what the player sees before and after a change to the renderer.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/FrameFloor.h"
#include "content/Scenes.h"
#include "content/WorldArt.h"
#include "content/WorldScene.h"
#include "platform/Application.h"
#include "platform/Devices.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Renderers.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/GameWindow.h"
#include "tests/support/PlayerSenses.h"
#include "ui/UIManager.h"
#include "worldgen/MapTemplate.h"
#include "worldgen/WorldGenerator.h"
#include "worldmap/CreepRenderer.h"
#include "worldmap/DynamicCamera.h"
#include "worldmap/FogOfWar.h"
#include "worldmap/MapRenderer.h"
#include "worldmap/Road.h"
#include "worldmap/WorldMap.h"

using namespace platform;

namespace {

using Clock = std::chrono::steady_clock;

GameWindow* window = nullptr;
content::WorldDemo* demo = nullptr;
bench::FrameFloor* screenFloor = nullptr;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double LoadAverage()
{
    std::FILE* file = std::fopen("/proc/loadavg", "r");
    if (!file)
        return -1.0;
    char text[32] = {};
    const bool read = std::fgets(text, sizeof text, file) != nullptr;
    std::fclose(file);
    // The locale's decimal point is the C locale's here: the benchmark never sets one.
    return read ? std::strtod(text, nullptr) : -1.0;
}

double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// One frame as the window runs it; adds the main thread's CPU time and the rest of the frame's wall time.
void RunFrame(double& cpu, double& gpu)
{
    const Clock::time_point start = Clock::now();
    const double cpuStart = ThreadCpuMs();
    Engine::Step();
    if (Devices::lastFrameDrawn())
        window->renderer().Present(window->pixelWidth(), window->pixelHeight());
    window->renderer().Finish();
    const double used = ThreadCpuMs() - cpuStart;
    cpu += used;
    gpu += Ms(Clock::now() - start) - used;
}

bool explored = false;

// The whole map explored: no fog over it.
void Explore()
{
    if (explored)
        return;
    std::fill(demo->map->data().fogsMap.begin(), demo->map->data().fogsMap.end(), uint8_t{0});
    FindFirst<worldmap::FogOfWar>()->UpdateFog();
    explored = true;
}

void Drag(benchmark::State& state)
{
    worldmap::DynamicCamera* rig = demo->rig.get();
    rig->SetZoom(static_cast<float>(state.range(0)) / 100.0f, false);
    if (state.range(1))
        Explore();
    const worldgen::WorldMapData& data = demo->map->data();
    const float w = static_cast<float>(data.width);
    const float h = static_cast<float>(data.height);
    float x = std::max(0.0f, w * 0.5f - 50.0f);
    double cpu = 0.0;
    double gpu = 0.0;
    double vertices = 0.0;
    double batches = 0.0;
    double overdraw = 0.0;
    double floorOverdraw = 0.0;
    double floorWall = 0.0;
    double floorMain = 0.0;
    double quadWall = 0.0;
    double quadPictureWall = 0.0;
    int probes = 0;
    int floorFrames = 0;
    int frames = 0;
    for (auto _ : state) {
        x += 0.33f;
        if (x > w)
            x = 0.0f;
        rig->SetPosition(Vector3(x, -h * 0.5f + 10.0f * std::sin(x * 0.05f), 0.0f));
        RunFrame(cpu, gpu);
        vertices += static_cast<double>(window->renderer().lastFrame().vertices);
        batches += window->renderer().lastFrame().batches;
        if (++frames % 10 == 0) {
            state.PauseTiming();
            overdraw += screenFloor->CountScreen();
            floorOverdraw += screenFloor->Prepare(true);
            for (int i = 0; i < 2; ++i) {
                const bench::FrameFloor::Cost cost = screenFloor->Measure();
                floorWall += cost.wallMs;
                floorMain += cost.mainMs;
                ++floorFrames;
            }
            quadWall += screenFloor->Measure(false).wallMs;
            quadPictureWall += screenFloor->Measure(false, bench::FrameFloor::Way::ThroughPicture).wallMs;
            screenFloor->Drop();
            ++probes;
            state.ResumeTiming();
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["main_ms"] = cpu / n;
    state.counters["gl_ms"] = gpu / n;
    state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["batches"] = batches / n;
    state.counters["vertices"] = vertices / n;
    if (probes > 0) {
        const double floorMs = floorWall / floorFrames;
        state.counters["floor_ms"] = floorMs;
        state.counters["floor_main_ms"] = floorMain / floorFrames;
        state.counters["x_floor"] = (cpu + gpu) / n / floorMs;
        state.counters["quad_ms"] = quadWall / probes;
        state.counters["quad_picture_ms"] = quadPictureWall / probes;
        state.counters["x_quad"] = (cpu + gpu) / n / (quadWall / probes);
        state.counters["overdraw"] = overdraw / probes;
        state.counters["floor_overdraw"] = floorOverdraw / probes;
    }
    state.counters["msaa"] = window->renderer().software() ? 0 : Application::msaaSamples();
    state.counters["load"] = LoadAverage();
}
// The same path every run, a hundred cells of it, so that runs compare.
BENCHMARK(Drag)
    ->ArgNames({"zoom", "explored"})
    ->Args({50, 0})
    ->Args({100, 0})
    ->Args({50, 1})
    ->Args({100, 1})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void Still(benchmark::State& state)
{
    demo->rig->SetZoom(0.5f, false);
    double cpu = 0.0;
    double gpu = 0.0;
    Devices::SetSkipUnchangedFrames(true);
    for (int i = 0; i < 3; ++i)
        RunFrame(cpu, gpu);
    cpu = gpu = 0.0;
    int drawn = 0;
    for (auto _ : state) {
        RunFrame(cpu, gpu);
        drawn += Devices::lastFrameDrawn() ? 1 : 0;
    }
    Devices::SetSkipUnchangedFrames(false);
    const double n = static_cast<double>(state.iterations());
    state.counters["main_ms"] = cpu / n;
    state.counters["gl_ms"] = gpu / n;
    state.counters["drawn"] = static_cast<double>(drawn) / n;
}
BENCHMARK(Still)->Unit(benchmark::kMillisecond)->UseRealTime();

void BuildNodes(benchmark::State& state)
{
    worldmap::WorldMap* map = demo->map.get();
    for (auto _ : state) {
        Node* node = Node::Create("Bench Renderer");
        auto* renderer = node->AddComponent<worldmap::MapRenderer>();
        auto* creep = node->AddComponent<worldmap::CreepRenderer>();
        auto* roads = node->AddComponent<worldmap::RoadManager>();
        roads->worldMap = map;
        renderer->creepRenderer = creep;
        renderer->batchRegions = demo->map->mapRenderer->batchRegions;
        content::SetUpWorldArt(*renderer, *creep, *roads);
        renderer->Init(map);
        renderer->RenderRect(0, 0, map->width(), map->height());
        state.PauseTiming();
        Destroy(node);
        Engine::Step();
        state.ResumeTiming();
    }
}
BENCHMARK(BuildNodes)->Unit(benchmark::kMillisecond)->Iterations(3);

// Taps the opening dialog's Ok once it shows and waits for it to go; false when it stays.
bool CloseOpeningDialog()
{
    int tappedAt = -1;
    for (int i = 0; i < 600; ++i) {
        const std::vector<testing_support::ShownButton> shown = testing_support::ShownButtons();
        const testing_support::ShownButton* ok = testing_support::FindButton(shown, "Ok");
        if (!ok && (tappedAt >= 0 || i >= 120))
            return true;
        if (ok && (tappedAt < 0 || i - tappedAt >= 60)) {
            InputInjection::MouseDown(0, ok->screen);
            InputInjection::MouseUp(0, ok->screen);
            tappedAt = i;
        }
        window->PumpEvents();
        Engine::Step();
    }
    return false;
}

// Each spot after the same frames from the same draws, so two builds that draw alike write the same pixels.
int WriteShots(const std::string& folder)
{
    const worldgen::WorldMapData& data = demo->map->data();
    const float w = static_cast<float>(data.width);
    const float h = static_cast<float>(data.height);
    struct Spot
    {
        const char* name;
        float x, y;
    };
    const Spot spots[] = {{"west", 0.3f, 0.4f}, {"centre", 0.5f, 0.5f}, {"east", 0.75f, 0.65f}};
    // The world itself: no fog over it and no interface in front of it.
    Explore();
    if (ui::UIManager* manager = ui::UIManager::current())
        if (Camera* camera = manager->uiCamera.get())
            camera->SetEnabled(false);
    for (const int zoom : {50, 100})
        for (const Spot& spot : spots) {
            Random::Seed(11);
            demo->rig->SetZoom(static_cast<float>(zoom) / 100.0f, false);
            demo->rig->SetPosition(Vector3(spot.x * w, -spot.y * h, 0.0f));
            for (int i = 0; i < 40; ++i)
                Engine::Step();
            window->renderer().Finish();
            const std::string path = folder + "/" + spot.name + "_" + std::to_string(zoom) + ".png";
            if (!window->renderer().ReadScreen().WritePng(path)) {
                std::fprintf(stderr, "WorldRenderBench: cannot write %s\n", path.c_str());
                return 1;
            }
        }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    SetLogToStderr(false);
    SetSettings(SettingsStore::InMemory());
    WindowSettings settings;
    settings.width = 1280;
    settings.height = 720;
    settings.hidden = true;
    std::unique_ptr<GameWindow> opened = GameWindow::Open(settings);
    if (!opened) {
        std::fputs("WorldRenderBench: no OpenGL 3.3 context (try SDL_VIDEODRIVER=offscreen)\n", stderr);
        return 1;
    }
    window = opened.get();
    const bool offScreen = std::getenv("BENCH_OFFSCREEN") && std::string(std::getenv("BENCH_OFFSCREEN")) == "1";
    window->KeepFramesAsPictures(offScreen);
    auto floorOfTheScreen = std::make_unique<bench::FrameFloor>(*window, offScreen);
    screenFloor = floorOfTheScreen.get();
    Application::SetQualityLevel(6);
    Devices::SetSkipUnchangedFrames(false);
    content::RegisterScenes();
    SceneManager::LoadScene("World");
    Engine::Step();
    worldmap::WorldMap* map = worldmap::WorldMap::Find();
    std::erase_if(map->mapTemplates,
                  [](const Ref<worldgen::MapTemplate>& t) { return t->node()->name() != "Map Template large"; });
    map->generator->seed = 5;
    // WORLD_BATCH=0 draws one renderer per tile, for comparing.
    if (const char* batch = std::getenv("WORLD_BATCH"); batch && std::string(batch) == "0")
        map->mapRenderer->batchRegions = false;
    demo = FindFirst<content::WorldDemo>();
    // Pictures start from the same clock whatever number of frames the generation took.
    const bool shots = std::getenv("WORLD_SHOTS") && *std::getenv("WORLD_SHOTS");
    if (shots)
        Time::SetTimeScale(0.0f);
    for (int i = 0; i < 1000000 && !demo->ready(); ++i) {
        Engine::Step();
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    if (!demo->ready()) {
        std::fputs("WorldRenderBench: the world was never built\n", stderr);
        return 1;
    }
    std::fprintf(stderr, "WorldRenderBench: %d x %d cells\n", map->width(), map->height());
    if (shots) {
        // The pictures as the renderer's own picture draws them, which a frame straight into the window is not to
        // the bit.
        window->KeepFramesAsPictures(true);
        Time::SetTimeScale(1.0f);
        const int failed = WriteShots(std::getenv("WORLD_SHOTS"));
        Engine::Reset();
        return failed;
    }
    if (!CloseOpeningDialog()) {
        std::fputs("WorldRenderBench: the opening dialog does not go\n", stderr);
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    floorOfTheScreen.reset();
    Engine::Reset();
    return 0;
}
