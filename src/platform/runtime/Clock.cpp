/*
 * Keeps the process's current clock in one atomic shared pointer, made on first use with the
 * system clock; SetCurrent swaps it, and Current hands out a reference that outlives a swap.
 */
#include "platform/runtime/Clock.h"

#include <atomic>

#include "platform/runtime/SystemClock.h"

namespace Net::Rt {

namespace {
std::atomic<std::shared_ptr<Clock>>& Slot() {
  static std::atomic<std::shared_ptr<Clock>> slot{Clock::System()};
  return slot;
}
}  // namespace

std::shared_ptr<Clock> Clock::System() {
  static const std::shared_ptr<Clock> system = std::make_shared<SystemClock>();
  return system;
}

std::shared_ptr<Clock> Clock::Current() { return Slot().load(std::memory_order_acquire); }

void Clock::SetCurrent(std::shared_ptr<Clock> clock) {
  Slot().store(clock ? std::move(clock) : System(), std::memory_order_release);
}

}  // namespace Net::Rt
