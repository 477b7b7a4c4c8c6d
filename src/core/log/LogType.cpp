/*
 * Maps a level to its fixed name; a value outside the enum gives "Log".
 */
#include "core/log/LogType.h"

namespace Net::Event {

const char* ToString(LogType type) noexcept {
  switch (type) {
    case LogType::Log:
      return "Log";
    case LogType::Warning:
      return "Warning";
    case LogType::Error:
      return "Error";
  }
  return "Log";
}

}  // namespace Net::Event
