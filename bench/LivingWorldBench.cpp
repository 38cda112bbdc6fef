// A hundred weeks of the living world on the small template around an idle hero at the capital, turn by turn (the
// gangs, the knights, the villains' creep and the weekly economy all at work), as the test runs twenty. Reports the
// time per week and, at the end, the figures of the first five weeks and of every tenth; a broken rule fails the run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "platform/EngineContext.h"
#include "platform/Log.h"
#include "tests/support/LivingWorldRun.h"

namespace {

constexpr int kWeeks = 100;

void BM_HundredWeeks(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        platform::EngineContext::Reset();
        platform::SetLogToStderr(getenv("BENCH_LOG") != nullptr);
        living_world::Run run;
        const bool started = run.Start("small", 5);
        state.ResumeTiming();
        if (!started) {
            state.SkipWithError("the world never started");
            return;
        }
        for (int week = 0; week < kWeeks && run.problems.empty(); ++week)
            run.PlayWeek();
        state.PauseTiming();
        for (const living_world::Week& week : run.weeks)
            if (week.week <= 5 || week.week % 10 == 0)
                std::printf("%s\n", week.ToString().c_str());
        for (const std::string& problem : run.problems)
            std::printf("problem: %s\n", problem.c_str());
        if (!run.problems.empty() || static_cast<int>(run.weeks.size()) != kWeeks)
            state.SkipWithError("the run broke a rule");
        state.counters["weeks"] = static_cast<double>(run.weeks.size());
        state.counters["battles"] = run.battles;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HundredWeeks)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
