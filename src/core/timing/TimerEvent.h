// The framework's timer scheduler: named and unnamed events on a virtual
// millisecond clock. A driver (the event thread, or the engine's frame in
// player-loop mode) calls UpdateEventFixed over and over; each call advances
// the clock in frames paced against the millisecond tick count, with one
// catch-up pass at the end of a second that fell behind, and runs every event
// that is due: on the driving thread, or on the thread pool for asynchronous
// events. Events run once, a counted number of times, without end, or while
// their predicate returns true.
//
// Threads: AddEvent, GetEvent, RemoveEvent, ResetTimeInterval and
// ResetEvents may be called from any thread. UpdateEvent and UpdateEventFixed
// run on one thread at a time (the driver; checked in debug builds). The pass reads each list slot
// under the list's lock, the lookups scan under it, and no callback ever runs
// inside it; an event's changing fields are atomics, written whole.
#pragma once

#include <atomic>
#include <concepts>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>

#include "containers/FastListSafe.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/SingleDriverCheck.h"

namespace Net::Event {

class TimerEvent {
 public:
  using Callback = std::function<void()>;
  using ObjCallback = std::function<void(const Rt::Object&)>;
  using Predicate = std::function<bool()>;
  using ObjPredicate = std::function<bool(const Rt::Object&)>;

  // One scheduled event. The callbacks, name, argument, id and async flag are
  // fixed at the add; the others change while it is listed and may be
  // written by the framework (the client changes its loops' periods).
  class Event {
   public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    std::string name;
    std::atomic<std::uint64_t> time{0};  // due time on the scheduler's clock
    Callback ptr1;
    ObjCallback ptr2;
    Predicate ptr3;
    ObjPredicate ptr4;
    Rt::Object obj;
    std::atomic<std::int32_t> invokeNum{0};  // runs left; -1 without end
    std::atomic<std::uint64_t> timeMax{0};   // period in milliseconds
    std::int32_t eventId = 0;
    bool async = false;
    std::atomic<bool> complete{true};  // no pool run under way
    std::atomic<bool> isRemove{false};

    void SetIntervalTime(std::uint32_t value) { timeMax = value; }
    std::string ToString() const { return name; }
  };
  using EventPtr = std::shared_ptr<Event>;

  TimerEvent();
  // Waits for pool runs still under way, which refer to this scheduler.
  ~TimerEvent();
  TimerEvent(const TimerEvent&) = delete;
  TimerEvent& operator=(const TimerEvent&) = delete;

  // ---- adding: each returns the new event's id (1001, 1002, ...) -------
  // One run, time seconds after the clock.
  template <typename F>
  requires std::invocable<F&> && std::is_void_v<std::invoke_result_t<F&>> std::int32_t AddEvent(
      float seconds, F ptr, bool isAsync = false) {
    return AddCallback(seconds, Callback(std::move(ptr)), isAsync);
  }
  // One run of ptr(obj), time seconds after the clock.
  template <typename F>
  requires std::invocable<F&, const Rt::Object&> &&
      std::is_void_v<std::invoke_result_t<F&, const Rt::Object&>>
          std::int32_t AddEvent(float seconds, F ptr, Rt::Object obj, bool isAsync = false) {
    return AddObjCallback(seconds, 0, false, ObjCallback(std::move(ptr)), std::move(obj), isAsync);
  }
  // invokeNum runs of ptr(obj), every time seconds (-1: without end).
  template <typename F>
  requires std::invocable<F&, const Rt::Object&> &&
      std::is_void_v<std::invoke_result_t<F&, const Rt::Object&>>
          std::int32_t AddEvent(float seconds, std::int32_t invokeNum, F ptr, Rt::Object obj,
                                bool isAsync = false) {
    return AddObjCallback(seconds, invokeNum, true, ObjCallback(std::move(ptr)), std::move(obj),
                          isAsync);
  }
  // Every time seconds while ptr returns true; unnamed (empty name).
  template <typename F>
  requires std::invocable<F&> && std::same_as < std::invoke_result_t<F&>,
  bool > std::int32_t AddEvent(float seconds, F ptr, bool isAsync = false) {
    return AddPredicate(std::string(), seconds, Predicate(std::move(ptr)), isAsync);
  }
  // Named, every time seconds while ptr returns true.
  template <typename F>
  requires std::invocable<F&> && std::same_as < std::invoke_result_t<F&>,
  bool > std::int32_t AddEvent(std::string name, float seconds, F ptr, bool isAsync = false) {
    return AddPredicate(std::move(name), seconds, Predicate(std::move(ptr)), isAsync);
  }
  // Named, every time milliseconds (exact) while ptr returns true.
  template <typename F>
  requires std::invocable<F&> && std::same_as < std::invoke_result_t<F&>,
  bool > std::int32_t AddEvent(std::string name, std::int32_t milliseconds, F ptr,
                               bool isAsync = false) {
    return AddPredicateMs(std::move(name), milliseconds, Predicate(std::move(ptr)), isAsync);
  }
  // Every time seconds while ptr(obj) returns true.
  template <typename F>
  requires std::invocable<F&, const Rt::Object&> &&
      std::same_as < std::invoke_result_t<F&, const Rt::Object&>,
  bool > std::int32_t AddEvent(float seconds, F ptr, Rt::Object obj, bool isAsync = false) {
    return AddObjPredicate(seconds, ObjPredicate(std::move(ptr)), std::move(obj), isAsync);
  }

