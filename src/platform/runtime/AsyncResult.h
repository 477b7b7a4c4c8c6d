// The awaitable outcome of an asynchronous operation (a client's Connect):
// completed once by the worker that runs the operation, waited for with a
// deadline by any thread, and able to hand the value to a continuation (an
// engine routine's resumption) that the owner posts to its main thread.
//
// Threads: any; SetResult from one worker, Wait and Then from any thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace Net::Rt {

template <typename T>
class AsyncResult {
 public:
  using Continuation = std::function<void(const T&)>;

  // The first call completes it; later calls change nothing and give false.
  bool SetResult(T value) {
    std::vector<Continuation> run;
    {
      std::lock_guard lock(mutex_);
      if (value_) return false;
      value_ = std::move(value);
      run.swap(continuations_);
    }
    done_.notify_all();
    for (auto& c : run) c(*value_);
    return true;
  }
  bool IsCompleted() const {
    std::lock_guard lock(mutex_);
    return value_.has_value();
  }
  // The value once completed within the real-time deadline, else none.
  std::optional<T> Wait(std::chrono::milliseconds deadline) const {
    std::unique_lock lock(mutex_);
    done_.wait_for(lock, deadline, [&] { return value_.has_value(); });
    return value_;
  }
  // Runs `next` with the value when it completes (at once when it has).
  void Then(Continuation next) {
    std::unique_lock lock(mutex_);
    if (!value_) {
      continuations_.push_back(std::move(next));
      return;
    }
    const T value = *value_;
    lock.unlock();
    next(value);
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable done_;
  std::optional<T> value_;
  std::vector<Continuation> continuations_;
};

}  // namespace Net::Rt
