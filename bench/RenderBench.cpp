// The GL renderer at world scale: the device fixture scene with 30,000 tile quads and a fog window of 8,060 quads
// (130 x 62) added, drawn at 1280 x 720. Run it on the software renderer with SDL_VIDEODRIVER=offscreen.
//
// Frame: a whole frame (engine step, draw, resolve, present) waited out with glFinish; "fps" is frames per second.
// CullAndBatch: the CPU part of one camera's draw alone (gathering, frustum culling, sorting and batching).
// The camera size is the argument: 20 and 30 are the world camera's zoom range, 80 shows the whole map at once.
// CullAndBatchPerCamera: the same for each of the scene's four cameras.
// FrameUnchanged: a frame in which nothing changed, left undrawn as the window does.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "content/DeviceTestScene.h"
#include "platform/Application.h"
#include "platform/Devices.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Renderers.h"
#include "platform/SettingsStore.h"
#include "platform/gl/DrawList.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/GameWindow.h"
#include "worldmap/WorldShaders.h"

using namespace platform;

namespace {

constexpr int kMapWidth = 200;
constexpr int kMapHeight = 150;
constexpr int kFogWidth = 130;
constexpr int kFogHeight = 62;

GameWindow* window = nullptr;
Camera* worldCamera = nullptr;
std::vector<MeshRenderer*> fog;
std::vector<bool> fogShown; // as built

std::shared_ptr<Mesh> UnitQuad()
{
    auto m = std::make_shared<Mesh>();
    m->SetVertices({{-0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}});
    m->SetUVs({{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}});
    m->SetTriangles({0, 1, 2, 0, 2, 3});
    return m;
}

std::shared_ptr<Texture2D> Swatch(Color a, Color b)
{
    auto t = std::make_shared<Texture2D>(16, 16, Texture2D::Format::RGB24);
    t->filterMode = Texture::Filter::Point;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            t->SetPixel(x, y, (x / 4 + y / 4) % 2 ? a : b);
    t->Apply();
    return t;
}

// The world layer under the fixture: tiles in four looks, and the fog window over them.
void BuildWorld(Scene&)
{
    auto quad = UnitQuad();
    std::vector<std::shared_ptr<Material>> looks;
    const Color pairs[][2] = {{{0.2f, 0.5f, 0.2f, 1}, {0.25f, 0.55f, 0.25f, 1}},
                              {{0.1f, 0.3f, 0.6f, 1}, {0.12f, 0.35f, 0.65f, 1}},
                              {{0.5f, 0.45f, 0.3f, 1}, {0.55f, 0.5f, 0.35f, 1}},
                              {{0.4f, 0.4f, 0.4f, 1}, {0.45f, 0.45f, 0.45f, 1}}};
    for (const auto& p : pairs) {
        auto m = std::make_shared<Material>("Unlit/Texture");
        m->SetMainTexture(Swatch(p[0], p[1]));
        looks.push_back(m);
    }
    Node* tiles = Node::Create("Tiles");
    tiles->SetLocalPosition(Vector3(0.0f, 0.0f, 5.0f));
    for (int y = 0; y < kMapHeight; ++y) {
        for (int x = 0; x < kMapWidth; ++x) {
            Node* n = Node::Create("Tile", tiles);
            n->SetLocalPosition(
                Vector3(static_cast<float>(x - kMapWidth / 2), static_cast<float>(kMapHeight / 2 - y), 0));
            n->AddComponent<MeshFilter>()->SetSharedMesh(quad);
            n->AddComponent<MeshRenderer>()->SetSharedMaterial(looks[static_cast<size_t>((x * 7 + y * 3) % 4)]);
        }
    }
    auto fogPicture = std::make_shared<Texture2D>(4, 4);
    fogPicture->SetPixels(std::vector<Color>(16, Color::Clear()));
    fogPicture->Apply();
    auto fogLook = std::make_shared<Material>("Game/Fog");
    fogLook->SetMainTexture(fogPicture);
    Node* fogWindow = Node::Create("Fog");
    fogWindow->SetLocalPosition(Vector3(0.0f, 0.0f, 4.0f));
    for (int j = 0; j <= 2 * (kFogHeight / 2); ++j) {
        for (int i = 0; i < kFogWidth; ++i) {
            Node* n = Node::Create("FogElement", fogWindow);
            n->SetLocalPosition(
                Vector3(static_cast<float>(i - kFogWidth / 2), static_cast<float>(kFogHeight / 2 - j), 0));
            n->AddComponent<MeshFilter>()->SetSharedMesh(quad);
            auto* r = n->AddComponent<MeshRenderer>();
            r->SetSharedMaterial(fogLook);
            r->SetEnabled((i + j) % 3 != 0);
            fog.push_back(r);
            fogShown.push_back(r->enabled());
        }
    }
}

void Frame(benchmark::State& state)
{
    worldCamera->orthographicSize = static_cast<float>(state.range(0));
    Application::SetQualityLevel(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        Engine::Step();
        window->renderer().Present(window->pixelWidth(), window->pixelHeight());
        window->renderer().Finish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["batches"] = window->renderer().lastFrame().batches;
    state.counters["instances"] = window->renderer().lastFrame().instances;
    state.counters["msaa"] = Application::msaaSamples();
}
BENCHMARK(Frame)
    ->ArgNames({"size", "quality"})
    ->Args({20, 6})
    ->Args({30, 6})
    ->Args({80, 6})
    ->Args({20, 1})
    ->Args({30, 1})
    ->Args({80, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A fast drag: every frame the fog window moves a cell and a third of its quads flip.
void FrameWithFogToggles(benchmark::State& state)
{
    worldCamera->orthographicSize = 20.0f;
    Application::SetQualityLevel(6);
    int shift = 0;
    for (auto _ : state) {
        ++shift;
        for (size_t i = 0; i < fog.size(); ++i)
            if ((i + static_cast<size_t>(shift)) % 3 == 0)
                fog[i]->SetEnabled(!fog[i]->enabled());
        Engine::Step();
        window->renderer().Present(window->pixelWidth(), window->pixelHeight());
        window->renderer().Finish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    for (size_t i = 0; i < fog.size(); ++i)
        fog[i]->SetEnabled(fogShown[i]);
}
BENCHMARK(FrameWithFogToggles)->Unit(benchmark::kMillisecond)->UseRealTime();

// A frame of the same scene when nothing changed (the sparks put out) and unchanged frames are skipped, as the
// window runs them.
void FrameUnchanged(benchmark::State& state)
{
    worldCamera->orthographicSize = 20.0f;
    Application::SetQualityLevel(6);
    Node* sparks = FindActiveNode("Sparks");
    if (sparks)
        sparks->SetActive(false);
    Devices::SetSkipUnchangedFrames(true);
    Engine::Step();
    for (auto _ : state) {
        Engine::Step();
        if (Devices::lastFrameDrawn())
            window->renderer().Present(window->pixelWidth(), window->pixelHeight());
        window->renderer().Finish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawn"] = Devices::lastFrameDrawn() ? 1 : 0;
    Devices::SetSkipUnchangedFrames(false);
    if (sparks)
        sparks->SetActive(true);
}
BENCHMARK(FrameUnchanged)->Unit(benchmark::kMillisecond)->UseRealTime();

void CullAndBatch(benchmark::State& state)
{
    worldCamera->orthographicSize = static_cast<float>(state.range(0));
    DrawList list;
    for (auto _ : state) {
        list.Build(*worldCamera);
        benchmark::DoNotOptimize(list.batches().data());
    }
    state.counters["considered"] = list.stats().considered;
    state.counters["culled"] = list.stats().culled;
    state.counters["batches"] = list.stats().batches;
    state.counters["instances"] = list.stats().instances;
}
BENCHMARK(CullAndBatch)->ArgName("size")->Arg(20)->Arg(30)->Arg(80)->Unit(benchmark::kMillisecond);

// Each camera of the scene in render order (the two film cameras, the world camera, the interface camera), at the
// world camera's closest zoom: what a camera costs that draws only a few layers of a big scene.
void CullAndBatchPerCamera(benchmark::State& state)
{
    worldCamera->orthographicSize = 20.0f;
    Camera* camera = Camera::RenderOrder().at(static_cast<size_t>(state.range(0)));
    state.SetLabel(camera->node()->name());
    DrawList list;
    for (auto _ : state) {
        list.Build(*camera);
        benchmark::DoNotOptimize(list.batches().data());
    }
    state.counters["considered"] = list.stats().considered;
    state.counters["instances"] = list.stats().instances;
}
BENCHMARK(CullAndBatchPerCamera)->ArgName("camera")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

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
    if (!opened) {
        std::fputs("RenderBench: no OpenGL 3.3 context (try SDL_VIDEODRIVER=offscreen)\n", stderr);
        return 1;
    }
    window = opened.get();
    // Every frame is drawn unless a benchmark asks otherwise: the scene stands still.
    Devices::SetSkipUnchangedFrames(false);
    SceneManager::Register("RenderBench", {content::BuildDeviceTestScene, BuildWorld});
    SceneManager::LoadScene("RenderBench");
    Engine::StepFrames(2);
    worldCamera = Camera::main();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fog.clear();
    Engine::Reset();
    return 0;
}
