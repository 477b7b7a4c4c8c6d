// A log sink bound to the logging facade with NDebug::BindDebug: it receives
// every line's local time, level and bare text. Called on whichever thread
// logs; an implementation used from several threads guards itself.
#pragma once

#include <string>

#include "core/log/LogType.h"
#include "platform/runtime/DateTime.h"

namespace Net::Event {

class IDebug {
 public:
  virtual ~IDebug() = default;
  virtual void Output(const Rt::DateTime& time, LogType log, const std::string& msg) = 0;
};

}  // namespace Net::Event
