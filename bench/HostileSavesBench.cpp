// Loading a hostile saved game: the holder's load-and-check path (ScenarioResources::ReadRecords, with the shipped
// rules tables) on a world of 256 cells a side whose records were inflated by hand, each case a hundred thousand
// entries where a generated game has a few dozen. The target is that none costs more than a second to load, be it
// refused or repaired; the figure printed is the wall time of one load.

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "gamedata/BattleData.h"
#include "gamedata/RulesTables.h"
#include "gamedata/ScenarioData.h"
#include "gamedata/ScenarioResources.h"
#include "platform/EngineContext.h"
#include "platform/Log.h"
#include "worldgen/WorldGenerator.h"
#include "worldgen/WorldMapData.h"

namespace {

using gamedata::ScenarioData;
using G = worldgen::WorldGenerator;

constexpr int32_t kSide = 256;
constexpr int32_t kMany = 100000;

struct Save
{
    worldgen::WorldMapData world;
    ScenarioData scenario;
};

// A world of ground with one island of one building of each kind beside the capital, and its scenario.
Save Fitting()
{
    Save s;
    s.world.width = s.world.height = kSide;
    const size_t cells = static_cast<size_t>(kSide) * kSide;
    s.world.tilesData.assign(cells, G::GROUND);
    s.world.elementsData.assign(cells, 0);
    s.world.fogsMap.assign(cells, 1);
    s.world.creepsMap.assign(cells, 0);
    worldgen::WorldMapData::Island island;
    island.towns = {{10, 12, G::TOWN}};
    island.castles = {{14, 12, G::CASTLE}};
    island.startLocation = true;
    s.world.islands = {island};
    s.world.capital = worldgen::WorldMapData::MapElement(10, 10, G::CASTLE);
    s.scenario.AddCapital(10, 10, "Crownhold");
    s.scenario.AddNewTown(10, 12, "Ashford");
    s.scenario.AddNewCastle(14, 12, "Eastwatch", 1, 100, 150);
    s.scenario.SetArtifact(20, 20);
    s.scenario.player.SetMapLocation({10, 11});
    return s;
}

void Load(benchmark::State& state, const std::function<void(Save&)>& inflate)
{
    platform::SetLogToStderr(false);
    platform::EngineContext::Reset();
    if (!gamedata::RulesTables::Load()) {
        state.SkipWithError("no rules tables");
        return;
    }
    Save save = Fitting();
    inflate(save);
    const std::string world = save.world.Save();
    const std::string scenario = save.scenario.Save();
    bool refused = false;
    for (auto _ : state) {
        gamedata::ScenarioResources::Records records;
        const platform::LoadResult result = gamedata::ScenarioResources::ReadRecords(
            world, scenario, nullptr, 1, records, gamedata::RulesTables::current());
        refused = !result;
        benchmark::DoNotOptimize(records);
    }
    state.counters["textMB"] = static_cast<double>(world.size() + scenario.size()) / 1e6;
    state.counters["refused"] = refused ? 1.0 : 0.0;
}

void Cell(int32_t i, int32_t& x, int32_t& y)
{
    x = i % kSide;
    y = (i / kSide) % kSide;
}

} // namespace

BENCHMARK_CAPTURE(Load, Fitting, [](Save&) {})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Load, Islands, [](Save& s) { s.world.islands.resize(kMany); })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(Load, Treasures,
                  [](Save& s) {
                      for (int32_t i = 0; i < kMany; ++i) {
                          int32_t x = 0, y = 0;
                          Cell(i, x, y);
                          s.world.treasures.emplace_back(x, y, G::GROUND);
                      }
                  })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(Load, Digging,
                  [](Save& s) {
                      for (int32_t i = 0; i < kMany; ++i) {
                          int32_t x = 0, y = 0;
                          Cell(i, x, y);
                          s.world.digging.push_back({x, y});
                      }
                  })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(Load, Gangs,
                  [](Save& s) {
                      for (int32_t i = 0; i < kMany; ++i) {
                          int32_t x = 0, y = 0;
                          Cell(i + 3 * kSide, x, y);
                          s.scenario.AddNewGang(x, y, 1, 75, ScenarioData::Gang::Kind::Bandit, 0)
                              .InitSquads({{gamedata::Creature::Kind::Goblin, 4}});
                      }
                  })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(Load, Artifacts,
                  [](Save& s) {
                      for (int32_t i = 0; i < kMany; ++i)
                          s.scenario.player.artifacts.push_back(i);
                  })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK_MAIN();
