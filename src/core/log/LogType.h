// Levels of the framework's log lines. Plain value type; any thread.
#pragma once

#include <cstdint>

namespace Net::Event {

enum class LogType : std::int32_t {
  Log = 0,
  Warning = 1,
  Error = 2,
};

// "Log", "Warning" or "Error".
const char* ToString(LogType type) noexcept;

}  // namespace Net::Event
