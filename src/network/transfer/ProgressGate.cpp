/*
 * Keeps the next permitted tick in one atomic; a caller that loses the exchange gets the winner's
 * tick and is tested again.
 */
#include "network/transfer/ProgressGate.h"

#include "platform/runtime/TickCount.h"

namespace Net::Transfer {

bool ProgressGate::TryPass(std::uint32_t now) {
  std::int64_t seen = next_.load();
  for (;;) {
    if (seen != kNever && !Rt::TickReached(now, static_cast<std::uint32_t>(seen))) return false;
    const std::int64_t next = static_cast<std::uint32_t>(now + kIntervalMs);
    if (next_.compare_exchange_weak(seen, next)) return true;
  }
}

}  // namespace Net::Transfer
