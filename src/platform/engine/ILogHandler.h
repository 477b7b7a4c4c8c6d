// Where the engine's log lines end up. The host installs one handler for the
// whole process (see Debug); tests install a LogCapture to read the lines.
// Implementations are called from every thread that logs and must be thread
// safe.
#pragma once

#include <string_view>

#include "platform/engine/LogType.h"

namespace VentorEngine {

class ILogHandler {
 public:
  virtual ~ILogHandler() = default;
  virtual void LogFormat(LogType logType, std::string_view message) = 0;
};

}  // namespace VentorEngine
