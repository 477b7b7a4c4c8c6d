// Lets a progress event through at most once a second: the first call
// passes, and after each pass the next one waits until 1,000 ms have gone
// by on the tick count it is given. One gate per direction; a server shares
// its two gates across all its players.
//
// Thread safe: of two callers racing for one slot, exactly one passes.
#pragma once

#include <atomic>
#include <cstdint>

namespace Net::Transfer {

class ProgressGate {
 public:
  static constexpr std::uint32_t kIntervalMs = 1000;

  // True when an event may be raised at tick `now`; the gate then closes
  // until now + 1,000 ms.
  bool TryPass(std::uint32_t now);

 private:
  // The tick from which the next event may pass; kNever before the first.
  static constexpr std::int64_t kNever = -1;
  std::atomic<std::int64_t> next_{kNever};
};

}  // namespace Net::Transfer
