// The device screen as the launcher uses it: how long it may stay on
// without input before it sleeps. A headless host has no screen to dim;
// the value is kept so the start-up order stays observable. Thread safe.
#pragma once

namespace VentorEngine {

class Screen {
 public:
  // Values of sleepTimeout with a meaning of their own.
  struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
  };

  // Seconds without input before the screen sleeps; NeverSleep keeps it on.
  static int sleepTimeout();
  static void sleepTimeout(int value);
};

}  // namespace VentorEngine
