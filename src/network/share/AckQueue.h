// A frame number and index pair. Offered for completeness; nothing in the
// framework builds or reads one. One thread at a time.
#pragma once

#include <cstdint>

namespace Net::Share {

class AckQueue {
 public:
  std::uint32_t frame = 0;
  std::uint16_t index = 0;

  AckQueue() = default;
  AckQueue(std::uint32_t frame_, std::uint16_t index_) : frame(frame_), index(index_) {}
};

}  // namespace Net::Share
