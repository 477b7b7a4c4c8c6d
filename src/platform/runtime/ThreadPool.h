// A pool of worker threads for the system's background work: Post queues a
// work item (the managed QueueUserWorkItem), For and ForEach run a loop body
// over a range or a collection on the workers and the calling thread and
// return when every element is done (the managed Parallel loops).
//
// Nothing throws out of a task: an exception that leaves a work item or a
// loop body is caught and handed to the pool's error handler (by default a
// line on stderr); a loop goes on with its other elements.
//
// Destruction runs what is still queued, then joins the workers.
// REQUIRES: the pool is not destroyed by one of its own tasks (checked). A
// loop may be started from inside a work item: the calling thread takes
// elements too, so it never waits for workers that are busy.
//
// Thread safe: Post, For, ForEach, WaitIdle and SetErrorHandler from any
// thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/runtime/NamedThread.h"

namespace Net::Rt {

class ThreadPool {
 public:
  using ErrorHandler = std::function<void(std::exception_ptr error)>;

  // threadCount 0 takes the number of processors.
  explicit ThreadPool(int threadCount = 0, std::string name = "ThreadPool");
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // The process's shared pool.
  static ThreadPool& Shared();

  void Post(std::function<void()> work);

  // body(i) for every i in [from, to).
  void For(std::int64_t from, std::int64_t to, const std::function<void(std::int64_t)>& body);

  // body(element) for every element of a collection that can be walked.
  template <typename Range, typename F>
  void ForEach(Range& range, F&& body) {
    std::vector<decltype(&*std::begin(range))> items;
    for (auto it = std::begin(range); it != std::end(range); ++it) items.push_back(&*it);
    For(0, static_cast<std::int64_t>(items.size()),
        [&](std::int64_t i) { body(*items[static_cast<std::size_t>(i)]); });
  }

  // Waits until nothing is queued or running; false when the timeout came
  // first.
  bool WaitIdle(std::chrono::milliseconds timeout);

  int ThreadCount() const { return static_cast<int>(workers_.size()); }
  void SetErrorHandler(ErrorHandler handler);

 private:
  void Work(std::stop_token stop);
  void Report(std::exception_ptr error);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> queue_;
  int active_ = 0;
  bool stopping_ = false;
  ErrorHandler handler_;
  std::vector<NamedThread> workers_;
};

}  // namespace Net::Rt
