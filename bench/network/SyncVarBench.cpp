// CheckSyncVar over 1,000 unchanged int variables, against a hand-written
// loop that compares the same members with their last-sent copies. Two
// layouts: 1,000 targets of one variable, 100 targets of ten. The check must
// allocate nothing when nothing changed: every operator new of the process
// is counted and reported per check (allocs_per_check).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "../containers/RatioReporter.h"
#include "network/sync/SyncVarField.h"
#include "network/sync/SyncVarHelper.h"
#include "network/sync/SyncVarInfo.h"

namespace {
std::atomic<std::int64_t> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace BenchSync {
struct Unit {
  virtual ~Unit() = default;
  int f0 = 0, f1 = 0, f2 = 0, f3 = 0, f4 = 0, f5 = 0, f6 = 0, f7 = 0, f8 = 0, f9 = 0;
};
constexpr int Unit::*kFields[10] = {&Unit::f0, &Unit::f1, &Unit::f2, &Unit::f3, &Unit::f4,
                                    &Unit::f5, &Unit::f6, &Unit::f7, &Unit::f8, &Unit::f9};
}  // namespace BenchSync

// Ten marked ints without a fixed id: the map's owner numbers them, as a
// networked object does.
NET_TYPE(BenchSync::Unit, "BenchSync.Unit") {
  b.Class();
  static const char* const names[10] = {"f0", "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9"};
  for (int i = 0; i < 10; ++i) Net::Share::SyncVarField(b, names[i], BenchSync::kFields[i]);
}

namespace {

struct Scene {
  Scene(int targets, int perTarget) : fields(perTarget) {
    std::uint16_t next = 1;
    for (int t = 0; t < targets; ++t) {
      auto unit = std::make_shared<BenchSync::Unit>();
      units.push_back(unit);
      const Net::Rt::Object target(unit);
      const auto& members = target.Type()->Members();
      for (int f = 0; f < perTarget; ++f) {
        Net::Helper::SyncVarHelper::InitSyncVar(
            members[static_cast<std::size_t>(f)], target,
            [&](const std::shared_ptr<Net::Share::SyncVarInfo>& tmpl) {
              auto copy = tmpl->Clone(target);
              copy->id = next++;
              map.Add(copy->id, copy);
            });
      }
    }
    last.assign(static_cast<std::size_t>(targets * perTarget), 0);
  }

  // The peer: the same members against their last-sent copies; the number
  // of changed values.
  int HandLoop() {
    int changed = 0;
    std::size_t k = 0;
    for (const auto& unit : units) {
      for (int f = 0; f < fields; ++f, ++k) {
        const int value = (*unit).*BenchSync::kFields[f];
        if (value != last[k]) {
          last[k] = value;
          ++changed;
        }
      }
    }
    return changed;
  }

  std::vector<std::shared_ptr<BenchSync::Unit>> units;
  std::vector<int> last;
  int fields = 0;
  Net::Share::SyncVarMap map;
};

void CheckSyncVar(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  // Both see one change, then none.
  scene.units[3]->f0 = 1;
  if (!Net::Helper::SyncVarHelper::CheckSyncVar(true, scene.map)) state.SkipWithError("no change");
  std::int64_t before = allocations.load();
  std::int64_t checks = 0;
  for (auto _ : state) {
    auto body = Net::Helper::SyncVarHelper::CheckSyncVar(true, scene.map);
    if (body) state.SkipWithError("an unchanged check sent something");
    benchmark::DoNotOptimize(body);
    ++checks;
  }
  state.counters["allocs_per_check"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(checks ? checks : 1);
  state.SetItemsProcessed(checks * state.range(0) * state.range(1));
}

void HandLoop(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  scene.units[3]->f0 = 1;
  if (scene.HandLoop() != 1) state.SkipWithError("no change");
  for (auto _ : state) {
    const int changed = scene.HandLoop();
    if (changed != 0) state.SkipWithError("an unchanged pass found a change");
    benchmark::DoNotOptimize(changed);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}

BENCHMARK(CheckSyncVar)->Name("CheckSyncVar")->Args({1000, 1})->Args({100, 10});
BENCHMARK(HandLoop)->Name("HandLoop")->Args({1000, 1})->Args({100, 10});

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv, {{"CheckSyncVar", "HandLoop", false}});
}
