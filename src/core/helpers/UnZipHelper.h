// gzip compression of byte arrays (one RFC 1952 member, default level) over
// Os::ZStream. Thread safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace Net::Share {

class UnZipHelper {
 public:
  static std::vector<std::uint8_t> Compress(const std::vector<std::uint8_t>& buffer);
  // The bytes data[index, index + count) decompress to. Data that is not
  // valid gzip throws IOException; so does output beyond maxOutput when a cap
  // is given, and always output beyond InputLimits' MaxInflatedBytes.
  static std::vector<std::uint8_t> Decompress(const std::vector<std::uint8_t>& data, int index,
                                              int count,
                                              std::optional<std::size_t> maxOutput = std::nullopt);
};

}  // namespace Net::Share
