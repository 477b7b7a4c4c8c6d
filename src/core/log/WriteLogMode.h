// Which levels the log file mode is on for. Only None against any other
// value makes a difference: any other value keeps a dated log file open.
// Plain value type; any thread.
#pragma once

#include <cstdint>

namespace Net::Event {

enum class WriteLogMode : std::int32_t {
  None = 0,
  Log = 1,
  Warn = 2,
  Error = 3,
  All = 4,
  WarnAndError = 5,
};

}  // namespace Net::Event