  // ---- driving (one thread at a time) -----------------------------------
  // One pacing step at the tick count now.
  void UpdateEventFixed(std::uint32_t interval = 17, bool sleep = false);
  // One pacing step at the given tick.
  void UpdateEventFixed(std::uint32_t tick, std::uint32_t interval, bool sleep = false);
  // One pass: the clock gains interval ms, then due events run.
  void UpdateEvent(std::uint32_t interval = 17);

  // ---- lookups (any thread) ---------------------------------------------
  // The first listed event with the id, or null.
  EventPtr GetEvent(std::int32_t eventId) const;
  // Flags the event for removal by the next pass.
  void RemoveEvent(std::int32_t eventId);
  // The event's period becomes interval and it falls due interval from now.
  void ResetTimeInterval(std::int32_t eventID, std::uint64_t interval);
  // Lets every event be queued to the pool again.
  void ResetEvents();
  // Events listed, those flagged for removal included.
  std::int32_t Count() const;

  // The virtual clock in milliseconds.
  std::atomic<std::uint64_t> time{0};
  // Pacing state, touched only by the driving thread.
  std::uint32_t frame = 0;
  std::uint32_t startTick = 0;
  std::uint32_t nextTick = 0;

 private:
  std::int32_t AddCallback(float seconds, Callback ptr, bool isAsync);
  std::int32_t AddObjCallback(float seconds, std::int32_t invokeNum, bool repeats, ObjCallback ptr,
                              Rt::Object obj, bool isAsync);
  std::int32_t AddPredicate(std::string name, float seconds, Predicate ptr, bool isAsync);
  std::int32_t AddPredicateMs(std::string name, std::int32_t milliseconds, Predicate ptr,
                              bool isAsync);
  std::int32_t AddObjPredicate(float seconds, ObjPredicate ptr, Rt::Object obj, bool isAsync);
  std::int32_t Append(EventPtr event);

  // Due time of the float forms: seconds x 1000 plus the clock, in single
  // precision, truncated.
  std::uint64_t DueAfter(float seconds) const;

  // The pool side of an asynchronous event.
  void WorkExecute(const EventPtr& event);
  void QueueWork(EventPtr event);

  System::FastListSafe<EventPtr> events;
  std::atomic<std::int32_t> eId{1000};
  Rt::SingleDriverCheck driver_;

  // Pool runs under way, waited for by the destructor.
  std::mutex workLock_;
  std::condition_variable workDone_;
  std::int32_t working_ = 0;
};

}  // namespace Net::Event
