/*
 * Hands out positive 31-bit ids; after 0x7FFFFFFF the masked counter gives 0, which is skipped.
 */
#include "network/transfer/FileTransferShared.h"

namespace Net::Transfer {

std::int32_t FileTransferShared::NextId() {
  for (;;) {
    const std::uint32_t id = (lastId_.fetch_add(1) + 1) & 0x7FFFFFFFu;
    if (id != 0) return static_cast<std::int32_t>(id);
  }
}

}  // namespace Net::Transfer
