// The back-off step of the lock-free queue's waits: busy spins that double,
// then yields interleaved with spins, then 1 ms sleeps. One SpinWait per
// wait; a wait keeps calling SpinOnce() until its condition holds.
// Each instance belongs to one thread.
#pragma once

#include <cstdint>

namespace Net::System::detail {

class SpinWait {
 public:
  // Busy-spin iterations of one step are capped here.
  static constexpr std::int32_t kMaxSpinIterations = 1 << 10;

  void SpinOnce() noexcept;
  void Reset() noexcept { count_ = 0; }
  std::int32_t Count() const noexcept { return count_; }

 private:
  std::int32_t count_ = 0;
};

}  // namespace Net::System::detail
