// A routine's wait of a number of seconds of unscaled time
// (Time::unscaledTime), which runs on while the game's time is paused.
// Plain value type.
#pragma once

namespace VentorEngine {

struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(double s) : seconds(s) {}
  double seconds;
};

}  // namespace VentorEngine
