// World generation and path searches: (a) each authored template generated whole through the real driver (heightmaps
// on the main thread, layouts on the worker, the headless engine loop polling), with a fixed seed; (b) searches of
// the kinds the layout makes, on the large template's blocks, by the literal list-based search and by ours, with the
// ratio of their times; (c) run-time queries on a 256 x 256 grid of weight 1, between far cells and to a walled-in
// cell.

#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "grid/GridPathfinder.h"
#include "platform/Devices.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "tests/support/ReferenceSearch.h"
#include "worldgen/LandscapeGenerator.h"
#include "worldgen/MapTemplate.h"
#include "worldgen/ProjectVarnek.h"
#include "worldgen/WorldGenerator.h"

namespace {

using worldgen::ProjectVarnek;
using worldgen::WorldGenerator;
using Point = grid::Pathfinder::Point;

// One seed for the global generator, the world generator, the height stream and the layout object,
// so that repeated runs start from the same random state.
constexpr uint64_t kSeed = 1;

// Both the template benchmark and the search collector call this, and the library may enter a
// benchmark function more than once. The static flag lets the first call do the set-up and the
// later ones return at once, so benchmarks can run in any order or be filtered.
void StartEngine()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    platform::SetLogToStderr(false);
    platform::Devices::UseHeadless();
    platform::SetSettings(platform::SettingsStore::InMemory());
    platform::SceneManager::Register("Bench", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Bench");
    platform::Engine::Step(0.0f);
}

// The landscape and the template are loaded once, outside the loop. Each iteration then adds a
// fresh WorldGenerator, starts it and steps the engine until its callback sets the flag.
void BM_GenerateTemplate(benchmark::State& state, const char* name)
{
    StartEngine();
    platform::Node* node = platform::Node::Create("World");
    auto* landscape = node->AddComponent<worldgen::LandscapeGenerator>();
    auto* mapTemplate = node->AddComponent<worldgen::MapTemplate>();
    if (!landscape->Load("data/landscape") || !mapTemplate->Load(name)) {
        state.SkipWithError("assets did not load");
        return;
    }
    for (auto _ : state) {
        // Seeding and creating the component stay out of the measured time. Reseeding in each
        // iteration keeps the draws of one run from shifting those of the next.
        state.PauseTiming();
        platform::Random::Seed(kSeed);
        auto* generator = node->AddComponent<WorldGenerator>();
        generator->landscapeGenerator = landscape;
        generator->seed = kSeed;
        bool done = false;
        state.ResumeTiming();
        // The callback holds a reference to a plain bool local to this iteration, so it relies on
        // being called on this thread and before the wait below ends.
        generator->Generate(*mapTemplate, [&](WorldGenerator*) { done = true; });
        while (!done) {
            platform::Engine::Step();
            // Without the yield this loop would spin at full speed and compete with the worker
            // that computes the layout.
            std::this_thread::yield();
        }
        state.PauseTiming();
        platform::Destroy(generator);
        platform::Engine::Step();
        // The timer has to be running again when the iteration ends, because the next one opens
        // with PauseTiming, which expects a running timer.
        state.ResumeTiming();
    }
    platform::Destroy(node);
    platform::Engine::Step();
}
// Part of the work is done on the worker, which the main thread's CPU time would miss, so
// wall-clock time is reported.
BENCHMARK_CAPTURE(BM_GenerateTemplate, small, "small")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_GenerateTemplate, medium, "medium")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_GenerateTemplate, large, "large")->Unit(benchmark::kMillisecond)->UseRealTime();

struct Query
{
    Point from;
    Point to;
    uint8_t mask;
};

// The queries go with their own copy of the grid, so weights set for a later phase can't leak into
// an earlier one.
struct Snapshot
{
    grid::GridPathfinder pathfinder;
    std::vector<Query> queries;
};

