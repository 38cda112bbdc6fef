// Touch routing and the interface's per-frame work on a screen of 300 elements, the size of the busiest HUD state:
// an opaque HUD layer of panels with buttons, a clear layer of floating labels, a proxy layer with a fold-out row,
// a sub-layer controller with three tabs, ten screens checking Escape and ten animations running, all headless.
//
// Routing: one frame's touches (a finger dragging across the HUD, a second finger tapping a tab button) routed from
// the root, without the engine. Frame: a whole engine step with an injected mouse drag, which also runs every
// element's update; EmptyFrame is the same step with the interface root alone, the engine's own share (its
// allocations are the camera list it sorts for rendering). "allocs" counts heap allocations per frame inside the
// measured part.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/Devices.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Renderers.h"
#include "ui/UIAnimation.h"
#include "ui/UIContainer.h"
#include "ui/UILayer.h"
#include "ui/UIManager.h"
#include "ui/UIProxyLayer.h"
#include "ui/UIScreen.h"
#include "ui/UISubLayerController.h"

namespace {
std::atomic<long> allocations{0};
}

// Kept out of line: inlined into callers, the compiler takes the malloc/free pair behind them for a mismatch.
__attribute__((noinline)) void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept
{
    std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

using namespace platform;
using namespace ui;

namespace {

// A button-sized listener that takes a touch beginning on it and keeps it to the end.
class Button : public UIElement, public UIEventListener
{
    PLATFORM_COMPONENT(Button)
public:
    Vector2 size{40.0f, 30.0f};
    int touches = 0;
    int32_t order() override { return depth(); }
    bool Contains(const Ray& ray) override { return show() && BoundContains(position(), size, ray); }
    bool SetEvent(const UITouch&) override
    {
        ++touches;
        return true;
    }
};

// Runs for ever: a pulse that restarts itself on every update, as the HUD's blinking hints do.
class Pulse : public UIAnimation
{
    PLATFORM_COMPONENT(Pulse)
public:
    float timer = 0.0f;

protected:
    void OnUpdate(float dt) override { timer += dt; }
};

struct Hud
{
    UIManager* root = nullptr;
    int elements = 0;
};

template <class T> T* Add(Hud& hud, const char* name, Node* parent, Vector3 local)
{
    Node* n = Node::Create(name, parent);
    n->SetActive(false);
    n->SetLocalPosition(local);
    T* c = n->AddComponent<T>();
    n->SetActive(true);
    ++hud.elements;
    return c;
}

Hud BuildHud(bool withElements = true)
{
    SetLogToStderr(false);
    Devices::UseHeadless();
    Engine::Reset();
    SceneManager::ClearRegistrations();
    SceneManager::Register("Bench", [](Scene&) {});
    SceneManager::LoadScene("Bench");
    Engine::Step(0.0f);

    Hud hud;
    Node* rootNode = Node::Create("UIRoot");
    rootNode->SetPosition(Vector3(0, 0, -5));
    auto* camera = rootNode->AddComponent<Camera>();
    camera->orthographicSize = UIManager::SIZE;
    camera->nearClipPlane = 0.0f;
    hud.root = rootNode->AddComponent<UIManager>();
    hud.root->uiCamera = camera;
    if (!withElements) {
        Engine::Step();
        return hud;
    }

    // Opaque HUD layer: 12 panels of 8 buttons and 8 decorations each.
    auto* layer = Add<UILayer>(hud, "hud", rootNode, Vector3(0, 0, 0.5f));
    layer->size = Vector2(1136, 640);
    for (int p = 0; p < 12; ++p) {
        const Vector3 at(-500.0f + 90.0f * p, 0.0f, 0.0f);
        auto* panel = Add<UIContainer>(hud, "panel", layer->node(), at);
        for (int b = 0; b < 8; ++b) {
            Add<Button>(hud, "button", layer->node(), at + Vector3(0, -280.0f + 70.0f * b, 0.01f * (b + 1)));
            Add<UIElement>(hud, "decor", panel->node(), Vector3(0, -280.0f + 70.0f * b, 0.02f));
        }
    }
    // Clear layer of 13 labels.
    auto* labels = Add<UILayer>(hud, "labels", rootNode, Vector3(0, 0, 0.2f));
    labels->clear = true;
    for (int i = 0; i < 13; ++i)
        Add<UIElement>(hud, "label", labels->node(), Vector3(-400.0f + 20.0f * i, 250.0f, 0));
    // Proxy with a row of 10 buttons.
    auto* proxy = Add<UIProxyLayer>(hud, "proxy", rootNode, Vector3(0, 0, 0.1f));
    proxy->size = Vector2(1136, 100);
    proxy->onTouchEvent.Add([](UIProxyLayer*, const UITouch&) {});
    for (int i = 0; i < 10; ++i)
        Add<Button>(hud, "fold", proxy->node(), Vector3(-450.0f + 100.0f * i, 20.0f, 0));
    // Tabs: three sub-layers of 12 buttons.
    auto* tabs = Add<UISubLayerController>(hud, "tabs", rootNode, Vector3(0, 0, 0.3f));
    tabs->size = Vector2(1136, 640);
    tabs->clear = true;
    for (int t = 0; t < 3; ++t) {
        auto* sub = Add<UILayer>(hud, "tab", tabs->node(), Vector3(0, 0, 0.01f * t));
        sub->clear = true;
        tabs->subLayers.emplace_back(sub);
        for (int i = 0; i < 12; ++i)
            Add<Button>(hud, "tabButton", sub->node(), Vector3(-300.0f + 50.0f * i, -200.0f, 0));
    }
    tabs->SetShow(true);
    tabs->SetLayer(1);
    // Ten screens and ten running animations.
    for (int i = 0; i < 10; ++i) {
        auto* screen = Add<UIScreen>(hud, "screen", rootNode, Vector3(0.0f));
        screen->view = Add<UIElement>(hud, "screenView", screen->node(), Vector3(0.0f));
    }
    for (int i = 0; i < 10; ++i)
        Add<Pulse>(hud, "pulse", rootNode, Vector3(0.0f))->Play();
    Engine::Step();
    return hud;
}

UITouch TouchAt(int id, TouchPhase phase, Vector2 world, Camera& camera)
{
    const Vector2 screen = world + Vector2(568.0f, 320.0f);
    return UITouch(id, camera.ScreenPointToRay(Vector3(screen, 0.0f)), phase, screen, Vector2(4, 0), 1.0f / 60.0f,
                   1.0f);
}

void Routing(benchmark::State& state)
{
    Hud hud = BuildHud();
    Camera& camera = *hud.root->uiCamera;
    long frames = 0;
    long counted = 0;
    for (auto _ : state) {
        const long before = allocations.load();
        const int step = static_cast<int>(frames % 60);
        const Vector2 drag(-500.0f + 15.0f * step, -280.0f + 5.0f * step);
        hud.root->CheckTouch(TouchAt(0, step == 0 ? TouchPhase::Began : TouchPhase::Moved, drag, camera));
        if (step == 59)
            hud.root->CheckTouch(TouchAt(0, TouchPhase::Ended, drag, camera));
        const TouchPhase tap = step % 2 == 0 ? TouchPhase::Began : TouchPhase::Ended;
        hud.root->CheckTouch(TouchAt(1, tap, Vector2(-300.0f + 50.0f * (step % 12), -200.0f), camera));
        counted += allocations.load() - before;
        ++frames;
    }
    long delivered = 0;
    for (Button* b : FindAll<Button>())
        delivered += b->touches;
    state.counters["elements"] = hud.elements;
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(counted) / frames);
    // Touches that reached a button, per frame: the walks end at real listeners.
    state.counters["delivered"] = benchmark::Counter(static_cast<double>(delivered) / frames);
    Engine::Reset();
}
BENCHMARK(Routing)->Unit(benchmark::kMicrosecond);

void RunFrames(benchmark::State& state, bool withElements)
{
    Hud hud = BuildHud(withElements);
    long frames = 0;
    long counted = 0;
    for (auto _ : state) {
        const int step = static_cast<int>(frames % 60);
        const Vector2 mouse(68.0f + 15.0f * step, 40.0f + 5.0f * step);
        state.PauseTiming();
        if (step == 0)
            InputInjection::MouseDown(0, mouse);
        else if (step == 59)
            InputInjection::MouseUp(0, mouse);
        else
            InputInjection::MouseHeld(0, mouse, Vector2(15, 5));
        state.ResumeTiming();
        const long before = allocations.load();
        Engine::Step();
        counted += allocations.load() - before;
        ++frames;
    }
    state.counters["elements"] = hud.elements;
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(counted) / frames);
    Engine::Reset();
}
void Frame(benchmark::State& state)
{
    RunFrames(state, true);
}
BENCHMARK(Frame)->Unit(benchmark::kMicrosecond);

void EmptyFrame(benchmark::State& state)
{
    RunFrames(state, false);
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
