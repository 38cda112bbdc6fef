// The fog of war while the camera is dragged fast across the largest world (the large template, generated once with
// a fixed seed, fog lifted along a winding trail): the window, 133 x 63 cells, moves a cell every time.
//
// CellChange: the CPU work of one camera-cell change alone: the window as one texture (the game's way) against a
// quad per cell shown or hidden (the way it replaced), both from the same fog.
// DragFrame (with a GL context; run on the software renderer with SDL_VIDEODRIVER=offscreen): a whole frame at
// 1280 x 720 in which the camera moves a cell, the fog drawn either way over the world's picture and the mini map.
// "cpu_ms" is the engine step and the present (update, culling, draw submission), "gl_ms" the wait for the renderer
// to finish; quality 6 draws with multisampling, quality 1 without.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "content/WorldFog.h"
#include "gamedata/ScenarioResources.h"
#include "platform/Application.h"
#include "platform/Devices.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Renderers.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/GameWindow.h"
#include "worldgen/LandscapeGenerator.h"
#include "worldgen/MapTemplate.h"
#include "worldgen/WorldGenerator.h"
#include "worldmap/DynamicCamera.h"
#include "worldmap/FogOfWar.h"
#include "worldmap/MapRenderer.h"
#include "worldmap/MiniMap.h"
#include "worldmap/WorldMap.h"
#include "worldmap/WorldShaders.h"
#include "worldmap/WorldView.h"

using namespace platform;

