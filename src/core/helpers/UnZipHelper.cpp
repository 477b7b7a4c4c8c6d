#include "core/helpers/UnZipHelper.h"

#include "platform/os/ZStream.h"
#include "platform/runtime/Exceptions.h"

namespace Net::Share {

using Os::ZStream;

std::vector<std::uint8_t> UnZipHelper::Compress(const std::vector<std::uint8_t>& buffer) {
  try {
    return ZStream::Deflate(buffer, ZStream::Wrapper::Gzip);
  } catch (const Rt::InvalidOperationException&) {
    throw Rt::IOException("gzip compression failed");
  }
}

std::vector<std::uint8_t> UnZipHelper::Decompress(const std::vector<std::uint8_t>& data, int index,
                                                  int count, std::optional<std::size_t> maxOutput) {
  if (index < 0 || count < 0 ||
      static_cast<std::size_t>(index) + static_cast<std::size_t>(count) > data.size())
    throw Rt::ArgumentOutOfRangeException("count");
  const std::span<const std::uint8_t> input(data.data() + index, static_cast<std::size_t>(count));
  ZStream::Inflated inflated;
  try {
    inflated =
        ZStream::Inflate(input, ZStream::Wrapper::Gzip, maxOutput.value_or(ZStream::kNoBound));
  } catch (const Rt::InvalidOperationException&) {
    throw Rt::IOException("gzip decompressor could not start");
  }
  switch (inflated.outcome) {
    case ZStream::Outcome::Complete:
      break;
    case ZStream::Outcome::TooLarge:
      throw Rt::IOException("gzip data expands past the allowed size");
    case ZStream::Outcome::Truncated:
      throw Rt::IOException("Unexpected end of gzip data.");
    case ZStream::Outcome::Damaged:
      throw Rt::IOException(
          "The archive entry was compressed using an unsupported compression method.");
  }
  return std::move(inflated.bytes);
}

}  // namespace Net::Share
