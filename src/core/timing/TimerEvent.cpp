#include "core/timing/TimerEvent.h"

#include <cmath>
#include <limits>

#include "core/log/NDebug.h"
#include "core/log/internal/FailureText.h"
#include "core/timing/internal/Pacing.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/ThreadPool.h"

namespace Net::Event {
namespace {

// The managed conversion of a float to an unsigned 64-bit integer: truncation,
// through a signed value for negative sums; values out of range are clamped.
std::uint64_t TruncateToUInt64(float value) {
  if (std::isnan(value)) return 0;
  if (value < 0.0f) {
    if (value <= -9.2233720368547758e18f) return std::uint64_t{1} << 63;
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
  }
  if (value >= 1.8446744073709552e19f) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(value);
}

std::uint64_t Milliseconds(float seconds) { return TruncateToUInt64(seconds * 1000.0f); }

// Takes one run off the count and tells whether runs are left; the count
// wraps as the managed one does.
bool RunsLeftAfterOne(std::atomic<std::int32_t>& invokeNum) {
  std::int32_t before = invokeNum.fetch_sub(1);
  auto after = static_cast<std::int32_t>(static_cast<std::uint32_t>(before) - 1u);
  return after > 0;
}

void LogTimerFailure(std::exception_ptr failure) {
  NDebug::LogError("计时器异常:" + Core::detail::FailureText(failure));
}

}  // namespace

TimerEvent::TimerEvent() {
  startTick = Rt::Clock::Current()->TickCount();
  nextTick = startTick + 1000u;
}

TimerEvent::~TimerEvent() {
  std::unique_lock wait(workLock_);
  workDone_.wait(wait, [&] { return working_ == 0; });
}

std::uint64_t TimerEvent::DueAfter(float seconds) const {
  float clock = static_cast<float>(static_cast<double>(time.load()));
  return TruncateToUInt64(seconds * 1000.0f + clock);
}

std::int32_t TimerEvent::Append(EventPtr event) {
  event->eventId = eId.fetch_add(1) + 1;
  std::int32_t id = event->eventId;
  events.Add(std::move(event));
  return id;
}

std::int32_t TimerEvent::AddCallback(float seconds, Callback ptr, bool isAsync) {
  auto event = std::make_shared<Event>();
  event->ptr1 = std::move(ptr);
  event->time = DueAfter(seconds);
  event->async = isAsync;
  return Append(std::move(event));
}

std::int32_t TimerEvent::AddObjCallback(float seconds, std::int32_t invokeNum, bool repeats,
                                        ObjCallback ptr, Rt::Object obj, bool isAsync) {
  auto event = std::make_shared<Event>();
  event->ptr2 = std::move(ptr);
  event->obj = std::move(obj);
  event->time = DueAfter(seconds);
  if (repeats) {
    event->timeMax = Milliseconds(seconds);
    event->invokeNum = invokeNum;
  }
  event->async = isAsync;
  return Append(std::move(event));
}

std::int32_t TimerEvent::AddPredicate(std::string name, float seconds, Predicate ptr,
                                      bool isAsync) {
  auto event = std::make_shared<Event>();
  event->name = std::move(name);
  event->ptr3 = std::move(ptr);
  event->time = DueAfter(seconds);
  event->timeMax = Milliseconds(seconds);
  event->async = isAsync;
  return Append(std::move(event));
}

std::int32_t TimerEvent::AddPredicateMs(std::string name, std::int32_t milliseconds, Predicate ptr,
                                        bool isAsync) {
  // Widened with its sign, so the arithmetic wraps as the managed one does.
  auto period = static_cast<std::uint64_t>(static_cast<std::int64_t>(milliseconds));
  auto event = std::make_shared<Event>();
  event->name = std::move(name);
  event->ptr3 = std::move(ptr);
  event->time = time.load() + period;
  event->timeMax = period;
  event->async = isAsync;
  return Append(std::move(event));
}

std::int32_t TimerEvent::AddObjPredicate(float seconds, ObjPredicate ptr, Rt::Object obj,
                                         bool isAsync) {
  auto event = std::make_shared<Event>();
  event->ptr4 = std::move(ptr);
  event->obj = std::move(obj);
  event->time = DueAfter(seconds);
  event->timeMax = Milliseconds(seconds);
  event->invokeNum = 1;
  event->async = isAsync;
  return Append(std::move(event));
}

void TimerEvent::UpdateEventFixed(std::uint32_t interval, bool sleep) {
  UpdateEventFixed(Rt::Clock::Current()->TickCount(), interval, sleep);
}

void TimerEvent::UpdateEventFixed(std::uint32_t tick, std::uint32_t interval, bool sleep) {
  const Rt::SingleDriverCheck::Scope driving(driver_);
  const std::uint32_t perSecond = detail::FramesPerSecond(interval);
  if (nextTick <= tick) {
    // Catch up in one pass on the frames the second missed.
    if (perSecond > frame) UpdateEvent((perSecond - frame) * interval);
    frame = 0;
    startTick = tick;
    nextTick = detail::SecondEnd(tick);
  } else if (frame >= perSecond || tick - startTick < interval * frame) {
    UpdateEvent(0);
    if (sleep) Rt::Clock::Current()->Sleep(1);
    if (detail::CounterWentBack(nextTick, tick)) nextTick = tick;
  } else {
    UpdateEvent(interval);
    ++frame;
  }
}

void TimerEvent::UpdateEvent(std::uint32_t interval) {
  const Rt::SingleDriverCheck::Scope driving(driver_);
  const std::uint64_t clock = time.fetch_add(interval) + interval;
  std::int32_t count = events.Count();
  for (std::int32_t i = 0; i < count;) {
    EventPtr event = events.ItemLocked(i);
    if (!event) {
      ++i;
      continue;
    }
    if (event->isRemove) {
      events.RemoveAt(i);
      count = events.Count();
      continue;
    }
    if (clock < event->time) {
      ++i;
      continue;
    }
    if (event->async) {
      // A pool run flags its removal before it reports completion, so an
      // event taken over here is looked at once more: its last run may have
      // ended it between the two reads above.
      if (event->complete.exchange(false)) {
        if (event->isRemove)
          event->complete = true;
        else
          QueueWork(std::move(event));
      }
      ++i;
      continue;
    }
    bool repeat = false;
    bool counted = false;
    try {
      if (event->ptr1) {
        event->ptr1();
        counted = true;
      } else if (event->ptr2) {
        event->ptr2(event->obj);
        counted = true;
      } else if (event->ptr3) {
        repeat = event->ptr3();
        counted = !repeat;
      } else if (event->ptr4) {
        repeat = event->ptr4(event->obj);
        counted = !repeat;
      } else {
        counted = true;
      }
    } catch (...) {
      // Left exactly as it was: it runs again on the next pass.
      LogTimerFailure(std::current_exception());
      ++i;
      continue;
    }
    if (counted) {
      if (event->invokeNum != -1 && !RunsLeftAfterOne(event->invokeNum)) {
        events.RemoveAt(i);
        count = events.Count();
        continue;
      }
      repeat = true;
    }
    if (repeat) event->time = clock + event->timeMax.load();
    ++i;
  }
}

void TimerEvent::QueueWork(EventPtr event) {
  {
    std::lock_guard guard(workLock_);
    ++working_;
  }
  Rt::ThreadPool::Shared().Post([this, event = std::move(event)] {
    WorkExecute(event);
    std::lock_guard guard(workLock_);
    if (--working_ == 0) workDone_.notify_all();
  });
}

void TimerEvent::WorkExecute(const EventPtr& event) {
  try {
    if (event->ptr1 || event->ptr2 || (!event->ptr3 && !event->ptr4)) {
      if (event->ptr1)
        event->ptr1();
      else if (event->ptr2)
        event->ptr2(event->obj);
      if (event->invokeNum == -1 || RunsLeftAfterOne(event->invokeNum))
        event->time = time.load() + event->timeMax.load();
      else
        event->isRemove = true;
    } else {
      bool again = event->ptr3 ? event->ptr3() : event->ptr4(event->obj);
      if (again)
        event->time = time.load() + event->timeMax.load();
      else
        event->isRemove = true;
    }
  } catch (...) {
    // As for a synchronous run: logged, the event left as it was. Nothing
    // may leave a pool task, not even a failing log handler.
    try {
      LogTimerFailure(std::current_exception());
    } catch (...) {
    }
  }
  event->complete = true;
}

TimerEvent::EventPtr TimerEvent::GetEvent(std::int32_t eventId) const {
  // One locked scan: the pass's swap removal moves the last event forward,
  // so a scan slot by slot could step over the very event it looks for.
  std::lock_guard guard(events.SyncRoot());
  const std::int32_t count = events.Count();
  for (std::int32_t i = 0; i < count; ++i) {
    const EventPtr& event = events.Item(i);
    if (event && event->eventId == eventId) return event;
  }
  return nullptr;
}

void TimerEvent::RemoveEvent(std::int32_t eventId) {
  if (auto event = GetEvent(eventId)) event->isRemove = true;
}

void TimerEvent::ResetTimeInterval(std::int32_t eventID, std::uint64_t interval) {
  if (auto event = GetEvent(eventID)) {
    event->timeMax = interval;
    event->time = time.load() + interval;
  }
}

void TimerEvent::ResetEvents() {
  std::lock_guard guard(events.SyncRoot());
  const std::int32_t count = events.Count();
  for (std::int32_t i = 0; i < count; ++i)
    if (const EventPtr& event = events.Item(i)) event->complete = true;
}

std::int32_t TimerEvent::Count() const { return events.Count(); }

}  // namespace Net::Event
