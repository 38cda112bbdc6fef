// A drawn screen of 300 interface elements in a real window at 1280 x 720, the size of the busiest HUD state: a
// panel, 48 wide buttons (each a control with four state pictures and a label), 48 icons, a slider and 13 text-mesh
// labels, declared with UIBuilder in the skin. Run it on the software renderer with SDL_VIDEODRIVER=offscreen.
//
// Frame: one whole frame with the mouse dragging across the buttons (events, routing, every element's update, the
// draw list, GL submission, present), waited out with glFinish. "Time" is the frame's wall time and "CPU" the main
// thread's CPU time in it; the counters split the wall time into "step_ms" (the engine step, including what the
// software rasteriser does inside the GL calls) and "gl_ms" (present and the wait for the rasteriser), and "fps"
// counts whole frames per second. DrawListOnly: the interface camera's draw list alone (gathering, culling, sorting,
// batching).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/Devices.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Renderers.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "platform/gl/DrawList.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/GameWindow.h"
#include "platform/sdl/SdlInput.h"
#include "ui/UIBuilder.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"
#include "ui/UISlider.h"

using namespace platform;

namespace {

GameWindow* window = nullptr;
Camera* uiCamera = nullptr;

void BuildScreen(Scene&)
{
    Node* mainNode = Node::Create("Main Camera");
    mainNode->SetLocalPosition(Vector3(0.0f, 0.0f, -10.0f));
    auto* main = mainNode->AddComponent<Camera>();
    main->isMain = true;
    main->cullingMask = ~((1u << ui::UIElement::UI_LAYER) | (1u << ui::UIElement::INVISIBLE_LAYER));

    Node* root = Node::Create("UIRoot");
    root->SetActive(false);
    root->SetPosition(Vector3(0.0f, 0.0f, -5.0f));
    uiCamera = root->AddComponent<Camera>();
    uiCamera->orthographic = true;
    uiCamera->orthographicSize = ui::UIManager::SIZE;
    uiCamera->cullingMask = 1u << ui::UIElement::UI_LAYER;
    uiCamera->depth = 1.0f;
    uiCamera->clearFlags = Camera::ClearFlags::Depth;
    uiCamera->nearClipPlane = 0.0f;
    uiCamera->farClipPlane = 10.0f;
    root->AddComponent<ui::UIManager>()->uiCamera = uiCamera;
    root->SetActive(true);

    ui::UIKit kit;
    if (const LoadResult loaded = kit.Load(); !loaded)
        std::fprintf(stderr, "UiWindowBench: %s\n", loaded.ToString().c_str());
    ui::UIBuilder b(root, &kit);
    b.Add("Panel", Vector3(0.0f, 0.0f, 4.0f)).Picture("panels/dialog", Vector2(1120.0f, 620.0f));
    const ui::TextStyle label{.size = 18.0f};
    for (int column = 0; column < 6; ++column)
        for (int row = 0; row < 8; ++row)
            b.Add("Button", Vector3(-450.0f + 180.0f * static_cast<float>(column),
                                    250.0f - 56.0f * static_cast<float>(row), 2.0f))
                .Button<ui::UIButton>("buttons/wide", Vector2(160.0f, 48.0f), "Recruit", label)
                .Shown(true);
    const char* icons[] = {"icons/gold",    "buffs/Armor",  "buffs/Haste",
                           "controls/Hero", "controls/Map", "icons/soundOn"};
    for (int i = 0; i < 48; ++i)
        b.Add("Icon", Vector3(-540.0f + 23.0f * static_cast<float>(i), -230.0f, 1.0f))
            .Picture(icons[i % 6], Vector2(22.0f));
    auto slider = b.Add("Slider", Vector3(0.0f, -270.0f, 2.0f));
    slider.Add("Track", Vector3(0.0f, 0.0f, 0.5f)).Picture("sliders/track", Vector2(360.0f, 24.0f));
    slider.Add("Knob", Vector3(0.0f, 0.0f, -0.5f)).Picture("sliders/knob");
    slider.With<ui::UISlider>([](ui::UISlider& s) {
        s.size = Vector2(380.0f, 56.0f);
        s.length = 330.0f;
        s.maxValue = 10;
    });
    slider.Link(&ui::UISlider::slider, "slider", "Knob");
    for (int i = 0; i < 13; ++i)
        b.Add("Label", Vector3(-480.0f + 80.0f * static_cast<float>(i), 290.0f, 1.0f))
            .Label("Day " + std::to_string(i + 1), 6.0f, Color::White());
    if (const LoadResult done = b.Finish(); !done)
        std::fprintf(stderr, "UiWindowBench: %s\n", done.ToString().c_str());
}

void Enter()
{
    SceneManager::LoadScene("UiScreen");
    Engine::StepFrames(3);
}

// The mouse held and dragged along the button rows, a press every 60 frames.
void Drag(long frame)
{
    namespace ev = SdlEvents;
    const int step = static_cast<int>(frame % 60);
    const int x = 140 + 16 * step;
    const int y = 120 + 7 * step;
    if (step == 0)
        ev::Mouse(ev::MouseButton::Left, true, x, y);
    else if (step == 59)
        ev::Mouse(ev::MouseButton::Left, false, x, y);
    else
        ev::MouseMotion(x, y, 16, 7);
}

void Frame(benchmark::State& state)
{
    Enter();
    using Clock = std::chrono::steady_clock;
    double step = 0.0;
    double gl = 0.0;
    long frames = 0;
    for (auto _ : state) {
        Drag(frames++);
        const auto start = Clock::now();
        window->PumpEvents();
        Engine::Step();
        const auto stepped = Clock::now();
        window->renderer().Present(window->pixelWidth(), window->pixelHeight());
        window->renderer().Finish();
        step += std::chrono::duration<double, std::milli>(stepped - start).count();
        gl += std::chrono::duration<double, std::milli>(Clock::now() - stepped).count();
    }
    state.counters["elements"] = static_cast<double>(FindAll<ui::UIElement>().size());
    state.counters["step_ms"] = step / static_cast<double>(frames);
    state.counters["gl_ms"] = gl / static_cast<double>(frames);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["batches"] = window->renderer().lastFrame().batches;
}
BENCHMARK(Frame)->Unit(benchmark::kMillisecond)->UseRealTime();

void DrawListOnly(benchmark::State& state)
{
    Enter();
    DrawList list;
    for (auto _ : state) {
        list.Build(*uiCamera);
        benchmark::DoNotOptimize(list.batches().data());
    }
    state.counters["considered"] = list.stats().considered;
    state.counters["batches"] = list.stats().batches;
}
BENCHMARK(DrawListOnly)->Unit(benchmark::kMicrosecond);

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
        std::fputs("UiWindowBench: no OpenGL 3.3 context (try SDL_VIDEODRIVER=offscreen)\n", stderr);
        return 1;
    }
    window = opened.get();
    Devices::SetSkipUnchangedFrames(false);
    SceneManager::Register("UiScreen", BuildScreen);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Engine::Reset();
    return 0;
}
