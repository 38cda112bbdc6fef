// The computer commander's choice of its squad's order on a full field (five squads a side, castle walls standing),
// and the headless soak: whole battles between two computer commanders, reported as battles per second.

#include <benchmark/benchmark.h>

#include <vector>

#include "battle/BattleMap.h"
#include "battle/BattlefieldGenerator.h"
#include "battle/EnemyBattleController.h"
#include "battle/SquadController.h"
#include "gamedata/RulesTables.h"
#include "platform/Engine.h"
#include "platform/EngineContext.h"
#include "platform/Log.h"
#include "tests/support/BattleSoak.h"

namespace {

std::vector<gamedata::CreatureRef> Creatures()
{
    platform::SetLogToStderr(false);
    platform::EngineContext::Reset();
    if (!gamedata::RulesTables::Load())
        return {};
    return gamedata::RulesTables::current()->creatures;
}

// One battle set up and run until its first computer turn, then the choice made again and again.
void BM_EnemyTurnChoice(benchmark::State& state)
{
    const std::vector<gamedata::CreatureRef> creatures = Creatures();
    if (creatures.empty()) {
        state.SkipWithError("no rules tables");
        return;
    }
    // A castle battle whose armies fill all five rows on both sides.
    uint64_t seed = 1;
    battle::EnemyBattleController* side = nullptr;
    for (; seed < 500; ++seed) {
        battle_testing::SoakBattle::Play(seed, creatures, 0);
        auto* map = dynamic_cast<battle::BattleMap*>(grid::Map::Find());
        side = nullptr;
        for (auto* c : platform::FindAll<battle::EnemyBattleController>())
            if (c->node()->name() == "Enemy")
                side = c;
        if (map && map->castle() && side && side->squads.size() == 5 && side->enemy->squads.size() == 5)
            break;
    }
    if (!side) {
        state.SkipWithError("no full field");
        return;
    }
    auto* squad = static_cast<battle::SquadController*>(side->squads.front());
    const std::vector<battle::SquadController*> enemies = side->enemySquads();
    for (auto _ : state) {
        battle::SquadController* target = side->GetOptimalTarget(squad, enemies);
        benchmark::DoNotOptimize(target);
        if (target) {
            auto path = side->map()->GetPath(squad->position(), target, squad->movementType());
            benchmark::DoNotOptimize(path);
        }
    }
    state.counters["seed"] = static_cast<double>(seed);
}
BENCHMARK(BM_EnemyTurnChoice)->Unit(benchmark::kMicrosecond);

void BM_SoakBattles(benchmark::State& state)
{
    const std::vector<gamedata::CreatureRef> creatures = Creatures();
    if (creatures.empty()) {
        state.SkipWithError("no rules tables");
        return;
    }
    const int battles = static_cast<int>(state.range(0));
    int stuck = 0;
    for (auto _ : state) {
        for (int b = 0; b < battles; ++b) {
            const battle_testing::SoakResult r = battle_testing::SoakBattle::Play(
                100000 + static_cast<uint64_t>(b), creatures, (battle::BattleCommander::MAX_ROUNDS + 2) * 40 * 60);
            stuck += r.ended ? 0 : 1;
        }
    }
    state.counters["battles/s"] = benchmark::Counter(
        static_cast<double>(battles) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["stuck"] = stuck;
}
BENCHMARK(BM_SoakBattles)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
