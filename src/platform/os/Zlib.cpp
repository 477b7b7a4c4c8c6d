#include "platform/os/Zlib.h"

#include <algorithm>
#include <limits>
#include <string>

#include <zlib.h>

#include "platform/runtime/Exceptions.h"

namespace Net::Os {
namespace {

// zlib counts in uInt; feed and drain in pieces it can count.
constexpr std::size_t kMaxPiece = std::numeric_limits<uInt>::max() / 2;
constexpr std::size_t kChunk = 64 * 1024;

std::string Describe(const z_stream& zs, int code) {
  return std::string("zlib stream is damaged: ") + (zs.msg ? zs.msg : zError(code));
}

}  // namespace

std::vector<std::uint8_t> Zlib::Compress(std::span<const std::uint8_t> bytes, int level) {
  if (level < -1 || level > 9) throw Rt::ArgumentOutOfRangeException("level");
  z_stream zs{};
  if (deflateInit(&zs, level) != Z_OK) throw Rt::InvalidOperationException("deflateInit failed");
  std::vector<std::uint8_t> out;
  out.reserve(std::min<std::size_t>(
      deflateBound(&zs, static_cast<uLong>(std::min(bytes.size(), kMaxPiece))), kMaxPiece));
  std::size_t fed = 0;
  int code = Z_OK;
  do {
    if (zs.avail_in == 0 && fed < bytes.size()) {
      const std::size_t piece = std::min(bytes.size() - fed, kMaxPiece);
      zs.next_in = const_cast<Bytef*>(bytes.data() + fed);
      zs.avail_in = static_cast<uInt>(piece);
      fed += piece;
    }
    const int flush = fed == bytes.size() ? Z_FINISH : Z_NO_FLUSH;
    const std::size_t before = out.size();
    out.resize(before + kChunk);
    zs.next_out = out.data() + before;
    zs.avail_out = static_cast<uInt>(kChunk);
    code = deflate(&zs, flush);
    out.resize(before + (kChunk - zs.avail_out));
    if (code == Z_STREAM_ERROR) {
      deflateEnd(&zs);
      throw Rt::InvalidOperationException("deflate failed");
    }
  } while (code != Z_STREAM_END);
  deflateEnd(&zs);
  return out;
}

std::vector<std::uint8_t> Zlib::Decompress(std::span<const std::uint8_t> stream,
                                           std::size_t maxOutput) {
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) throw Rt::InvalidOperationException("inflateInit failed");
  std::vector<std::uint8_t> out;
  std::size_t fed = 0;
  for (;;) {
    if (zs.avail_in == 0 && fed < stream.size()) {
      const std::size_t piece = std::min(stream.size() - fed, kMaxPiece);
      zs.next_in = const_cast<Bytef*>(stream.data() + fed);
      zs.avail_in = static_cast<uInt>(piece);
      fed += piece;
    }
    // One byte beyond the cap tells a stream that exceeds it from one that
    // ends exactly at it.
    const std::size_t left = maxOutput > out.size() ? maxOutput - out.size() : 0;
    const std::size_t room = left >= kChunk ? kChunk : left + 1;
    const std::size_t before = out.size();
    out.resize(before + room);
    zs.next_out = out.data() + before;
    zs.avail_out = static_cast<uInt>(room);
    const int code = inflate(&zs, Z_NO_FLUSH);
    out.resize(before + (room - zs.avail_out));
    if (code == Z_STREAM_END) break;
    if (out.size() > maxOutput) {
      inflateEnd(&zs);
      throw Rt::IOException("zlib stream inflates to more than " + std::to_string(maxOutput) +
                            " bytes");
    }
    if (code == Z_OK) continue;
    if (code == Z_BUF_ERROR && zs.avail_in == 0 && fed == stream.size()) {
      inflateEnd(&zs);
      throw Rt::IOException("zlib stream is truncated");
    }
    if (code != Z_BUF_ERROR) {
      const std::string message = Describe(zs, code);
      inflateEnd(&zs);
      throw Rt::IOException(message);
    }
  }
  inflateEnd(&zs);
  if (out.size() > maxOutput)
    throw Rt::IOException("zlib stream inflates to more than " + std::to_string(maxOutput) +
                          " bytes");
  return out;
}

}  // namespace Net::Os
