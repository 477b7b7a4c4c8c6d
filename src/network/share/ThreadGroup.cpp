/*
 * Formats a receive thread's group number and its atomically loaded thread number.
 */
#include "network/share/ThreadGroup.h"

#include "platform/runtime/Format.h"

namespace Net::Share {

std::string ThreadGroup::ToString() const {
  return Rt::FormatNoThrow("线程组ID:{0} 线程ID:{1}", Id, ThreadId.load());
}

}  // namespace Net::Share
