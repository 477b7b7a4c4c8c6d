#include "core/helpers/UnZipHelper.h"

#include <zlib.h>

#include "platform/runtime/Exceptions.h"

namespace Net::Share {
namespace {

constexpr int kGzipWindow = 15 + 16;  // zlib's switch for a gzip wrapper
constexpr std::size_t kInitialCapacity = 4096;

}  // namespace

std::vector<std::uint8_t> UnZipHelper::Compress(const std::vector<std::uint8_t>& buffer) {
  z_stream zs{};
  if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) !=
      Z_OK)
    throw Rt::IOException("gzip compressor could not start");
  std::vector<std::uint8_t> out(std::max(kInitialCapacity, deflateBound(&zs, buffer.size())));
  zs.next_in = const_cast<Bytef*>(buffer.data());
  zs.avail_in = static_cast<uInt>(buffer.size());
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&zs, Z_FINISH);
  const std::size_t written = zs.total_out;
  deflateEnd(&zs);
  if (rc != Z_STREAM_END) throw Rt::IOException("gzip compression failed");
  out.resize(written);
  return out;
}

std::vector<std::uint8_t> UnZipHelper::Decompress(const std::vector<std::uint8_t>& data, int index,
                                                  int count, std::optional<std::size_t> maxOutput) {
  if (index < 0 || count < 0 ||
      static_cast<std::size_t>(index) + static_cast<std::size_t>(count) > data.size())
    throw Rt::ArgumentOutOfRangeException("count");
  z_stream zs{};
  if (inflateInit2(&zs, kGzipWindow) != Z_OK)
    throw Rt::IOException("gzip decompressor could not start");
  zs.next_in = const_cast<Bytef*>(data.data() + index);
  zs.avail_in = static_cast<uInt>(count);
  std::vector<std::uint8_t> out;
  out.reserve(kInitialCapacity);
  std::uint8_t chunk[16384];
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    zs.next_out = chunk;
    zs.avail_out = sizeof chunk;
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) {
      inflateEnd(&zs);
      throw Rt::IOException(
          "The archive entry was compressed using an unsupported compression method.");
    }
    const std::size_t produced = sizeof chunk - zs.avail_out;
    if (maxOutput && out.size() + produced > *maxOutput) {
      inflateEnd(&zs);
      throw Rt::IOException("gzip data expands past the allowed size");
    }
    out.insert(out.end(), chunk, chunk + produced);
    if (rc == Z_OK && produced == 0 && zs.avail_in == 0) {
      inflateEnd(&zs);
      throw Rt::IOException("Unexpected end of gzip data.");
    }
  }
  inflateEnd(&zs);
  return out;
}

}  // namespace Net::Share
