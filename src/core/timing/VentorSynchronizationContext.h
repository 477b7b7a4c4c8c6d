// Bridge from the framework's threads to the engine's main thread. It
// remembers the main thread and its synchronisation context (captured on
// first use and again after the first scene has loaded, both on the main
// thread); Send and Post run work there, and Get runs a function there and
// hands its result back to the calling thread. Every member may be called
// from any thread.
#pragma once

#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/engine/SynchronizationContext.h"

namespace Net::Ventor {

class VentorSynchronizationContext {
 public:
  using SendOrPostCallback = VentorEngine::SynchronizationContext::SendOrPostCallback;

  // The main thread's context: the engine's dispatcher, or a plain context
  // when the main thread had none.
  static std::shared_ptr<VentorEngine::SynchronizationContext> Context();
  static std::int32_t MainThreadId();
  static bool IsMainThread();

  // Runs the callback on the main thread; the caller waits.
  static void Send(SendOrPostCallback callback);
  // callback(state) on the main thread; the caller waits.
  template <typename F, typename State>
  requires std::invocable<F&, const State&>
  static void Send(F callback, State state) {
    Send(SendOrPostCallback(
        [callback = std::move(callback), state = std::move(state)]() mutable { callback(state); }));
  }
  // Queues the callback for the main thread; the caller goes on at once.
  static void Post(SendOrPostCallback callback);
  // callback(state) queued for the main thread.
  template <typename F, typename State>
  requires std::invocable<F&, const State&>
  static void Post(F callback, State state) {
    Post(SendOrPostCallback(
        [callback = std::move(callback), state = std::move(state)]() mutable { callback(state); }));
  }

  // Runs the function on the main thread and returns its result; on the main
  // thread it is called directly. From another thread the caller waits until
  // the main thread has run it; a failure of the function is raised again on
  // the waiting thread. There is no time limit: a caller that the main thread
  // itself waits for never returns.
  template <typename F>
  static std::invoke_result_t<F&> Get(F function) {
    using T = std::invoke_result_t<F&>;
    if (IsMainThread()) return function();
    auto promise = std::make_shared<std::promise<T>>();
    auto result = promise->get_future();
    Context()->Post([promise, function = std::move(function)]() mutable {
      try {
        if constexpr (std::is_void_v<T>) {
          function();
          promise->set_value();
        } else {
          promise->set_value(function());
        }
      } catch (...) {
        promise->set_exception(std::current_exception());
      }
    });
    return result.get();
  }

 private:
  friend struct VentorSynchronizationContextInit;
  static void InitializeSynchronizationContext();
};

}  // namespace Net::Ventor
