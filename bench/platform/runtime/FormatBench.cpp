// Cost of the composite formatter against fmt doing the same line: the
// typical log line, and a line of five mixed arguments (integer, text,
// fixed-point, shortest double, bool). fmt is given the texts the
// formatter prints (True for a bool), and both outputs are checked.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

#include "../../containers/RatioReporter.h"
#include "platform/runtime/Format.h"

namespace {

const std::string kLogLine = "[2026-12-26 07:41:33][Log] player joined 12.35 1001";
const std::string kMixedLine = "id=1001 name=alice hp=87.3 ratio=0.3125 ok=True";

void Check(benchmark::State& state, const std::string& text, const std::string& expected) {
  if (text != expected) state.SkipWithError(("wrong text: " + text).c_str());
}

void OursLogLine(benchmark::State& state) {
  std::string text;
  for (auto _ : state) {
    text = Net::Rt::Format("[{0}][Log] {1} {2:F2} {3}", "2026-12-26 07:41:33", "player joined",
                           12.346, 1001);
    benchmark::DoNotOptimize(text);
  }
  Check(state, text, kLogLine);
}

void FmtLogLine(benchmark::State& state) {
  std::string text;
  for (auto _ : state) {
    text =
        fmt::format("[{}][Log] {} {:.2f} {}", "2026-12-26 07:41:33", "player joined", 12.346, 1001);
    benchmark::DoNotOptimize(text);
  }
  Check(state, text, kLogLine);
}

void OursMixed(benchmark::State& state) {
  std::string text;
  const bool ok = true;
  for (auto _ : state) {
    text = Net::Rt::FormatNoThrow("id={0} name={1} hp={2:F1} ratio={3} ok={4}", 1001, "alice",
                                  87.26, 0.3125, ok);
    benchmark::DoNotOptimize(text);
  }
  Check(state, text, kMixedLine);
}

void FmtMixed(benchmark::State& state) {
  std::string text;
  const bool ok = true;
  for (auto _ : state) {
    text = fmt::format("id={} name={} hp={:.1f} ratio={} ok={}", 1001, "alice", 87.26, 0.3125,
                       ok ? "True" : "False");
    benchmark::DoNotOptimize(text);
  }
  Check(state, text, kMixedLine);
}

BENCHMARK(OursLogLine)->Name("Ours/LogLine");
BENCHMARK(FmtLogLine)->Name("Fmt/LogLine");
BENCHMARK(OursMixed)->Name("Ours/FiveMixed");
BENCHMARK(FmtMixed)->Name("Fmt/FiveMixed");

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

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv, {{"Ours", "Fmt", false}});
}
