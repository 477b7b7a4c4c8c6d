// A routine that resumes over frames: a C++ coroutine whose co_yield names
// what it waits for before its next step.
//
//   Routine Fetch() {
//     co_yield nullptr;                      // the next step
//     co_yield WaitForSeconds(2);            // two seconds of game time
//     co_yield WaitUntil([&] { return request.isDone(); });
//     co_yield connectResult;                // an AsyncResult, once completed
//   }
//
// A routine does nothing by itself: a RoutineRunner starts it and steps it
// once per frame. Move-only; owned by one thread (the runner's).
#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "platform/engine/Time.h"
#include "platform/engine/WaitForSeconds.h"
#include "platform/engine/WaitForSecondsRealtime.h"
#include "platform/engine/WaitUntil.h"
#include "platform/runtime/AsyncResult.h"

namespace VentorEngine {

class Routine {
 public:
  struct promise_type {
    std::function<bool()> ready;  // empty: resume at the next step
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    std::suspend_always yield_value(std::nullptr_t) noexcept {
      ready = nullptr;
      return {};
    }
    std::suspend_always yield_value(WaitForSeconds wait) {
      const double until = Time::timeAsDouble() + wait.seconds;
      ready = [until] { return Time::timeAsDouble() >= until; };
      return {};
    }
    std::suspend_always yield_value(WaitForSecondsRealtime wait) {
      const double until = Time::unscaledTimeAsDouble() + wait.seconds;
      ready = [until] { return Time::unscaledTimeAsDouble() >= until; };
      return {};
    }
    std::suspend_always yield_value(WaitUntil wait) {
      ready = std::move(wait.predicate);
      return {};
    }
    // An asynchronous result completed on another thread (a client's Connect
    // or Call): the routine goes on, on its runner's thread, in the first
    // frame that finds it completed.
    template <typename T>
    std::suspend_always yield_value(std::shared_ptr<Net::Rt::AsyncResult<T>> result) {
      ready = [result = std::move(result)] { return result->IsCompleted(); };
      return {};
    }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }

  // Runs the next step if the current wait is over (the first call always
  // runs). Returns false once the routine has ended. A failure inside the
  // routine ends it and is raised here.
  bool MoveNext() {
    if (Done()) return false;
    auto& promise = handle_.promise();
    if (started_ && promise.ready && !promise.ready()) return true;
    started_ = true;
    promise.ready = nullptr;
    handle_.resume();
    if (promise.error) std::rethrow_exception(std::exchange(promise.error, nullptr));
    return !handle_.done();
  }

 private:
  explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  void Destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

  std::coroutine_handle<promise_type> handle_;
  bool started_ = false;
};

}  // namespace VentorEngine
