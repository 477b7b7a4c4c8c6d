// Console reporter that, after the usual table, prints the ratio of each
// framework container's result to its peer's on the same case. Runs are
// named "<Contender>/<Case>"; a pair is given as (ours, peer, metric).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  struct Pair {
    std::string ours;
    std::string peer;
    bool throughput;  // compare items per second instead of time
  };

  explicit RatioReporter(std::vector<Pair> pairs) : pairs_(std::move(pairs)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration && run.aggregate_name != "mean") continue;
      std::string name = run.run_name.function_name;
      if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
      if (!run.run_name.threads.empty()) name += "/" + run.run_name.threads;
      auto items = run.counters.find("items_per_second");
      time_[name] = run.GetAdjustedRealTime();
      if (items != run.counters.end()) rate_[name] = items->second.value;
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nratios (ours / peer)\n");
    for (const Pair& p : pairs_) {
      for (const auto& [name, t] : time_) {
        if (name.rfind(p.ours + "/", 0) != 0) continue;
        const std::string rest = name.substr(p.ours.size());
        const auto peer = time_.find(p.peer + rest);
        if (peer == time_.end()) continue;
        if (p.throughput) {
          const double a = rate_[name];
          const double b = rate_[p.peer + rest];
          std::printf("  %-50s throughput %.2fx of %s\n", name.c_str(), b > 0 ? a / b : 0.0,
                      p.peer.c_str());
        } else {
          std::printf("  %-50s time %.2fx of %s\n", name.c_str(),
                      peer->second > 0 ? t / peer->second : 0.0, p.peer.c_str());
        }
      }
    }
  }

 private:
  std::vector<Pair> pairs_;
  std::map<std::string, double> time_;
  std::map<std::string, double> rate_;
};

inline int RunWithRatios(int argc, char** argv, std::vector<RatioReporter::Pair> pairs) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter(std::move(pairs));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