namespace {

constexpr uint64_t kSeed = 1;

GameWindow* window = nullptr;
gamedata::ScenarioResources* resources = nullptr;
worldmap::WorldMap* map = nullptr;
worldmap::DynamicCamera* rig = nullptr;
worldmap::FogOfWar* fog = nullptr;
Node* quadWindow = nullptr;
std::vector<MeshRenderer*> quads;

bool Generate()
{
    SceneManager::Register("Generate", [](Scene&) {});
    SceneManager::LoadScene("Generate");
    Engine::Step(0.0f);
    Random::Seed(kSeed);
    Node* node = Node::Create("World");
    auto* landscape = node->AddComponent<worldgen::LandscapeGenerator>();
    auto* mapTemplate = node->AddComponent<worldgen::MapTemplate>();
    if (!landscape->Load("data/landscape") || !mapTemplate->Load("large"))
        return false;
    auto* generator = node->AddComponent<worldgen::WorldGenerator>();
    generator->landscapeGenerator = landscape;
    generator->seed = kSeed;
    bool done = false;
    generator->Generate(*mapTemplate, [&](worldgen::WorldGenerator*) { done = true; });
    while (!done) {
        Engine::Step();
        std::this_thread::yield();
    }
    // Kept across the scene change, as the game keeps it.
    resources = Node::Create("ScenarioResources")->AddComponent<gamedata::ScenarioResources>();
    resources->CreateMapData(*generator);
    return true;
}

// The hero's trail: a sine across the map, the fog lifted round every third cell of it.
void LiftTrail()
{
    worldgen::WorldMapData& record = resources->worldMapData;
    for (int32_t x = 0; x < record.width; x += 3) {
        const float y =
            static_cast<float>(record.height) *
            (0.5f + 0.35f * std::sin(static_cast<float>(x) * 6.2831853f / static_cast<float>(record.width)));
        map->SetFog(map->MapToWorldPoint(x, static_cast<int32_t>(y), true), 5.0f, 0);
    }
}

void BuildScene(Scene&)
{
    Node* rigNode = Node::Create("Camera Rig");
    Node* lens = Node::Create("Main Camera", rigNode);
    lens->SetLocalPosition(Vector3(0.0f, 0.0f, -10.0f));
    auto* camera = lens->AddComponent<Camera>();
    camera->isMain = true;
    camera->orthographicSize = 20.0f;
    camera->farClipPlane = 100.0f;
    camera->backgroundColor = Color{0.06f, 0.1f, 0.2f, 1.0f};
    rig = rigNode->AddComponent<worldmap::DynamicCamera>();
    rig->gameCamera = camera;

    Node* mapNode = Node::Create("World Map");
    map = mapNode->AddComponent<worldmap::WorldMap>();
    map->mapRenderer = mapNode->AddComponent<worldmap::MapRenderer>();
    Node* viewNode = Node::Create("World View", mapNode);
    auto* view = viewNode->AddComponent<worldmap::WorldView>();
    Node* plane = Node::Create("Plane View", viewNode);
    auto quad = std::make_shared<Mesh>();
    quad->SetVertices({{-0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}});
    quad->SetUVs({{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}});
    quad->SetTriangles({0, 1, 2, 0, 2, 3});
    plane->AddComponent<MeshFilter>()->SetSharedMesh(quad);
    view->viewMaterial = std::make_shared<Material>("Unlit/Texture");
    plane->AddComponent<MeshRenderer>()->SetSharedMaterial(view->viewMaterial);
    plane->SetActive(false);
    view->planeView = plane;

    const content::WorldFogObjects objects = content::AddWorldFog(map, rig, nullptr);
    fog = objects.fog;

    // The replaced way: a quad per window cell, with the window's own material.
    quadWindow = Node::Create("Quad Fog");
    auto material = std::make_shared<Material>("Unlit/Transparent");
    material->SetColor(Color{0.149f, 0.18f, 0.243f, 1.0f});
    material->renderQueue = 1000;
    for (int32_t j = 0; j <= 2 * fog->height; ++j) {
        for (int32_t i = 0; i <= 2 * fog->width; ++i) {
            Node* n = Node::Create("FogElement", quadWindow);
            n->SetLocalPosition(
                Vector3(static_cast<float>(i - fog->width), static_cast<float>(fog->height - j), -2.0f));
            n->AddComponent<MeshFilter>()->SetSharedMesh(quad);
            auto* r = n->AddComponent<MeshRenderer>();
            r->SetSharedMaterial(material);
            quads.push_back(r);
        }
    }
    quadWindow->SetActive(false);
}

// The next cell of a sweep across the map, row by row, a cell a call.
Vector3 NextCell()
{
    static int32_t step = 0;
    const int32_t w = map->width();
    const int32_t row = (step / w) % map->height();
    const int32_t col = (row % 2 == 0) ? step % w : w - 1 - step % w;
    ++step;
    return map->MapToWorldPoint(col, row, false);
}

// The quad window at the camera's cell, shown or hidden one by one.
void UpdateQuads()
{
    quadWindow->SetPosition(map->MapToWorldPoint(map->WorldToMapPoint(rig->position()), false));
    const worldmap::FogOfWar::Point c = map->WorldToMapPoint(rig->position());
    size_t k = 0;
    for (int32_t j = 0; j <= 2 * fog->height; ++j)
        for (int32_t i = 0; i <= 2 * fog->width; ++i)
            quads[k++]->SetEnabled(map->GetFog(c.x + i - fog->width, c.y + j - fog->height, 1) == 1);
}

void UseQuads(bool value)
{
    quadWindow->SetActive(value);
    if (worldmap::FogElement* plane = fog->windowElement())
        plane->node()->SetActive(!value);
}

void CellChange(benchmark::State& state)
{
    const bool byQuads = state.range(0) == 1;
    UseQuads(byQuads);
    state.SetLabel(byQuads ? "quads" : "texture");
    for (auto _ : state) {
        rig->SetPosition(NextCell());
        if (byQuads)
            UpdateQuads();
    }
    UseQuads(false);
}
BENCHMARK(CellChange)->ArgName("quads")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void DragFrame(benchmark::State& state)
{
    const bool byQuads = state.range(0) == 1;
    UseQuads(byQuads);
    state.SetLabel(byQuads ? "quads" : "texture");
    rig->gameCamera->orthographicSize = static_cast<float>(state.range(1));
    Application::SetQualityLevel(static_cast<int>(state.range(2)));
    double cpu = 0.0;
    double gl = 0.0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto start = Clock::now();
        rig->SetPosition(NextCell());
        if (byQuads)
            UpdateQuads();
        Engine::Step();
        window->renderer().Present(window->pixelWidth(), window->pixelHeight());
        const auto stepped = Clock::now();
        window->renderer().Finish();
        const auto finished = Clock::now();
        cpu += std::chrono::duration<double, std::milli>(stepped - start).count();
        gl += std::chrono::duration<double, std::milli>(finished - stepped).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["cpu_ms"] = cpu / n;
    state.counters["gl_ms"] = gl / n;
    state.counters["msaa"] = Application::msaaSamples();
    UseQuads(false);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    SetLogToStderr(false);
    SetSettings(SettingsStore::InMemory());
    worldmap::RegisterWorldShaders();
    WindowSettings settings;
    settings.width = 1280;
    settings.height = 720;
    settings.hidden = true;
    std::unique_ptr<GameWindow> opened = GameWindow::Open(settings);
    window = opened.get();
    if (!window) {
        std::fputs("FogBench: no OpenGL context, the CPU benchmarks only (try SDL_VIDEODRIVER=offscreen)\n", stderr);
        Devices::UseHeadless();
    } else {
        Devices::SetSkipUnchangedFrames(false);
        BENCHMARK(DragFrame)
            ->ArgNames({"quads", "size", "quality"})
            ->Args({0, 20, 6})
            ->Args({1, 20, 6})
            ->Args({0, 30, 6})
            ->Args({1, 30, 6})
            ->Args({0, 20, 1})
            ->Args({1, 20, 1})
            ->Args({0, 30, 1})
            ->Args({1, 30, 1})
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    if (!Generate()) {
        std::fputs("FogBench: the large template or the landscape did not load\n", stderr);
        return 1;
    }
    SceneManager::Register("FogBench", BuildScene);
    SceneManager::LoadScene("FogBench");
    Engine::StepFrames(2);
    map->Load(resources);
    LiftTrail();
    if (auto* view = platform::FindFirst<worldmap::WorldView>())
        view->Show(resources->worldMapData);
    map->RenderWorld();
    Engine::StepFrames(2);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    quads.clear();
    Engine::Reset();
    return 0;
}
