#include "platform/os/Zlib.h"

#include <string>

#include "platform/os/ZStream.h"
#include "platform/runtime/Exceptions.h"

namespace Net::Os {

std::vector<std::uint8_t> Zlib::Compress(std::span<const std::uint8_t> bytes, int level) {
  return ZStream::Deflate(bytes, ZStream::Wrapper::Zlib, level);
}

std::vector<std::uint8_t> Zlib::Decompress(std::span<const std::uint8_t> stream,
                                           std::size_t maxOutput) {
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
