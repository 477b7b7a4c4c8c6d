// Which engine log level receives each of the framework's three log
// channels (log, warning, error); see LogModeBinding.
#pragma once

#include <cstdint>

namespace Net::Component {

enum class LogMode : std::int32_t {
  None = 0,
  Default = 1,
  LogAll = 2,
  LogAndWarning = 3,
  WarnAndError = 4,
  OnlyError = 5,
  OnlyWarnAndError = 6,
};

}  // namespace Net::Component
