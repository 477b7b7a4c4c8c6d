// The one-byte check value that heads every datagram and frame when the
// check mode is off. The table is a fixed permutation shared by every peer,
// so both ends compute the same byte. Thread safe (read-only table).
#pragma once

#include <cstdint>
#include <vector>

namespace Net::Helper {

class CRCHelper {
 public:
  static const std::uint8_t CRCCode[256];

  static std::uint8_t CRC8(const std::vector<std::uint8_t>& buffer);
  // Bytes at positions off up to len - 1: len is an end position, not a
  // count. off >= len gives 0; an end past the buffer throws the range kind.
  static std::uint8_t CRC8(const std::vector<std::uint8_t>& buffer, int off, int len);
  // The same over raw memory; the caller vouches for the range.
  static std::uint8_t CRC8(const std::uint8_t* buffer, int off, int len);
};

}  // namespace Net::Helper
