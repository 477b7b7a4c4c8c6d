#include "core/timing/TimerTick.h"

#include "core/timing/internal/Pacing.h"
#include "platform/runtime/Clock.h"

namespace Net::Event {

TimerTick::TimerTick() : TimerTick(Rt::Clock::Current()->TickCount()) {}

TimerTick::TimerTick(std::uint32_t tick) : startTick(tick), nextTick(tick + 1000u) {}

bool TimerTick::CheckTimeout(std::uint32_t tick, std::uint32_t interval, bool sleep) {
  if (nextTick <= tick) {
    frame = 0;
    startTick = tick;
    nextTick = detail::SecondEnd(tick);
    return true;
  }
  if (frame < detail::FramesPerSecond(interval) && tick - startTick >= interval * frame) {
    ++frame;
    return true;
  }
  if (sleep) Rt::Clock::Current()->Sleep(1);
  if (detail::CounterWentBack(nextTick, tick)) nextTick = tick;
  return false;
}

}  // namespace Net::Event
