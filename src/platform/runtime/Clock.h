// The injectable clock: the tick count, the date-time now and sleeping, for
// every piece of the system whose timing tests must control. Code reads the
// process's current clock (the system clock unless a test installs another,
// usually a ManualClock) through Clock::Current().
//
// Implementations are thread safe; SetCurrent may run while other threads
// read the current clock (they keep the one they loaded).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/runtime/DateTime.h"

namespace Net::Rt {

class Clock {
 public:
  virtual ~Clock() = default;

  // Milliseconds, 32 bits, wrapping (see TickCount.h for comparisons).
  virtual std::uint32_t TickCount() const = 0;
  // Local and UTC date and time now.
  virtual DateTime Now() const = 0;
  virtual DateTime UtcNow() const = 0;
  // Blocks the caller for about that long; 0 yields the processor.
  virtual void Sleep(int milliseconds) = 0;

  static std::shared_ptr<Clock> Current();
  // Installs a clock for the whole process; null restores the system clock.
  static void SetCurrent(std::shared_ptr<Clock> clock);
  static std::shared_ptr<Clock> System();
};

// Installs a clock for one scope (a test) and restores the previous one.
class ScopedClock {
 public:
  explicit ScopedClock(std::shared_ptr<Clock> clock) : previous_(Clock::Current()) {
    Clock::SetCurrent(std::move(clock));
  }
  ~ScopedClock() { Clock::SetCurrent(std::move(previous_)); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  std::shared_ptr<Clock> previous_;
};

}  // namespace Net::Rt
