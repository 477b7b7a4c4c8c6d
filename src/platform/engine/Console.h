// Access to the process console: Out() is the console in use, a terminal on
// standard output unless SetOut installed another (a MemoryConsole in tests).
// Thread safe.
#pragma once

#include <memory>

#include "platform/engine/IConsole.h"

namespace VentorEngine {

class Console {
 public:
  // Never null.
  static std::shared_ptr<IConsole> Out();
  // Installs a console (null restores the terminal) and returns the previous.
  static std::shared_ptr<IConsole> SetOut(std::shared_ptr<IConsole> console);
};

}  // namespace VentorEngine
