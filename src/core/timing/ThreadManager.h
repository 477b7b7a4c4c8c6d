// Owner of the framework's one timer scheduler and of what drives it: the
// background thread "事件线程" (thread mode), or one pacing step per engine
// frame from the player loop when the network configuration's
// MainThreadTick is set (player-loop mode). The mode is chosen once, by the
// engine's before-scene-load start-up entry. The Invoke family registers
// timed and repeating work on the scheduler.
//
// Threads: everything may be called from any thread. Passes of the
// scheduler run on one thread at a time: Stop waits for the event thread to
// finish its current step, unless the event thread stops itself.
#pragma once

#include <concepts>
#include <cstdint>
#include <stop_token>
#include <string>
#include <thread>
#include <type_traits>

#include "core/timing/TimerEvent.h"
#include "platform/engine/RuntimeInitializeOnLoad.h"

namespace Net::System {

class ThreadManager {
 public:
  // The scheduler, made on first use.
  static Net::Event::TimerEvent& Event();
  // Milliseconds per frame; 1 at start.
  static std::uint32_t Interval();
  static void Interval(std::uint32_t value);
  // The event thread's loop runs while this is set; false at start.
  static bool IsRuning();
  static void IsRuning(bool value);
  // The event thread's id, or the empty id when there is none.
  static std::thread::id MainThread();

  // Ends the event thread, if there is one, and lets every asynchronous
  // event be queued again.
  static void Stop();
  // Stop, then run the event loop on the calling thread while IsRuning.
  static void Run();
  // Stop, then one pacing step on the calling thread: the per-frame step of
  // player-loop mode.
  static void Run(std::uint32_t interval);

  // ---- Invoke: each returns the event's id --------------------------------
  // Every pass while ptr returns true (unnamed).
  template <typename F>
  requires std::invocable<F&> && std::same_as < std::invoke_result_t<F&>,
  bool > static std::int32_t Invoke(F ptr, bool isAsync = false) {
    return Event().AddEvent(0.0f, std::move(ptr), isAsync);
  }
  // Once, on the next pass.
  template <typename F>
  requires std::invocable<F&> && std::is_void_v<std::invoke_result_t<F&>>
  static std::int32_t Invoke(F ptr, bool isAsync = false) {
    return Event().AddEvent(0.0f, std::move(ptr), isAsync);
  }
  // Named, every pass while ptr returns true.
  template <typename F>
  requires std::invocable<F&> && std::same_as < std::invoke_result_t<F&>,
  bool > static std::int32_t Invoke(std::string name, F ptr, bool isAsync = false) {
    return Event().AddEvent(std::move(name), std::int32_t{0}, std::move(ptr), isAsync);
  }
  // Every time seconds while ptr returns true (unnamed).
  template <typename F>
  requires std::invocable<F&> && std::same_as < std::invoke_result_t<F&>,
  bool > static std::int32_t Invoke(float seconds, F ptr, bool isAsync = false) {
    return Event().AddEvent(seconds, std::move(ptr), isAsync);
  }
  // Named, every time seconds while ptr returns true.
  template <typename F>
  requires std::invocable<F&> && std::same_as < std::invoke_result_t<F&>,
  bool > static std::int32_t Invoke(std::string name, float seconds, F ptr, bool isAsync = false) {
    return Event().AddEvent(std::move(name), seconds, std::move(ptr), isAsync);
  }
  // Named, every time milliseconds (exact) while ptr returns true.
  template <typename F>
  requires std::invocable<F&> && std::same_as < std::invoke_result_t<F&>,
  bool > static std::int32_t Invoke(std::string name, std::int32_t milliseconds, F ptr,
                                    bool isAsync = false) {
    return Event().AddEvent(std::move(name), milliseconds, std::move(ptr), isAsync);
  }

 private:
  // Lets tests reach the start-up entries that only the engine calls.
  friend struct ThreadManagerAccess;

  // Registers Initialize with the engine's before-scene-load phase.
  static VentorEngine::RuntimeInitializeOnLoad::Method beforeSceneLoad_;

  // The start-up entry (engine's before-scene-load phase).
  static void Initialize();
  static void Init();
  static void Start();
  // The event loop; `stop` ends it with the stop warning.
  static void Execute(std::stop_token stop = {});
};

}  // namespace Net::System
