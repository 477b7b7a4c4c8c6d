/*
 * Wraps ZStream for zlib streams held whole in memory: compression passes straight through, while
 * decompression turns each outcome other than Complete into an IOException. The checksum bypasses
 * ZStream and calls zlib directly, in pieces that fit its length type.
 */
#include "platform/os/Zlib.h"

#include <algorithm>
#include <string>

#include <zlib.h>

#include "platform/os/ZStream.h"
#include "platform/runtime/Exceptions.h"

namespace Net::Os {

std::uint32_t Zlib::Crc32(std::span<const std::uint8_t> bytes) {
  // A null buffer makes crc32 return its starting value, and each later call continues from the
  // sum so far.
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes at most 4 GiB a call.
  constexpr std::size_t kChunk = std::size_t{1} << 30;
  // For example, 2.5 GiB takes three calls of 1, 1 and 0.5 GiB; an empty span takes none and gives
  // 0.
  for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
    const std::size_t n = std::min(kChunk, bytes.size() - at);
    crc = crc32(crc, bytes.data() + at, static_cast<uInt>(n));
  }
  return static_cast<std::uint32_t>(crc);
}

std::vector<std::uint8_t> Zlib::Compress(std::span<const std::uint8_t> bytes, int level) {
  return ZStream::Deflate(bytes, ZStream::Wrapper::Zlib, level);
}

std::vector<std::uint8_t> Zlib::Decompress(std::span<const std::uint8_t> stream,
                                           std::size_t maxOutput) {
  // What inflated before a failure is dropped with this object; callers get the whole stream or an
  // exception.
  ZStream::Inflated inflated = ZStream::Inflate(stream, ZStream::Wrapper::Zlib, maxOutput);
  switch (inflated.outcome) {
    case ZStream::Outcome::Complete:
      break;
    case ZStream::Outcome::TooLarge:
      throw Rt::IOException("zlib stream inflates to more than " + std::to_string(inflated.limit) +
                            " bytes");
    case ZStream::Outcome::Truncated:
      throw Rt::IOException("zlib stream is truncated");
    case ZStream::Outcome::Damaged:
      throw Rt::IOException("zlib stream is damaged: " + inflated.message);
  }
  return std::move(inflated.bytes);
}

}  // namespace Net::Os
