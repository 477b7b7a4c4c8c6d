// The pacing arithmetic that the scheduler and the stand-alone pacer share:
// frames per second of an interval, and the tick at which a second that
// begins at a tick ends. All unsigned 32-bit, wrapping with the tick count.
#pragma once

#include <cstdint>
#include <limits>

namespace Net::Event::detail {

// 1000 / interval; an interval of 0 gives 0 frames, as on the target
// processor, so a caller never moves its clock.
constexpr std::uint32_t FramesPerSecond(std::uint32_t interval) {
  return interval == 0 ? 0 : 1000u / interval;
}

// tick + 1000, or the largest tick when that would pass it.
constexpr std::uint32_t SecondEnd(std::uint32_t tick) {
  constexpr std::uint32_t kLast = std::numeric_limits<std::uint32_t>::max();
  return tick >= kLast - 1000u ? kLast : tick + 1000u;
}

// The counter went back or wrapped: the second's end lies too far ahead.
constexpr bool CounterWentBack(std::uint32_t nextTick, std::uint32_t tick) {
  return nextTick - tick >= 2000u;
}

}  // namespace Net::Event::detail
