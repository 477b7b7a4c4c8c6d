#include "containers/internal/SpinWait.h"

#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <thread>

namespace Net::System::detail {
namespace {

bool SingleProcessor() noexcept {
  static const bool single = std::thread::hardware_concurrency() == 1;
  return single;
}

inline void CpuRelax() noexcept {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
  asm volatile("yield" ::: "memory");
#else
  std::atomic_signal_fence(std::memory_order_seq_cst);
#endif
}

// Gives up the rest of the time slice.
void SleepZero() noexcept {
  const timespec zero{0, 0};
  nanosleep(&zero, nullptr);
}

}  // namespace

void SpinWait::SpinOnce() noexcept {
  const std::int32_t c = count_;
  if (c >= 20) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  } else if ((c >= 10 && c % 2 == 0) || SingleProcessor()) {
    const std::int32_t y = c >= 10 ? (c - 10) / 2 : c;
    if (y % 5 == 4)
      SleepZero();
    else
      std::this_thread::yield();
  } else {
    const std::int32_t spins = std::min<std::int32_t>(std::int32_t{1} << c, kMaxSpinIterations);
    for (std::int32_t i = 0; i < spins; ++i) CpuRelax();
  }
  count_ = c == std::numeric_limits<std::int32_t>::max() ? 10 : c + 1;
}

}  // namespace Net::System::detail
