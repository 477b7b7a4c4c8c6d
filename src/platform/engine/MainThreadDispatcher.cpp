/*
 * Moves work from other threads to the owner through one locked queue. Post leaves an item without
 * a waiter; a Send from another thread adds a waiter and blocks on it. Pump takes the whole queue,
 * runs it unlocked, then wakes the waiter or logs the failure.
 */
#include "platform/engine/MainThreadDispatcher.h"

#include "platform/engine/Debug.h"
#include "platform/runtime/Exceptions.h"

namespace VentorEngine {

struct MainThreadDispatcher::Waiter {
  std::mutex lock;
  std::condition_variable done;
  bool finished = false;
  std::exception_ptr failure;
};

MainThreadDispatcher::MainThreadDispatcher() : owner_(std::this_thread::get_id()) {}

void MainThreadDispatcher::Post(SendOrPostCallback callback) {
  if (!callback) return;
  std::lock_guard guard(lock_);
  queue_.push_back({std::move(callback), nullptr});
}

void MainThreadDispatcher::Send(SendOrPostCallback callback) {
  if (!callback) return;
  // Queuing here would deadlock, the owner waiting for its own Pump. The callback therefore runs
  // ahead of anything already queued, and its exception reaches the caller directly.
  if (IsOwnerThread()) {
    callback();
    return;
  }
  auto waiter = std::make_shared<Waiter>();
  {
    std::lock_guard guard(lock_);
    queue_.push_back({std::move(callback), waiter});
  }
  std::unique_lock wait(waiter->lock);
  // The predicate covers spurious wake-ups and a callback that finished before this wait began.
  waiter->done.wait(wait, [&] { return waiter->finished; });
  if (waiter->failure) std::rethrow_exception(waiter->failure);
}

int MainThreadDispatcher::Pump() {
  if (!IsOwnerThread())
    throw Net::Rt::InvalidOperationException("Pump must run on the dispatcher's own thread.");
  std::vector<Item> batch;
  {
    std::lock_guard guard(lock_);
    // Swapping lets callbacks post without deadlocking on lock_; what they add lands in the
    // emptied queue.
    batch.swap(queue_);
  }
  int ran = 0;
  for (Item& item : batch) {
    std::exception_ptr failure;
    try {
      item.callback();
    } catch (...) {
      failure = std::current_exception();
    }
    ++ran;
    if (item.waiter) {
      std::lock_guard guard(item.waiter->lock);
      // Stored before finished is set, under the waiter's lock, so the woken sender sees the
      // failure.
      item.waiter->failure = failure;
      item.waiter->finished = true;
      item.waiter->done.notify_all();
    } else if (failure) {
      try {
        std::rethrow_exception(failure);
      } catch (const std::exception& e) {
        Debug::LogException(e);
      } catch (...) {
        Debug::LogError("Unknown exception in a posted callback.");
      }
    }
  }
  return ran;
}

int MainThreadDispatcher::Pending() const {
  std::lock_guard guard(lock_);
  return static_cast<int>(queue_.size());
}

}  // namespace VentorEngine
