/*
 * Renders one record as a single line, leaving out its repeat count and row.
 */
#include "core/log/LogEntity.h"

#include "platform/runtime/Format.h"

namespace Net::Event {

std::string LogEntity::ToString() const {
  return Rt::FormatNoThrow("[{0}][{1}] {2}", time.ToString("yyyy-MM-dd HH:mm:ss"),
                           Event::ToString(log), msg);
}

}  // namespace Net::Event
