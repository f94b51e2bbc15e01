// One scripted week per iteration, from a fresh show. Counts heap allocations
// too: a week should allocate only its run record, never once per tick.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bot/bots.h"
#include "support/alloc_counter.h"

// Counted by alloc_counter.cpp.

namespace {

void scripted_week(benchmark::State& state, BotPersona persona) {
  uint64_t frames = 0;
  uint64_t allocated = 0;
  for (auto _ : state) {
    Show show = new_show(1887, SaveData{});
    const uint64_t before = heap_allocations();
    BotRun run = run_bot(show, persona);
    allocated += heap_allocations() - before;
    frames += run.frames;
    benchmark::DoNotOptimize(run);
  }
  const double weeks = double(state.iterations());
  state.counters["ticks_per_week"] = double(frames) / weeks;
  state.counters["allocs_per_week"] = double(allocated) / weeks;
}

void BM_PerfectWeek(benchmark::State& state) {
  scripted_week(state, BotPersona::Perfect);
}
void BM_IdleWeek(benchmark::State& state) {
  scripted_week(state, BotPersona::Idle);
}

BENCHMARK(BM_PerfectWeek)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_IdleWeek)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