// The large template's blocks at the two points where the layout searches most: after the block pathfinder is
// built (towns' land bridges, the routes between towns that place taverns and villages), and when the roads phase
// has weighted the land but laid no road yet (the first route of every road). Up to six searches of each kind per
// block, as the phases make them.
std::vector<Snapshot> LargeTemplateSearches()
{
    StartEngine();
    platform::Node* node = platform::Node::Create("Blocks");
    auto* landscape = node->AddComponent<worldgen::LandscapeGenerator>();
    auto* mapTemplate = node->AddComponent<worldgen::MapTemplate>();
    std::vector<Snapshot> snapshots;
    // On failure the list is empty, and the comparison then reports zero searches.
    if (!landscape->Load("data/landscape") || !mapTemplate->Load("large"))
        return snapshots;
    // The height stream and the layout object serve all blocks in turn without reseeding, so
    // changing the order of blocks or phases can change the grids searched.
    platform::Pcg32 heights(kSeed);
    ProjectVarnek varnek(kSeed);
    auto cell = [](const WorldGenerator::Tile& t) { return Point(t.x, t.y); };
    // The counter counts offers, and only the first six are kept. Four towns make exactly six
    // pairs, so a fifth town adds no route.
    auto add = [](std::vector<Query>& list, size_t& count, Query q) {
        if (count++ < 6)
            list.push_back(q);
    };
    for (const auto& tb : mapTemplate->blocks) {
        // The border lies on both sides: size 100 with border 10 makes a block 120 cells wide.
        WorldGenerator::Block block(tb.x, tb.y, tb.size + 2 * tb.border);
        const auto heightmap = landscape->GenerateIsland(tb.size, tb.border, heights);
        varnek.CalculateLandscape(block, heightmap);
        grid::GridPathfinder pathfinder = varnek.GeneratePathfinder(block, heightmap);
        // Copied before the phases below are handed the pathfinder; the roads snapshot is copied
        // from the same object after them.
        Snapshot early{pathfinder, {}};
        block.SetTowns(varnek.GenerateTowns(block, pathfinder));
        block.SetTaverns(varnek.GenerateTaverns(block, pathfinder));
        block.SetVillages(varnek.GenerateVillages(block, pathfinder));
        block.SetCastles(varnek.GenerateCastles(block, pathfinder));
        const auto& towns = block.towns;
        const WorldGenerator::Tile centre = block.center();
        size_t bridges = 0;
        size_t routes = 0;
        for (size_t i = 0; i < towns.size(); ++i) {
            // The search starts one cell further in y than the town: a town at (10, 20) asks from
            // (10, 21).
            add(early.queries, bridges, {{towns[i].x, towns[i].y + 1}, cell(centre), ProjectVarnek::LAND_WATER_MASK});
            for (size_t j = 0; j < i; ++j)
                add(early.queries, routes, {cell(towns[i]), cell(towns[j]), ProjectVarnek::LAND_MASK});
        }

        // The roads phase's weights, before its first road.
        Snapshot roads{pathfinder, {}};
        for (int32_t x = 0; x < block.size; ++x)
            for (int32_t y = 0; y < block.size; ++y) {
                // Water keeps the weight it already had. The x-then-y order decides which cell
                // gets which random draw.
                const uint8_t type = block.GetType(x, y);
                if (type == WorldGenerator::GROUND || type == WorldGenerator::FOREST)
                    roads.pathfinder.SetWeight(x, y, varnek.RandomRange(4.0f, 32.0f));
                else if (type != WorldGenerator::WATER)
                    roads.pathfinder.SetWeight(x, y, ProjectVarnek::STRUCTURE_WEIGHT);
            }
        // This must follow the loop above, since it overwrites the weights given there; 36 lies
        // above the land's upper bound of 32.
        for (const auto& c : block.coast)
            roads.pathfinder.SetWeight(c.x, c.y, 36.0f);
        size_t toTaverns = 0;
        size_t betweenTaverns = 0;
        size_t toVillages = 0;
        // Towns are the outer loop, so with two towns and four taverns the six kept are four from
        // the first town and two from the second.
        for (const auto& town : towns)
            for (const auto& tavern : block.taverns)
                add(roads.queries, toTaverns, {cell(town), cell(tavern), ProjectVarnek::LAND_MASK});
        for (size_t i = 0; i < block.taverns.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                add(roads.queries, betweenTaverns,
                    {cell(block.taverns[i]), cell(block.taverns[j]), ProjectVarnek::LAND_MASK});
        for (const auto& village : block.villages)
            for (const auto& town : towns)
                add(roads.queries, toVillages, {cell(town), cell(village), ProjectVarnek::LAND_MASK});
        snapshots.push_back(std::move(early));
        snapshots.push_back(std::move(roads));
    }
    platform::Destroy(node);
    platform::Engine::Step();
    return snapshots;
}

// Runs each query through both searches on equal grids and sums their times apart. The time the
// library prints covers both searches and the comparison, so the counters are the figures to read.
void BM_LayoutSearchesReferenceAgainstOurs(benchmark::State& state)
{
    std::vector<Snapshot> blocks = LargeTemplateSearches();
    std::vector<testing_support::ReferenceGridSearch> references;
    size_t queries = 0;
    for (const Snapshot& b : blocks) {
        references.emplace_back(b.pathfinder.width(), b.pathfinder.height());
        references.back().CopyFrom(b.pathfinder);
        queries += b.queries.size();
    }
    using Clock = std::chrono::steady_clock;
    double referenceSeconds = 0.0;
    double oursSeconds = 0.0;
    size_t differing = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < blocks.size(); ++i)
            for (const Query& q : blocks[i].queries) {
                const auto t0 = Clock::now();
                const auto expected = references[i].GetPath(q.from, q.to, q.mask);
                const auto t1 = Clock::now();
                const auto* actual = blocks[i].pathfinder.GetPath(q.from, q.to, q.mask);
                const auto t2 = Clock::now();
                referenceSeconds += std::chrono::duration<double>(t1 - t0).count();
                oursSeconds += std::chrono::duration<double>(t2 - t1).count();
                // A null path becomes nullopt, so two failed searches agree. Paths are compared
                // cell by cell, so a different route of equal cost counts as differing.
                differing += (actual ? std::optional<std::vector<Point>>(*actual) : std::nullopt) != expected ? 1 : 0;
            }
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["searches"] = static_cast<double>(queries);
    state.counters["reference_ms"] = referenceSeconds * 1000.0 / runs;
    state.counters["ours_ms"] = oursSeconds * 1000.0 / runs;
    // The ratio is above 1 when ours is faster: 3 s against 0.5 s gives 6. The guard covers a run
    // with no searches.
    state.counters["ratio"] = oursSeconds > 0.0 ? referenceSeconds / oursSeconds : 0.0;
    state.counters["differing"] = static_cast<double>(differing);
}
BENCHMARK(BM_LayoutSearchesReferenceAgainstOurs)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

