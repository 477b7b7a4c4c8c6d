// One clock of engine time: game time (scaled), unscaled time, the last
// frame's deltas and the frame count. Each world has its own; the process
// has one more for frames run without a world. Thread safe.
#pragma once

#include <mutex>

namespace VentorEngine::detail {

struct EngineClock {
  mutable std::mutex lock;
  double time = 0;
  double unscaled = 0;
  double delta = 0;
  double unscaledDelta = 0;
  float scale = 1;
  int frames = 0;
};

}  // namespace VentorEngine::detail
