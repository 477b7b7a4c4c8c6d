/*
 * Forwards tick and date queries to SystemTickCount and DateTime, and sleeps on the calling
 * thread.
 */
#include "platform/runtime/SystemClock.h"

#include <chrono>
#include <thread>

#include "platform/runtime/TickCount.h"

namespace Net::Rt {

std::uint32_t SystemClock::TickCount() const { return SystemTickCount(); }
DateTime SystemClock::Now() const { return DateTime::Now(); }
DateTime SystemClock::UtcNow() const { return DateTime::UtcNow(); }

void SystemClock::Sleep(int milliseconds) {
  // Zero or less only offers the processor to other threads, with no timed wait.
  if (milliseconds <= 0)
    std::this_thread::yield();
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace Net::Rt
