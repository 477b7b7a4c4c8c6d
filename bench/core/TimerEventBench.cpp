// Cost of one scheduler pass over 10,000 registered events: all waiting (the
// common case between runs of long periods), and all due every pass.
#include <benchmark/benchmark.h>

#include "core/timing/TimerEvent.h"

namespace {

using Net::Event::TimerEvent;

void BM_PassWaiting(benchmark::State& state) {
  TimerEvent timer;
  for (int i = 0; i < state.range(0); ++i) timer.AddEvent("waiting", 1 << 30, [] { return true; });
  for (auto _ : state) timer.UpdateEvent(1);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PassAllDue(benchmark::State& state) {
  TimerEvent timer;
  int runs = 0;
  for (int i = 0; i < state.range(0); ++i)
    timer.AddEvent("due", 0, [&runs] {
      ++runs;
      return true;
    });
  for (auto _ : state) timer.UpdateEvent(1);
  benchmark::DoNotOptimize(runs);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_PassWaiting)->Arg(10000);
BENCHMARK(BM_PassAllDue)->Arg(10000);

}  // namespace
