// zlib compression (RFC 1950 streams) of byte arrays and of texts carried as
// Base64, for the launcher's files. Inflating is capped (by default
// Net::Os::Zlib::kDefaultMaxOutput) so that a hostile stream cannot exhaust
// memory. Stateless; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/Zlib.h"

class ZlibHelper {
 public:
  // Throws ArgumentOutOfRangeException unless level is -1 (zlib's default)
  // or 0..9.
  static std::vector<std::uint8_t> CompressBytes(std::span<const std::uint8_t> bytes, int level);
  // Throws IOException for a stream that does not inflate or inflates to
  // more than maxOutput bytes.
  static std::vector<std::uint8_t> DeCompressBytes(
      std::span<const std::uint8_t> bytes,
      std::size_t maxOutput = Net::Os::Zlib::kDefaultMaxOutput);
  // The text's UTF-8 bytes compressed, as Base64 text.
  static std::string CompressString(std::string_view text, int level);
  // The inverse; an empty text (none) gives the empty text. Throws
  // FormatException for text that is not Base64 and IOException as
  // DeCompressBytes.
  static std::string DecompressString(std::string_view text,
                                      std::size_t maxOutput = Net::Os::Zlib::kDefaultMaxOutput);
  // The bytes as UTF-8 text (nothing is inflated); invalid sequences become
  // U+FFFD.
  static std::string GetStringByGZIPData(std::span<const std::uint8_t> bytes);
  // Copies the input to the output in chunks of 2,000 bytes until a read
  // gives nothing.
  static void CopyStream(std::istream& input, std::ostream& output);
};
