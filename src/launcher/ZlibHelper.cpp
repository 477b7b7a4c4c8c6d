#include "launcher/ZlibHelper.h"

#include <istream>
#include <ostream>

#include "platform/os/Base64.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Utf.h"

std::vector<std::uint8_t> ZlibHelper::CompressBytes(std::span<const std::uint8_t> bytes,
                                                    int level) {
  return Net::Os::Zlib::Compress(bytes, level);
}

std::vector<std::uint8_t> ZlibHelper::DeCompressBytes(std::span<const std::uint8_t> bytes,
                                                      std::size_t maxOutput) {
  return Net::Os::Zlib::Decompress(bytes, maxOutput);
}

std::string ZlibHelper::CompressString(std::string_view text, int level) {
  return Net::Os::Base64::Encode(CompressBytes(
      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), level));
}

std::string ZlibHelper::DecompressString(std::string_view text, std::size_t maxOutput) {
  if (text.empty()) return {};
  return GetStringByGZIPData(DeCompressBytes(Net::Os::Base64::Decode(text), maxOutput));
}

std::string ZlibHelper::GetStringByGZIPData(std::span<const std::uint8_t> bytes) {
  return Net::Rt::SanitizeUtf8(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void ZlibHelper::CopyStream(std::istream& input, std::ostream& output) {
  char chunk[2000];
  for (;;) {
    input.read(chunk, sizeof chunk);
    const std::streamsize n = input.gcount();
    if (n <= 0) break;
    output.write(chunk, n);
    if (!output) throw Net::Rt::IOException("cannot write the output stream");
  }
}
