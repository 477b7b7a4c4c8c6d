// What the file-transfer engines of one owner share: the source of transfer
// ids (unique across the owner, so a server never gives two of its players'
// transfers the same id) and the two progress gates (a server raises
// progress at most once a second per direction, not per player).
//
// Thread safe.
#pragma once

#include <atomic>
#include <cstdint>

#include "network/transfer/ProgressGate.h"

namespace Net::Transfer {

class FileTransferShared {
 public:
  // The next id, never 0 (0 marks a transfer that a server received).
  std::int32_t NextId();

  ProgressGate SendProgress;
  ProgressGate RevdProgress;

 private:
  std::atomic<std::uint32_t> lastId_{0};
};

}  // namespace Net::Transfer
