// The world map on the large template, generated once with a fixed seed and revealed: building the run-time map from
// the record (zones included); the tap-time queries, the multi-search ones also by the literal procedure they stand
// for (one search per candidate): the route to an occupied building by its best side neighbour across the largest
// island, the route to a unit there and on another island, a tap on far water, a dock path to a far shore and a
// dock point far inland across the sea, the port of every town; and one fog lift of range 5.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "gamedata/ScenarioResources.h"
#include "platform/Devices.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "tests/support/WorldMapReference.h"
#include "worldgen/LandscapeGenerator.h"
#include "worldgen/MapTemplate.h"
#include "worldgen/WorldGenerator.h"
#include "worldmap/WorldMap.h"

namespace {

using worldmap::WorldMap;
using Point = WorldMap::Point;
using G = worldgen::WorldGenerator;

constexpr uint64_t kSeed = 1;

class BenchUnit final : public gamedata::Unit
{
    PLATFORM_COMPONENT(BenchUnit)
};

struct World
{
    gamedata::ScenarioResources* resources = nullptr;
    WorldMap* map = nullptr;
    // Across the largest island: a free land cell and an occupied building far from it.
    Point landStart;
    Point building;
    // Across the sea: a water cell, a building far inland from the far coast, the farthest building on a coast,
    // and the farthest water cell.
    Point seaStart;
    Point inland;
    Point coastal;
    Point farSea;
    // A building on another island than landStart.
    Point otherIsland;
    std::vector<Point> entrances;
};

World& TheWorld()
{
    static World world;
    if (world.map)
        return world;
    platform::SetLogToStderr(false);
    platform::Devices::UseHeadless();
    platform::SetSettings(platform::SettingsStore::InMemory());
    platform::SceneManager::Register("Bench", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Bench");
    platform::Engine::Step(0.0f);
    platform::Random::Seed(kSeed);

    platform::Node* node = platform::Node::Create("World");
    auto* landscape = node->AddComponent<worldgen::LandscapeGenerator>();
    auto* mapTemplate = node->AddComponent<worldgen::MapTemplate>();
    if (!landscape->Load("data/landscape") || !mapTemplate->Load("large"))
        return world;
    auto* generator = node->AddComponent<G>();
    generator->landscapeGenerator = landscape;
    generator->seed = kSeed;
    bool done = false;
    generator->Generate(*mapTemplate, [&](G*) { done = true; });
    while (!done) {
        platform::Engine::Step();
        std::this_thread::yield();
    }
    world.resources = platform::Node::Create("ScenarioResources")->AddComponent<gamedata::ScenarioResources>();
    world.resources->CreateMapData(*generator);
    std::fill(world.resources->worldMapData.fogsMap.begin(), world.resources->worldMapData.fogsMap.end(), 0);
    world.map = platform::Node::Create("Map")->AddComponent<WorldMap>();
    world.map->Load(world.resources);

    const worldgen::WorldMapData& record = world.resources->worldMapData;
    // The largest island, by its zone's cell count.
    std::vector<int32_t> sizes;
    for (int32_t zone : world.resources->zonesMap) {
        if (static_cast<size_t>(zone) >= sizes.size())
            sizes.resize(static_cast<size_t>(zone) + 1, 0);
        ++sizes[static_cast<size_t>(zone)];
    }
    int32_t largest = 2;
    for (size_t zone = 2; zone < sizes.size(); ++zone)
        if (sizes[zone] > sizes[static_cast<size_t>(largest)])
            largest = static_cast<int32_t>(zone);
    // Its building farthest from its first free land cell in scan order.
    bool found = false;
    for (int32_t x = 0; x < record.width && !found; ++x)
        for (int32_t y = 0; y < record.height && !found; ++y)
            if (world.map->GetZone(Point{x, y}) == largest && record.GetTile(x, y) == G::GROUND) {
                world.landStart = {x, y};
                found = true;
            }
    float farthest = -1.0f;
    for (const auto& town : record.GetTowns()) {
        world.entrances.push_back({town.x, town.y + 1});
        if (world.map->GetZone(town.mapPoint()) == largest &&
            Point::SqrDistance(town.mapPoint(), world.landStart) > farthest) {
            farthest = Point::SqrDistance(town.mapPoint(), world.landStart);
            world.building = town.mapPoint();
        }
    }
    for (const auto& list : {record.GetVillages(), record.GetCastles(), record.GetDungeons()})
        for (const auto& element : list)
            if (world.map->GetZone(element.mapPoint()) == largest &&
                Point::SqrDistance(element.mapPoint(), world.landStart) > farthest) {
                farthest = Point::SqrDistance(element.mapPoint(), world.landStart);
                world.building = element.mapPoint();
            }
    // The ship in the top-left corner of the sea, the destination the building farthest from it.
    world.seaStart = {1, 1};
    world.inland = world.building;
    farthest = -1.0f;
    for (const auto& list : {record.GetTowns(), record.GetCastles(), record.GetVillages()})
        for (const auto& element : list)
            if (Point::SqrDistance(element.mapPoint(), world.seaStart) > farthest) {
                farthest = Point::SqrDistance(element.mapPoint(), world.seaStart);
                world.inland = element.mapPoint();
            }
    // The far sea cell and the far shore cell are the farthest whose routes may stay within the bound of the tap
    // searches.
    int32_t longest = -1;
    int32_t longestShore = -1;
    for (int32_t x = 0; x < record.width; ++x)
        for (int32_t y = 0; y < record.height; ++y) {
            const Point cell{x, y};
            const int32_t steps = Point::QuadDistance(cell, world.seaStart);
            if (steps > 250)
                continue;
            if (record.GetTile(x, y) == G::WATER) {
                if (steps > longest) {
                    longest = steps;
                    world.farSea = cell;
                }
            } else if (record.GetTile(x, y) == G::GROUND && steps > longestShore &&
                       !world.map->pathfinder()->GetPointsAround(cell, WorldMap::WATER_WITH_FOG_MASK).empty()) {
                longestShore = steps;
                world.coastal = cell;
            }
        }
    for (const auto& town : record.GetTowns())
        if (world.map->GetZone(town.mapPoint()) != largest)
            world.otherIsland = town.mapPoint();
    return world;
}

platform::Vector3 At(const World& world, Point cell)
{
    return world.map->MapToWorldPoint(cell, true);
}

bool Ready(benchmark::State& state, World& world)
{
    if (!world.map)
        state.SkipWithError("the large template did not load");
    return world.map != nullptr;
}

void BM_BuildMap(benchmark::State& state)
{
    World& world = TheWorld();
    if (!Ready(state, world))
        return;
    for (auto _ : state) {
        // A fresh zone grid each time, as at the first start of a scenario.
        world.resources->zonesMap.clear();
        world.map->Load(world.resources);
        benchmark::DoNotOptimize(world.map->pathfinder());
    }
    state.counters["cells"] = static_cast<double>(world.map->width() * world.map->height());
}
BENCHMARK(BM_BuildMap)->Unit(benchmark::kMillisecond);

void BM_TapOnOccupiedBuilding(benchmark::State& state, bool literal)
{
    World& world = TheWorld();
    if (!Ready(state, world))
        return;
    testing_support::LiteralWorldQueries reference(*world.map);
    size_t steps = 0;
    for (auto _ : state) {
        if (literal) {
            const auto route = reference.Available(world.landStart, world.building, WorldMap::GROUND_WITH_FOG_MASK);
            steps = route ? route->size() - 1 : 0;
        } else {
            steps =
                world.map->GetAvailablePath(At(world, world.landStart), At(world, world.building), WorldMap::Type::Land)
                    .size();
        }
        benchmark::DoNotOptimize(steps);
    }
    state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK_CAPTURE(BM_TapOnOccupiedBuilding, literal, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TapOnOccupiedBuilding, ours, false)->Unit(benchmark::kMillisecond);

void BM_RouteToUnit(benchmark::State& state, bool literal, bool otherIsland)
{
    World& world = TheWorld();
    if (!Ready(state, world))
        return;
    testing_support::LiteralWorldQueries reference(*world.map);
    auto* unit = platform::Node::Create("Unit")->AddComponent<BenchUnit>();
    const Point goal = otherIsland ? world.otherIsland : world.building;
    unit->SetPosition(At(world, goal));
    size_t steps = 0;
    for (auto _ : state) {
        if (literal) {
            const auto route = reference.Best(world.landStart, goal, WorldMap::GROUND_MASK, false);
            steps = route ? route->size() - 1 : 0;
        } else {
            steps = world.map->GetPath(At(world, world.landStart), unit, WorldMap::Type::Land).size();
        }
        benchmark::DoNotOptimize(steps);
    }
    state.counters["steps"] = static_cast<double>(steps);
    platform::Destroy(unit->node());
}
BENCHMARK_CAPTURE(BM_RouteToUnit, literal, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RouteToUnit, ours, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RouteToUnit, literal_other_island, true, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RouteToUnit, ours_other_island, false, true)->Unit(benchmark::kMillisecond);

// Aboard, a tap on far water.
void BM_TapOnFarSea(benchmark::State& state)
{
    World& world = TheWorld();
    if (!Ready(state, world))
        return;
    size_t steps = 0;
    for (auto _ : state) {
        steps = world.map->GetAvailablePath(At(world, world.seaStart), At(world, world.farSea), WorldMap::Type::Water)
                    .size();
        benchmark::DoNotOptimize(steps);
    }
    state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_TapOnFarSea)->Unit(benchmark::kMillisecond);

void BM_DockPath(benchmark::State& state)
{
    World& world = TheWorld();
    if (!Ready(state, world))
        return;
    size_t steps = 0;
    for (auto _ : state) {
        std::vector<platform::Vector3> path;
        world.map->GetDockPath(At(world, world.seaStart), At(world, world.coastal), path);
        steps = path.size();
        benchmark::DoNotOptimize(path);
    }
    state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_DockPath)->Unit(benchmark::kMillisecond);

void BM_DockPoint(benchmark::State& state, bool literal)
{
    World& world = TheWorld();
    if (!Ready(state, world))
        return;
    testing_support::LiteralWorldQueries reference(*world.map);
    size_t steps = 0;
    for (auto _ : state) {
        if (literal) {
            const auto dock = reference.Dock(world.seaStart, world.inland);
            steps = dock && !dock->second.empty() ? dock->second.size() - 1 : 0;
        } else {
            platform::Vector3 point(0.0f);
            steps = world.map->GetDockPoint(At(world, world.seaStart), At(world, world.inland), point).size();
        }
        benchmark::DoNotOptimize(steps);
    }
    state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK_CAPTURE(BM_DockPoint, literal, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DockPoint, ours, false)->Unit(benchmark::kMillisecond);

void BM_PortPointOfEveryTown(benchmark::State& state, bool literal)
{
    World& world = TheWorld();
    if (!Ready(state, world))
        return;
    testing_support::LiteralWorldQueries reference(*world.map);
    int32_t ports = 0;
    for (auto _ : state) {
        ports = 0;
        for (const Point& entrance : world.entrances) {
            platform::Vector3 point(0.0f);
            ports +=
                literal ? reference.Port(entrance).has_value() : world.map->GetPortPoint(At(world, entrance), point);
        }
        benchmark::DoNotOptimize(ports);
    }
    state.counters["towns"] = static_cast<double>(world.entrances.size());
    state.counters["ports"] = static_cast<double>(ports);
}
BENCHMARK_CAPTURE(BM_PortPointOfEveryTown, literal, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PortPointOfEveryTown, ours, false)->Unit(benchmark::kMillisecond);

void BM_FogLift(benchmark::State& state)
{
    World& world = TheWorld();
    if (!Ready(state, world))
        return;
    const platform::Vector3 center = At(world, world.landStart);
    size_t cells = 0;
    for (auto _ : state) {
        // Covering again outside the timing would cost more than the lift; each lift is timed with its cover, and
        // both do the same work.
        cells = world.map->SetFog(center, 5.0f, 1).size();
        cells += world.map->SetFog(center, 5.0f, 0).size();
        benchmark::DoNotOptimize(cells);
    }
    state.counters["cells_per_lift"] = static_cast<double>(cells) / 2.0;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2);
}
BENCHMARK(BM_FogLift)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
