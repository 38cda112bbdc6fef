// Writing and reading a saved-world-sized record (about 1 MB of JSON): four 256x256 byte layers and a few thousand
// small nested records, as WorldMapData and ScenarioData are written at every scene change.

#include "platform/Devices.h"
#include "platform/Engine.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "worldgen/LandscapeGenerator.h"
#include "worldgen/MapTemplate.h"
#include "worldgen/WorldGenerator.h"
#include "worldgen/WorldMapData.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <thread>

namespace {

// One fields template lists the members by key for the JSON code, so writing and reading share the
// same names. MakeWorld fills squads by position as {kind, amount}; swapping these two members
// would silently swap their values.
struct BenchSquad
{
    int32_t kind = 0;
    int32_t amount = 0;
    template <class V> void fields(V& v)
    {
        v("kind", kind);
        v("amount", amount);
    }
};

struct BenchTown
{
    int32_t id = 0;
    platform::Vector2Int cell;
    std::string name;
    bool visited = false;
    float growth = 0.0f;
    std::vector<BenchSquad> garrison;
    template <class V> void fields(V& v)
    {
        v("id", id);
        v("cell", cell);
        v("name", name);
        v("visited", visited);
        v("growth", growth);
        v("garrison", garrison);
    }
};

// Width and height are plain numbers that nothing ties to the layer sizes. MakeWorld sizes each
// layer as 256 * 256 on its own, so a change of side has to be made in both places.
struct BenchWorld
{
    int32_t width = 256;
    int32_t height = 256;
    std::vector<uint8_t> tiles;
    std::vector<uint8_t> elements;
    std::vector<uint8_t> fog;
    std::vector<uint8_t> heights;
    std::vector<BenchTown> towns;
    template <class V> void fields(V& v)
    {
        v("width", width);
        v("height", height);
        v("tiles", tiles);
        v("elements", elements);
        v("fog", fog);
        v("heights", heights);
        v("towns", towns);
    }
};

BenchWorld MakeWorld()
{
    // The fixed seed makes each run build the same record, so timings from different runs compare
    // like with like. Adding, removing or reordering a draw below shifts every later value and can
    // change the text size.
    std::mt19937 rng(2024);
    BenchWorld w;
    const size_t cells = 256 * 256;
    w.tiles.resize(cells);
    w.elements.resize(cells);
    w.fog.resize(cells);
    w.heights.resize(cells);
    for (size_t i = 0; i < cells; ++i) {
        w.tiles[i] = static_cast<uint8_t>(rng() % 32);
        // About one cell in eight takes a second draw, giving 0 to 119; the rest stay 0. A first
        // draw of 16 passes the test, one of 17 does not.
        w.elements[i] = rng() % 8 == 0 ? static_cast<uint8_t>(rng() % 120) : 0;
        w.fog[i] = static_cast<uint8_t>(rng() % 2);
        w.heights[i] = static_cast<uint8_t>(rng());
    }
    for (int i = 0; i < 3000; ++i) {
        BenchTown t;
        t.id = i;
        // Braced initialisers are evaluated left to right, so the first coordinate always takes
        // the earlier draw. Function-call parentheses would not promise that order.
        t.cell = {static_cast<int>(rng() % 256), static_cast<int>(rng() % 256)};
        t.name = "Town " + std::to_string(i);
        t.visited = rng() % 2;
        // Gives 0.00 to 9.99 in steps of a hundredth: a remainder of 537 becomes 5.37, so most
        // values are written with a fractional part.
        t.growth = static_cast<float>(rng() % 1000) / 100.0f;
        t.garrison = {{static_cast<int32_t>(rng() % 40), static_cast<int32_t>(rng() % 500)},
                      {static_cast<int32_t>(rng() % 40), static_cast<int32_t>(rng() % 500)}};
        w.towns.push_back(std::move(t));
    }
    return w;
}

// Built on the first call and kept for the whole run, so the benchmarks share one record. Callers
// fetch it before their timing loop to keep the building out of the figures.
const BenchWorld& World()
{
    static const BenchWorld world = MakeWorld();
    return world;
}

// Serialises World() once and prints the size once, at the first call. The reading benchmarks
// built on it therefore parse identical text.
const std::string& Text()
{
    static const std::string text = [] {
        std::string t = platform::json::Write(World());
        std::printf("record text: %zu bytes\n", t.size());
        return t;
    }();
    return text;
}

// Starts from a new string on each pass, so the cost of growing the buffer is part of the time.
void BM_Write(benchmark::State& state)
{
    const BenchWorld& world = World();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = platform::json::Write(world);
        bytes += text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_Write)->Unit(benchmark::kMillisecond);

// Clearing a string normally keeps its capacity, so after the first pass the buffer is already
// large enough. The gap to BM_Write shows what allocation costs.
void BM_WriteIntoReusedBuffer(benchmark::State& state)
{
    const BenchWorld& world = World();
    std::string text;
    size_t bytes = 0;
    for (auto _ : state) {
        text.clear();
        platform::json::WriteTo(text, world);
        bytes += text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_WriteIntoReusedBuffer)->Unit(benchmark::kMillisecond);

// Times parsing and binding together, into a new world each pass so that no vector capacity
// carries over.
void BM_Read(benchmark::State& state)
{
    const std::string& text = Text();
    for (auto _ : state) {
        BenchWorld world;
        if (!platform::json::Read(text, world))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(world.towns.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Read)->Unit(benchmark::kMillisecond);

void BM_ReadParseOnly(benchmark::State& state)
{
    const std::string& text = Text();
    for (auto _ : state) {
        platform::json::Document document;
        std::string error;
        if (!document.Parse(text, error))
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(&document);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadParseOnly)->Unit(benchmark::kMillisecond);

// Parses once before the loop and binds the same document on each pass, leaving only the cost of
// filling the structs.
void BM_ReadBindOnly(benchmark::State& state)
{
    platform::json::Document document;
    std::string error;
    if (!document.Parse(Text(), error))
        state.SkipWithError("parse failed");
    for (auto _ : state) {
        BenchWorld world;
        if (!platform::json::ReadValue(document.root(), world, "bench"))
            state.SkipWithError("bind failed");
        benchmark::DoNotOptimize(world.towns.data());
    }
    // Counts the text size although the loop never rescans the text, so the rate can be set beside
    // those of BM_Read and BM_ReadParseOnly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
}
BENCHMARK(BM_ReadBindOnly)->Unit(benchmark::kMillisecond);

// The saved world of the large template (seed 1), generated once through the real driver.
const std::string& LargeWorldText()
{
    static const std::string text = [] {
        platform::SetLogToStderr(false);
        platform::Devices::UseHeadless();
        platform::SetSettings(platform::SettingsStore::InMemory());
        platform::SceneManager::Register("Bench", [](platform::Scene&) {});
        platform::SceneManager::LoadScene("Bench");
        platform::Engine::Step(0.0f);
        platform::Node* node = platform::Node::Create("World");
        auto* landscape = node->AddComponent<worldgen::LandscapeGenerator>();
        auto* mapTemplate = node->AddComponent<worldgen::MapTemplate>();
        std::string saved;
        // If either load fails, generation is skipped, saved stays empty and the size printed
        // below is 0.
        if (landscape->Load("data/landscape") && mapTemplate->Load("large")) {
            platform::Random::Seed(1);
            auto* generator = node->AddComponent<worldgen::WorldGenerator>();
            generator->landscapeGenerator = landscape;
            generator->seed = 1;
            bool done = false;
            generator->Generate(*mapTemplate, [&](worldgen::WorldGenerator*) { done = true; });
            // The callback sets done through a reference to this local, so the loop steps the
            // engine until generation reports back. There is no time limit: a generator that never
            // calls back would hang here.
            while (!done) {
                platform::Engine::Step();
                std::this_thread::yield();
            }
            // The text has to be taken before the node is destroyed, because the generator is a
            // component of that node.
            saved = worldgen::WorldMapData(*generator).Save();
        }
        platform::Destroy(node);
        platform::Engine::Step();
        std::printf("large world text: %zu bytes\n", saved.size());
        return saved;
    }();
    return text;
}

// Fetching the text before the loop keeps world generation out of the timing. It runs only if this
// benchmark is selected.
void BM_ReadLargeWorld(benchmark::State& state)
{
    const std::string& text = LargeWorldText();
    for (auto _ : state) {
        worldgen::WorldMapData world;
        if (!worldgen::WorldMapData::Load(text, world))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(world.tilesData.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadLargeWorld)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
