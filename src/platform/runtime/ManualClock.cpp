#include "platform/runtime/ManualClock.h"

namespace Net::Rt {

ManualClock::ManualClock(std::uint32_t tick, DateTime now) : tick_(tick), now_(now) {}

std::uint32_t ManualClock::TickCount() const {
  std::lock_guard lock(mutex_);
  return tick_;
}

DateTime ManualClock::Now() const {
  std::lock_guard lock(mutex_);
  return DateTime{now_.Ticks, DateTimeKind::Local};
}

DateTime ManualClock::UtcNow() const {
  std::lock_guard lock(mutex_);
  return DateTime{now_.Ticks, DateTimeKind::Utc};
}

void ManualClock::Sleep(int milliseconds) {
  sleeps_.fetch_add(1);
  if (milliseconds <= 0) return;
  slept_.fetch_add(milliseconds);
  Advance(static_cast<std::uint32_t>(milliseconds));
}

void ManualClock::Advance(std::uint32_t milliseconds) {
  std::lock_guard lock(mutex_);
  tick_ += milliseconds;  // wraps like the real counter
  const std::int64_t ticks =
      now_.Ticks + static_cast<std::int64_t>(milliseconds) * TimeSpan::TicksPerMillisecond;
  if (ticks <= DateTime::MaxTicks) now_.Ticks = ticks;
}

void ManualClock::SetTickCount(std::uint32_t tick) {
  std::lock_guard lock(mutex_);
  tick_ = tick;
}

void ManualClock::SetNow(DateTime now) {
  std::lock_guard lock(mutex_);
  now_ = now;
}

}  // namespace Net::Rt