grid::GridPathfinder OpenWorld(bool walledTarget)
{
    grid::GridPathfinder pathfinder(256, 256);
    for (int32_t x = 0; x < 256; ++x)
        for (int32_t y = 0; y < 256; ++y)
            pathfinder.SetLayer(x, y, 1);
    // Closes the eight cells around (200, 200), corners included, so no diagonal step gets in
    // either. The target itself stays on layer 1, and only the ring makes it unreachable.
    if (walledTarget)
        for (int32_t d = -1; d <= 1; ++d) {
            pathfinder.SetLayer(200 + d, 199, 8);
            pathfinder.SetLayer(200 + d, 201, 8);
            pathfinder.SetLayer(199, 200 + d, 8);
            pathfinder.SetLayer(201, 200 + d, 8);
        }
    return pathfinder;
}

void BM_WorldQueryFarCells(benchmark::State& state)
{
    grid::GridPathfinder pathfinder = OpenWorld(false);
    size_t length = 0;
    for (auto _ : state) {
        // 17 is 16 + 1, so it shares a bit with the open layer 1 and none with the wall layer 8.
        const auto* path = pathfinder.GetPath({0, 0}, {255, 255}, 17);
        length = path ? path->size() : 0;
        benchmark::DoNotOptimize(path);
    }
    state.counters["cells"] = static_cast<double>(length);
}
BENCHMARK(BM_WorldQueryFarCells)->Unit(benchmark::kMillisecond);

// Outside the ring lie 65536 - 9 = 65527 open cells, which a search from the start may have to
// exhaust before it can answer that there is no path.
void BM_WorldQueryUnreachable(benchmark::State& state)
{
    grid::GridPathfinder pathfinder = OpenWorld(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(pathfinder.GetPath({0, 0}, {200, 200}, 17));
}
BENCHMARK(BM_WorldQueryUnreachable)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
