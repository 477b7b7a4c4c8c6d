/*
 * Feeds one queue to a fixed set of workers, with the queue, the running count and the stop flag
 * all guarded by one mutex. Post wakes a worker, which runs the item unlocked and signals idle
 * when nothing is left. For builds on Post: helpers and the caller draw indices from a shared
 * counter until the range is used up.
 */
#include "platform/runtime/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include "platform/runtime/DebugCheck.h"
#include "platform/runtime/Exceptions.h"

namespace Net::Rt {

ThreadPool::ThreadPool(int threadCount, std::string name) {
  // hardware_concurrency may return 0 when the number is unknown, so at least one worker is made.
  if (threadCount <= 0)
    threadCount = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  workers_.reserve(static_cast<std::size_t>(threadCount));
  for (int i = 0; i < threadCount; ++i)
    workers_.emplace_back(name, [this](std::stop_token stop) { Work(stop); });
}

ThreadPool::~ThreadPool() {
  NET_DCHECK(std::none_of(workers_.begin(), workers_.end(), [](const NamedThread& worker) {
    return worker.Id() == std::this_thread::get_id();
  }));
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so a worker about to wait cannot miss both the flag and the wake-up.
    stopping_ = true;
  }
  wake_.notify_all();
  workers_.clear();  // joins; workers drain the queue first
}

ThreadPool& ThreadPool::Shared() {
  static ThreadPool pool;
  return pool;
}

void ThreadPool::Post(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
  }
  wake_.notify_one();
}

void ThreadPool::Work(std::stop_token) {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and nothing left to run
    std::function<void()> work = std::move(queue_.front());
    queue_.pop_front();
    // Counted under the same lock as the pop, so WaitIdle never sees an empty queue while a taken
    // item is uncounted.
    ++active_;
    lock.unlock();
    try {
      work();
    } catch (...) {
      Report(std::current_exception());
    }
    work = nullptr;  // its captures go before the pool counts it done
    lock.lock();
    --active_;
    if (active_ == 0 && queue_.empty()) idle_.notify_all();
  }
}

void ThreadPool::Report(std::exception_ptr error) {
  ErrorHandler handler;
  {
    std::lock_guard lock(mutex_);
    handler = handler_;
  }
  try {
    if (handler) {
      handler(error);
      return;
    }
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ThreadPool: %s\n", Describe(e).c_str());
  } catch (...) {
    std::fprintf(stderr, "ThreadPool: unknown exception\n");
  }
}

void ThreadPool::SetErrorHandler(ErrorHandler handler) {
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
}

// A task that calls this counts as active itself, so its own wait can only end by timeout.
bool ThreadPool::WaitIdle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, timeout, [this] { return active_ == 0 && queue_.empty(); });
}

namespace {

// Shared by the caller and the helpers of one loop. Helpers that start after
// every index is taken leave without touching the body, which may be gone.
struct Loop {
  std::atomic<std::int64_t> next;
  std::int64_t end;
  std::atomic<std::int64_t> remaining;
  const std::function<void(std::int64_t)>* body;
  std::mutex mutex;
  std::condition_variable done;
};

}  // namespace

void ThreadPool::For(std::int64_t from, std::int64_t to,
                     const std::function<void(std::int64_t)>& body) {
  if (to <= from) return;
  auto loop = std::make_shared<Loop>();
  loop->next = from;
  loop->end = to;
  loop->remaining = to - from;
  loop->body = &body;
  auto run = [this, loop] {
    for (;;) {
      // Each index goes to exactly one thread. The counter runs past the end, as every thread
      // leaves by drawing one index too many.
      const std::int64_t i = loop->next.fetch_add(1);
      if (i >= loop->end) return;
      try {
        (*loop->body)(i);
      } catch (...) {
        Report(std::current_exception());
      }
      if (loop->remaining.fetch_sub(1) == 1) {
        // Taking the mutex keeps the notify from falling between the caller's test of remaining
        // and its sleep.
        std::lock_guard lock(loop->mutex);
        loop->done.notify_all();
      }
    }
  };
  // The caller is one runner itself: three elements on four workers need min(4, 2) = 2 helpers,
  // and a single element needs none.
  const std::int64_t helpers = std::min<std::int64_t>(ThreadCount(), to - from - 1);
  for (std::int64_t h = 0; h < helpers; ++h) Post(run);
  run();
  std::unique_lock lock(loop->mutex);
  // Indices may be used up while helpers still run theirs, so the caller waits for finished
  // elements; body must outlive them.
  loop->done.wait(lock, [&] { return loop->remaining.load() == 0; });
}

}  // namespace Net::Rt
