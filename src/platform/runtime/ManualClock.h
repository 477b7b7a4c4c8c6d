// A clock that moves only when told: tests set the tick count and the date,
// advance them, and see every sleep. Sleep(ms) does not block: it advances
// the clock by ms (0 changes nothing), so a loop that paces itself with
// sleeps runs at once and deterministically. The tick count wraps like the
// real one.
//
// Thread safe.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/runtime/Clock.h"

namespace Net::Rt {

class ManualClock final : public Clock {
 public:
  // Starts at tick `tick` and at the date `now` (local; UTC is the same).
  explicit ManualClock(std::uint32_t tick = 0,
                       DateTime now = DateTime::Create(2001, 1, 1, 0, 0, 0, 0,
                                                       DateTimeKind::Local));

  std::uint32_t TickCount() const override;
  DateTime Now() const override;
  DateTime UtcNow() const override;
  void Sleep(int milliseconds) override;

  // Moves the tick count and the date forward by that many milliseconds.
  void Advance(std::uint32_t milliseconds);
  void SetTickCount(std::uint32_t tick);
  void SetNow(DateTime now);
  // Number of Sleep calls and their total milliseconds so far.
  int SleepCount() const { return sleeps_.load(); }
  std::int64_t SleptMilliseconds() const { return slept_.load(); }

 private:
  mutable std::mutex mutex_;
  std::uint32_t tick_;
  DateTime now_;
  std::atomic<int> sleeps_{0};
  std::atomic<std::int64_t> slept_{0};
};

}  // namespace Net::Rt
