// QueueSafe against other multi-producer multi-consumer queues: n producers
// and n consumers (1+1, 4+4, 8+8) moving a fixed number of items, in items
// per second. QueueSafe keeps one FIFO order over all producers, as boost's
// lock-free queue does: that is the peer of the target. moodycamel's
// ConcurrentQueue keeps order per producer only; it runs without tokens and
// with a token per thread (its fast path). Every run checks that each item
// arrived exactly once by count and sum.
#include <benchmark/benchmark.h>

#include <concurrentqueue/concurrentqueue.h>
#include <atomic>
#include <boost/lockfree/queue.hpp>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "RatioReporter.h"
#include "containers/QueueSafe.h"

namespace {

constexpr std::int64_t kItemsPerProducer = 200000;

// Each queue gives per-thread state for its producers and consumers; the
// ones without tokens give nothing.
struct NoToken {
  template <typename Q>
  explicit NoToken(Q&) {}
};

struct Ours {
  Net::System::QueueSafe<std::int64_t> queue;
  using Producer = NoToken;
  using Consumer = NoToken;
  void Push(Producer&, std::int64_t v) { queue.Enqueue(v); }
  bool Pop(Consumer&, std::int64_t& v) { return queue.TryDequeue(v); }
};

struct Moody {
  moodycamel::ConcurrentQueue<std::int64_t> queue;
  using Producer = NoToken;
  using Consumer = NoToken;
  void Push(Producer&, std::int64_t v) { queue.enqueue(v); }
  bool Pop(Consumer&, std::int64_t& v) { return queue.try_dequeue(v); }
};

struct MoodyTokens {
  moodycamel::ConcurrentQueue<std::int64_t> queue;
  struct Producer {
    explicit Producer(MoodyTokens& q) : token(q.queue) {}
    moodycamel::ProducerToken token;
  };
  struct Consumer {
    explicit Consumer(MoodyTokens& q) : token(q.queue) {}
    moodycamel::ConsumerToken token;
  };
  void Push(Producer& p, std::int64_t v) { queue.enqueue(p.token, v); }
  bool Pop(Consumer& c, std::int64_t& v) { return queue.try_dequeue(c.token, v); }
};

struct BoostLockfree {
  // Its fast form: a fixed array of nodes (no allocation), producers
  // waiting while it is full.
  boost::lockfree::queue<std::int64_t, boost::lockfree::capacity<65534>> queue;
  using Producer = NoToken;
  using Consumer = NoToken;
  void Push(Producer&, std::int64_t v) {
    while (!queue.push(v)) {
    }
  }
  bool Pop(Consumer&, std::int64_t& v) { return queue.pop(v); }
};

struct LockedDeque {
  std::mutex mutex;
  std::deque<std::int64_t> queue;
  using Producer = NoToken;
  using Consumer = NoToken;
  void Push(Producer&, std::int64_t v) {
    std::lock_guard lock(mutex);
    queue.push_back(v);
  }
  bool Pop(Consumer&, std::int64_t& v) {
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
  // Producer p sends p * kItemsPerProducer + i for i below kItemsPerProducer:
  // every value from 0 to total - 1 once.
  const std::int64_t expectedSum = total * (total - 1) / 2;
  for (auto _ : state) {
    Q q;
    std::atomic<std::int64_t> received{0};
    std::atomic<std::int64_t> checksum{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < n; ++c)
      threads.emplace_back([&] {
        typename Q::Consumer token(q);
        // Counts are published in batches so the shared counter does not
        // become the bottleneck being measured.
        std::int64_t v = 0;
        std::int64_t sum = 0;
        std::int64_t pending = 0;
        for (;;) {
          if (q.Pop(token, v)) {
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
      threads.emplace_back([&, p] {
        typename Q::Producer token(q);
        const std::int64_t first = p * kItemsPerProducer;
        for (std::int64_t i = 0; i < kItemsPerProducer; ++i) q.Push(token, first + i);
      });
    for (auto& t : threads) t.join();
    if (received.load() != total || checksum.load() != expectedSum) {
      state.SkipWithError("items were lost or duplicated");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * total);
}

void Shapes(benchmark::internal::Benchmark* b) {
  b->Arg(1)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(Transfer<Ours>)->Name("Ours/Transfer")->Apply(Shapes);
BENCHMARK(Transfer<BoostLockfree>)->Name("BoostLockfree/Transfer")->Apply(Shapes);
BENCHMARK(Transfer<Moody>)->Name("Moodycamel/Transfer")->Apply(Shapes);
BENCHMARK(Transfer<MoodyTokens>)->Name("MoodycamelTokens/Transfer")->Apply(Shapes);
BENCHMARK(Transfer<LockedDeque>)->Name("LockedDeque/Transfer")->Apply(Shapes);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv,
                              {{"Ours", "BoostLockfree", true},
                               {"Ours", "Moodycamel", true},
                               {"Ours", "MoodycamelTokens", true},
                               {"Ours", "LockedDeque", true}});
}
