// The engine's key codes, with the engine's numbers: only the keys that
// the framework's components test. A plain value; any thread.
#pragma once

namespace VentorEngine {

enum class KeyCode : int {
  None = 0,
  Mouse0 = 323,
  Mouse1 = 324,
  Mouse2 = 325,
};

}  // namespace VentorEngine
