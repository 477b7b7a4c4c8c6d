// zlib streams (RFC 1950) over ZStream: deflate at a level, and inflate
// with a cap on the output (the caller's, and never more than
// InputLimits::Current().MaxInflatedBytes) so that a small hostile stream
// cannot grow without bound. Stateless; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Net::Os {

class Zlib {
 public:
  static constexpr int kDefaultLevel = -1;  // zlib's default (6)
  static constexpr std::size_t kDefaultMaxOutput = std::size_t{256} << 20;

  // Throws ArgumentOutOfRangeException unless level is -1 or 0..9.
  static std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> bytes,
                                            int level = kDefaultLevel);
  // The inflated bytes of one zlib stream; bytes after its end are ignored.
  // Throws IOException for a damaged or truncated stream and for one that
  // inflates to more than maxOutput bytes (or MaxInflatedBytes, if lower).
  static std::vector<std::uint8_t> Decompress(std::span<const std::uint8_t> stream,
                                              std::size_t maxOutput = kDefaultMaxOutput);
  // zlib's CRC-32 of the bytes.
  static std::uint32_t Crc32(std::span<const std::uint8_t> bytes);
};

}  // namespace Net::Os
