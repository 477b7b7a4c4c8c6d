/*
 * Reads the steady clock, which never steps backwards, so changing the wall clock cannot disturb
 * tick differences.
 */
#include "platform/runtime/TickCount.h"

#include <chrono>

namespace Net::Rt {

std::uint32_t SystemTickCount() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms.count()));
}

}  // namespace Net::Rt
