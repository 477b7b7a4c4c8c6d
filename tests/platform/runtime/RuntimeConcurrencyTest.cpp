/*
 * Exercises the runtime's threading parts together: named threads, the thread pool, events changed
 * while they are being called, and type descriptions built on first use. Tests wait on latches,
 * joins or conditions with a deadline instead of sleeping. Work that fails is reported to an error
 * handler, and the counters the threads share are atomic.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <latch>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/runtime/NamedThread.h"
#include "platform/runtime/ThreadPool.h"
#include "platform/runtime/Type.h"

namespace RuntimeConcurrencyTypes {
struct Late {
  int a = 0;
  std::vector<int> b;
};
}  // namespace RuntimeConcurrencyTypes

NET_TYPE(RuntimeConcurrencyTypes::Late, "Game.Late") {
  b.Field("a", &RuntimeConcurrencyTypes::Late::a).Field("b", &RuntimeConcurrencyTypes::Late::b);
}

namespace {

using namespace Net::Rt;
using namespace std::chrono_literals;

// Waits for a condition with a deadline instead of sleeping.
template <typename F>
bool Eventually(F done, std::chrono::milliseconds limit = 5000ms) {
  // The steady clock does not jump when the system time is changed, so the deadline holds.
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    // Checked only after the condition has failed, so a condition that already holds succeeds
    // whatever the limit.
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::yield();
  }
  return true;
}

TEST(NamedThreadTest, TheFullNameIsInTheSystemTable) {
  // The name can be looked up only once the thread is running, so the test waits for its body to
  // count down.
  std::latch started(1);
  NamedThread t("事件线程", [&](std::stop_token stop) {
    EXPECT_EQ(NamedThread::CurrentName(), "事件线程");
    started.count_down();
    while (!stop.stop_requested()) std::this_thread::yield();
  });
  started.wait();
  EXPECT_TRUE(NamedThread::Exists("事件线程"));
  // The body loops until it sees a stop request, so joining without this would wait forever.
  t.RequestStop();
  t.Join();
  EXPECT_FALSE(NamedThread::Exists("事件线程"));
}

TEST(NamedThreadTest, KernelNamesKeepWholeCharacters) {
  EXPECT_EQ(NamedThread::KernelName("short"), "short");
  EXPECT_EQ(NamedThread::KernelName("exactly15bytes!"), "exactly15bytes!");
  // Six three-byte characters: only five fit in 15 bytes.
  EXPECT_EQ(NamedThread::KernelName("网络发送线程"), "网络发送线");
  // Two letters and four characters of three bytes make 14 bytes; a fifth character would need 17,
  // so it is dropped whole.
  EXPECT_EQ(NamedThread::KernelName("ab网络发送线程"), "ab网络发送");
}

TEST(NamedThreadTest, AnEscapingExceptionGoesToTheHandler) {
  // The handler may run on the failing thread, so the text it stores is guarded by this lock.
  std::mutex m;
  std::string seen;
  NamedThread::SetErrorHandler([&](const std::string& name, std::exception_ptr e) {
    std::lock_guard lock(m);
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      seen = name + ":" + ex.what();
    }
  });
  {
    // Leaving the block joins the thread, so its failure has been handed over before the handler
    // is taken away.
    NamedThread t("worker", [] { throw std::runtime_error("bad"); });
  }
  // The handler refers to locals of this test and must be gone before they are.
  NamedThread::SetErrorHandler(nullptr);
  std::lock_guard lock(m);
  EXPECT_EQ(seen, "worker:bad");
}

TEST(NamedThreadTest, DestructionStopsAndJoins) {
  std::atomic<bool> finished{false};
  {
    NamedThread t("loop", [&](std::stop_token stop) {
      while (!stop.stop_requested()) std::this_thread::yield();
      finished = true;
    });
  }
  // True only if the destructor both asked for a stop, which ends the loop, and waited until the
  // body had returned.
  EXPECT_TRUE(finished);
}

TEST(ThreadPoolTest, PostedWorkRunsAndFailuresAreReported) {
  ThreadPool pool(3, "pool");
  std::atomic<int> runs{0}, errors{0};
  pool.SetErrorHandler([&](std::exception_ptr) { ++errors; });
  for (int i = 0; i < 100; ++i) {
    pool.Post([&, i] {
      // Hits 0, 10 and so on up to 90: ten tasks fail and the other ninety count a run.
      if (i % 10 == 0) throw std::runtime_error("task");
      ++runs;
    });
  }
  // The counters are final only when no task is queued or running, so they are read after this
  // wait.
  ASSERT_TRUE(pool.WaitIdle(5000ms));
  EXPECT_EQ(runs, 90);
  EXPECT_EQ(errors, 10);
}

TEST(ThreadPoolTest, ParallelLoopCoversEveryElementOnce) {
  ThreadPool pool(4);
  std::vector<int> items(1000);
  // Each item is its own index, so the hit counters show a skipped or a repeated element.
  for (int i = 0; i < 1000; ++i) items[static_cast<std::size_t>(i)] = i;
  std::vector<std::atomic<int>> hits(1000);
  std::atomic<int> errors{0};
  pool.SetErrorHandler([&](std::exception_ptr) { ++errors; });
  pool.ForEach(items, [&](int v) {
    hits[static_cast<std::size_t>(v)].fetch_add(1);
    // The hit is counted before the throw, so element 500 also shows 1. Its failure goes to the
    // error handler and must not stop the other elements.
    if (v == 500) throw std::runtime_error("one element");
  });
  // Read without a further wait, because ForEach returns only when the whole loop is done.
  for (const auto& h : hits) EXPECT_EQ(h.load(), 1);
  EXPECT_EQ(errors, 1);
}

TEST(ThreadPoolTest, ALoopInsideATaskOfABusyPoolFinishes) {
  ThreadPool pool(1);
  std::atomic<long> sum{0};
  std::atomic<bool> done{false};
  pool.Post([&] {
    // The only worker is busy with this very task, so the loop has to make progress on the calling
    // thread; waiting for a free worker would never end. The end is excluded: 0 to 99 add up to
    // 4950.
    pool.For(0, 100, [&](std::int64_t i) { sum += i; });
    done = true;
  });
  ASSERT_TRUE(Eventually([&] { return done.load(); }));
  EXPECT_EQ(sum, 4950);
}

TEST(EventConcurrencyTest, AddRemoveAndInvokeFromManyThreads) {
  Event<int> e;
  std::atomic<long> total{0};
  e.Add([&](int v) { total += v; });
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 500; ++i) {
        const auto token = e.Add([&](int v) { total += v; });
        e(1);
        // Each thread removes just the handler it added, so only the first one is left at the end.
        e.Remove(token);
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(e.Count(), 1);
  // Every dispatch saw at least its own handler and the first one.
  EXPECT_GE(total, 4 * 500 * 2);
}

TEST(TypeConcurrencyTest, FirstDescriptionFromManyThreadsIsOne) {
  std::vector<const Type*> seen(8);
  std::vector<std::thread> threads;
  // Holds all eight threads until the last has arrived, so that their first lookups fall together.
  std::latch go(8);
  for (std::size_t i = 0; i < 8; ++i) {
    threads.emplace_back([&, i] {
      go.arrive_and_wait();
      // A list of it is described on first use, here, by whichever thread
      // comes first.
      seen[i] = TypeOf<List<RuntimeConcurrencyTypes::Late>>();
      EXPECT_EQ(seen[i]->FullName(), "System.Collections.Generic.List`1[Game.Late]");
      EXPECT_EQ(seen[i]->GenericArguments()[0]->Members().size(), 2u);
    });
  }
  for (auto& t : threads) t.join();
  // Types are compared by address, as in the Object tests, so a second description of the same
  // type would make equal types look different.
  for (const Type* t : seen) EXPECT_EQ(t, seen[0]);
}

}  // namespace
