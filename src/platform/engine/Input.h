// The engine's input as the components read it: named axes ("Mouse X",
// "Mouse Y", "Mouse ScrollWheel") and held keys. A headless engine has no
// devices, so the host or a test sets the state it wants read next; it
// stays until changed or Reset. Main thread only.
#pragma once

#include <string_view>

#include "platform/engine/KeyCode.h"

namespace VentorEngine {

class Input {
 public:
  // The axis' current value; 0 for an axis that was never set.
  static float GetAxis(std::string_view axisName);
  // Whether the key is held.
  static bool GetKey(KeyCode key);

  static void SetAxis(std::string_view axisName, float value);
  static void SetKey(KeyCode key, bool held);
  // Every axis back to 0 and every key released.
  static void Reset();
};

}  // namespace VentorEngine
