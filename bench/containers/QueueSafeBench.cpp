// QueueSafe against moodycamel's ConcurrentQueue and a mutex-guarded
// std::deque: n producers and n consumers moving a fixed number of items,
// in items per second.
#include <benchmark/benchmark.h>

#include <concurrentqueue/concurrentqueue.h>
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "RatioReporter.h"
#include "containers/QueueSafe.h"

namespace {

constexpr std::int64_t kItemsPerProducer = 200000;

struct Ours {
  Net::System::QueueSafe<std::int64_t> queue;
  void Push(std::int64_t v) { queue.Enqueue(v); }
  bool Pop(std::int64_t& v) { return queue.TryDequeue(v); }
};

struct Moody {
  moodycamel::ConcurrentQueue<std::int64_t> queue;
  void Push(std::int64_t v) { queue.enqueue(v); }
  bool Pop(std::int64_t& v) { return queue.try_dequeue(v); }
};

struct LockedDeque {
  std::mutex mutex;
  std::deque<std::int64_t> queue;
  void Push(std::int64_t v) {
    std::lock_guard lock(mutex);
    queue.push_back(v);
  }
  bool Pop(std::int64_t& v) {
    std::lock_guard lock(mutex);
    if (queue.empty()) return false;
    v = queue.front();
    queue.pop_front();
    return true;
  }
};

template <typename Q>
void Transfer(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::int64_t total = kItemsPerProducer * n;
  for (auto _ : state) {
    Q q;
    std::atomic<std::int64_t> received{0};
    std::atomic<std::int64_t> checksum{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < n; ++c)
      threads.emplace_back([&] {
        // Counts are published in batches so the shared counter does not
        // become the bottleneck being measured.
        std::int64_t v = 0;
        std::int64_t sum = 0;
        std::int64_t pending = 0;
        for (;;) {
          if (q.Pop(v)) {
            sum += v;
            if (++pending == 1024) {
              received.fetch_add(pending, std::memory_order_relaxed);
              pending = 0;
            }
            continue;
          }
          if (pending != 0) {
            received.fetch_add(pending, std::memory_order_relaxed);
            pending = 0;
          }
          if (received.load(std::memory_order_relaxed) >= total) break;
        }
        checksum.fetch_add(sum);
      });
    for (int p = 0; p < n; ++p)
      threads.emplace_back([&] {
        for (std::int64_t i = 0; i < kItemsPerProducer; ++i) q.Push(i);
      });
    for (auto& t : threads) t.join();
    benchmark::DoNotOptimize(checksum.load());
  }
  state.SetItemsProcessed(state.iterations() * total);
}

BENCHMARK(Transfer<Ours>)
    ->Name("Ours/Transfer")
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Transfer<Moody>)
    ->Name("Moody/Transfer")
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Transfer<LockedDeque>)
    ->Name("LockedDeque/Transfer")
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv, {{"Ours", "Moody", true}, {"Ours", "LockedDeque", true}});
}
