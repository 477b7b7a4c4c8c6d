// Kinds of line the engine's log output tells apart, in the engine's own
// numbering. Plain value type; any thread.
#pragma once

namespace VentorEngine {

enum class LogType : int {
  Error = 0,
  Assert = 1,
  Warning = 2,
  Log = 3,
  Exception = 4,
};

// "Error", "Assert", "Warning", "Log" or "Exception".
const char* ToString(LogType type) noexcept;

}  // namespace VentorEngine
