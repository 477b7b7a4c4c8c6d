// The file-transfer acknowledgement (command Download): the transfer id
// alone, as a compact int, asking the sender for the next chunk. Any thread.
#pragma once

#include <cstdint>

#include "core/stream/Segment.h"
#include "core/stream/SharedBytes.h"

namespace Net::Share {

struct FileChunkAck {
  static void Write(System::Segment& stream, std::int32_t id);
  static std::int32_t Read(const System::SharedBytes& buffer, std::int32_t index,
                           std::int32_t count);
};

}  // namespace Net::Share
