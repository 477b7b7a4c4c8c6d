// Binds the framework's log channels (NDebug) to the engine's log levels
// as a LogMode says, and removes exactly that binding again. Main thread.
#pragma once

#include "components/LogMode.h"

namespace Net::Component {

class LogModeBinding {
 public:
  // Nothing for None or a value outside the enumeration.
  static void Bind(LogMode mode);
  static void Remove(LogMode mode);
};

}  // namespace Net::Component
