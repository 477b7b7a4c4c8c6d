// A stand-alone loop pacer with the scheduler's arithmetic: CheckTimeout
// answers whether the caller is to run one frame now, at most
// 1000 / interval frames per second of the tick count. Used by one thread.
#pragma once

#include <cstdint>

namespace Net::Event {

class TimerTick {
 public:
  // A second starting at the tick count now.
  TimerTick();
  // A second starting at the given tick.
  explicit TimerTick(std::uint32_t tick);

  // True when a frame is to run now. Not due: sleeps 1 ms when asked, and
  // starts a new second at the next call when the counter went back.
  bool CheckTimeout(std::uint32_t tick, std::uint32_t interval, bool sleep);

  std::uint32_t frame = 0;
  std::uint32_t startTick = 0;
  std::uint32_t nextTick = 0;
};

}  // namespace Net::Event
