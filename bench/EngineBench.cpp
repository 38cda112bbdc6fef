// Engine dispatch and cloning costs.

#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/Log.h"

using namespace platform;

namespace {

struct Ticker : Component
{
    PLATFORM_COMPONENT(Ticker)
    int updates = 0;
    void Update() override { ++updates; }
    void LateUpdate() override { ++updates; }
};

struct Payload : Component
{
    PLATFORM_COMPONENT(Payload)
    int value = 0;
    Ref<Node> link;
};

void FreshScene()
{
    SetLogToStderr(false);
    Engine::Reset();
    SceneManager::ClearRegistrations();
    SceneManager::Register("Bench", [](Scene&) {});
    SceneManager::LoadScene("Bench");
    Engine::Step(0.0f);
}

void FrameDispatch(benchmark::State& state)
{
    FreshScene();
    const int count = static_cast<int>(state.range(0));
    Node* root = Node::Create("root");
    for (int i = 0; i < count; ++i)
        Node::Create("n", root)->AddComponent<Ticker>();
    Engine::Step();
    for (auto _ : state)
        Engine::Step();
    state.counters["components"] = count;
    Engine::Reset();
}
BENCHMARK(FrameDispatch)->Arg(30000)->Unit(benchmark::kMicrosecond);

void InstantiateTemplate(benchmark::State& state)
{
    FreshScene();
    Node* proto = Engine::BuildDormant([] {
        Node* r = Node::Create("Prefab");
        Node* parent = r;
        for (int i = 0; i < 19; ++i) {
            Node* n = Node::Create("part", i % 4 == 0 ? r : parent);
            auto* p = n->AddComponent<Payload>();
            p->link = r;
            parent = n;
        }
        return r;
    });
    for (auto _ : state) {
        Node* copy = Instantiate(proto, Vector3(1.0f), kIdentity);
        benchmark::DoNotOptimize(copy);
        Destroy(copy);
        Engine::Step(0.0f); // reclaims
    }
    Engine::Reset();
}
BENCHMARK(InstantiateTemplate)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
