// Millisecond shortcuts to the framework's timer scheduler for the game's
// code. The milliseconds go to the scheduler as seconds in single precision
// (x 0.001) and back (x 1000), with the rounding that implies. Any thread.
#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

#include "core/timing/ThreadManager.h"
#include "platform/runtime/Object.h"

namespace Net::Event {

class EventSystem {
 public:
  // One run after millisecondsTimeout.
  template <typename F>
  requires std::invocable<F&> && std::is_void_v<std::invoke_result_t<F&>>
  static std::int32_t AddEvent(std::int32_t millisecondsTimeout, F action) {
    return System::ThreadManager::Event().AddEvent(Seconds(millisecondsTimeout), std::move(action),
                                                   false);
  }
  // One run of action(obj) after millisecondsTimeout.
  template <typename F>
  requires std::invocable<F&, const Rt::Object&> &&
      std::is_void_v<std::invoke_result_t<F&, const Rt::Object&>>
  static std::int32_t AddEvent(std::int32_t millisecondsTimeout, F action, Rt::Object obj) {
    return System::ThreadManager::Event().AddEvent(Seconds(millisecondsTimeout), std::move(action),
                                                   std::move(obj), false);
  }
  // Every time milliseconds while action(obj) returns true.
  template <typename F>
  requires std::invocable<F&, const Rt::Object&> &&
      std::same_as < std::invoke_result_t<F&, const Rt::Object&>,
  bool > static std::int32_t AddEvent(std::int32_t time, F action, Rt::Object obj) {
    return System::ThreadManager::Event().AddEvent(Seconds(time), std::move(action), std::move(obj),
                                                   false);
  }
  static void RemoveEvent(std::int32_t actionId) {
    System::ThreadManager::Event().RemoveEvent(actionId);
  }

 private:
  static float Seconds(std::int32_t milliseconds) {
    return static_cast<float>(milliseconds) * 0.001f;
  }
};

}  // namespace Net::Event
