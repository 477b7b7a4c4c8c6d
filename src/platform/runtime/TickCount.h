// The 32-bit millisecond tick count: the low 32 bits of a monotonic clock,
// so it wraps about every 49.7 days. Compare ticks only with the wrap-safe
// helpers below, never with < on the raw values.
//
// Any thread.
#pragma once

#include <cstdint>

namespace Net::Rt {

// Milliseconds of the system's monotonic clock, low 32 bits.
std::uint32_t SystemTickCount();

// a - b as a signed distance, correct across one wrap.
constexpr std::int32_t TickDiff(std::uint32_t a, std::uint32_t b) {
  return static_cast<std::int32_t>(a - b);
}
// True when tick a is at or after tick b.
constexpr bool TickReached(std::uint32_t a, std::uint32_t b) { return TickDiff(a, b) >= 0; }

}  // namespace Net::Rt
