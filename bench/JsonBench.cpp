// Writing and reading a saved-world-sized record (about 1 MB of JSON): four 256x256 byte layers and a few thousand
// small nested records, as WorldMapData and ScenarioData are written at every scene change.

#include "platform/Json.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

namespace {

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
    std::mt19937 rng(2024);
    BenchWorld w;
    const size_t cells = 256 * 256;
    w.tiles.resize(cells);
    w.elements.resize(cells);
    w.fog.resize(cells);
    w.heights.resize(cells);
    for (size_t i = 0; i < cells; ++i) {
        w.tiles[i] = static_cast<uint8_t>(rng() % 32);
        w.elements[i] = rng() % 8 == 0 ? static_cast<uint8_t>(rng() % 120) : 0;
        w.fog[i] = static_cast<uint8_t>(rng() % 2);
        w.heights[i] = static_cast<uint8_t>(rng());
    }
    for (int i = 0; i < 3000; ++i) {
        BenchTown t;
        t.id = i;
        t.cell = {static_cast<int>(rng() % 256), static_cast<int>(rng() % 256)};
        t.name = "Town " + std::to_string(i);
        t.visited = rng() % 2;
        t.growth = static_cast<float>(rng() % 1000) / 100.0f;
        t.garrison = {{static_cast<int32_t>(rng() % 40), static_cast<int32_t>(rng() % 500)},
                      {static_cast<int32_t>(rng() % 40), static_cast<int32_t>(rng() % 500)}};
        w.towns.push_back(std::move(t));
    }
    return w;
}

const BenchWorld& World()
{
    static const BenchWorld world = MakeWorld();
    return world;
}

const std::string& Text()
{
    static const std::string text = [] {
        std::string t = platform::json::Write(World());
        std::printf("record text: %zu bytes\n", t.size());
        return t;
    }();
    return text;
}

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

void BM_Read(benchmark::State& state)
{
    const std::string& text = Text();
    for (auto _ : state) {
        BenchWorld world;
        const bool ok = platform::json::Read(text, world);
        if (!ok)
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
        nlohmann::json tree;
        std::string error;
        platform::json::Parse(text, tree, error);
        benchmark::DoNotOptimize(&tree);
        platform::json::Release(tree);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadParseOnly)->Unit(benchmark::kMillisecond);

// For comparison: nlohmann's own parser and destructor, then the same binding.
void BM_ReadWithNlohmannParser(benchmark::State& state)
{
    const std::string& text = Text();
    for (auto _ : state) {
        nlohmann::json tree = nlohmann::json::parse(text);
        BenchWorld world;
        std::string error;
        platform::json::ReadValue(tree, world, error);
        benchmark::DoNotOptimize(world.towns.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadWithNlohmannParser)->Unit(benchmark::kMillisecond);

void BM_ReadBindOnly(benchmark::State& state)
{
    nlohmann::json tree;
    std::string error;
    platform::json::Parse(Text(), tree, error);
    for (auto _ : state) {
        BenchWorld world;
        platform::json::ReadValue(tree, world, error);
        benchmark::DoNotOptimize(world.towns.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
}
BENCHMARK(BM_ReadBindOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
