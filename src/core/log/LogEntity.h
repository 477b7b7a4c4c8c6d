// The console sink's record of one distinct line: how often it was shown,
// the console row it occupies and when it was first shown. Owned by one
// ConsoleDebug and used under its lock.
#pragma once

#include <cstdint>
#include <string>

#include "core/log/LogType.h"
#include "platform/runtime/DateTime.h"

namespace Net::Event {

class LogEntity {
 public:
  std::int32_t count = 0;
  std::int32_t row = -1;
  Rt::DateTime time{};
  LogType log = LogType::Log;
  std::string msg;

  // "[time][Log] msg" with the time of the first showing.
  std::string ToString() const;
};

}  // namespace Net::Event
