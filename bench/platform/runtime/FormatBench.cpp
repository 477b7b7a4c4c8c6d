// Cost of the composite formatter on a typical log line, against fmt.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "platform/runtime/Format.h"

namespace {

void BM_FormatLogLine(benchmark::State& state) {
  for (auto _ : state) {
    auto text = Net::Rt::Format("[{0}][Log] {1} {2:F2} {3}", "2026-12-26 07:41:33", "player joined",
                                12.345, 1001);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_FormatLogLine);

void BM_FmtLogLine(benchmark::State& state) {
  for (auto _ : state) {
    auto text =
        fmt::format("[{}][Log] {} {:.2f} {}", "2026-12-26 07:41:33", "player joined", 12.345, 1001);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_FmtLogLine);

void BM_FormatShortestDouble(benchmark::State& state) {
  double v = 0.1;
  for (auto _ : state) {
    auto text = Net::Rt::ToText(v);
    benchmark::DoNotOptimize(text);
    v += 1.25;
  }
}
BENCHMARK(BM_FormatShortestDouble);

}  // namespace
