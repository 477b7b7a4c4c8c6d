// A routine's wait of a number of seconds of game time (Time::time): it
// ends at the first step at which game time has advanced that far, and it
// does not end while the game's time is paused. Plain value type.
#pragma once

namespace VentorEngine {

struct WaitForSeconds {
  explicit WaitForSeconds(double s) : seconds(s) {}
  double seconds;
};

}  // namespace VentorEngine
