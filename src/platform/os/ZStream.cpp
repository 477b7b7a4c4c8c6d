/*
 * Compresses and decompresses whole buffers through zlib, in zlib or gzip framing. Both directions
 * build a ZStream for the call, hand it input piece by piece through Feed and drain output into a
 * growing vector; its destructor frees zlib's state on each way out. Bad input to Inflate is
 * reported as an outcome beside the bytes decoded so far, not thrown, while failures of setup or
 * of deflate throw.
 */
#include "platform/os/ZStream.h"

#include <algorithm>

#include <zlib.h>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/InputLimits.h"

namespace Net::Os {
namespace {

// zlib counts in uInt; feed and drain in pieces it can count.
constexpr std::size_t kMaxPiece = std::numeric_limits<uInt>::max() / 2;
constexpr std::size_t kChunk = 64 * 1024;

int WindowBits(ZStream::Wrapper wrapper) {
  return wrapper == ZStream::Wrapper::Gzip ? 15 + 16 : 15;  // +16: zlib's gzip switch
}

// Hands zlib the next piece of the input once it has used the last one.
void Feed(z_stream& zs, std::span<const std::uint8_t> input, std::size_t& fed) {
  // A piece still in use must stay put; next_in moves only once avail_in is 0.
  if (zs.avail_in != 0 || fed >= input.size()) return;
  const std::size_t piece = std::min(input.size() - fed, kMaxPiece);
  zs.next_in = const_cast<Bytef*>(input.data() + fed);
  zs.avail_in = static_cast<uInt>(piece);
  fed += piece;
}

}  // namespace

// make_unique zeroes the z_stream, which makes zlib use its default allocator. level is unused
// when inflating.
ZStream::ZStream(bool inflating, Wrapper wrapper, int level)
    : stream_(std::make_unique<z_stream>()), inflating_(inflating) {
  const int code = inflating ? inflateInit2(stream_.get(), WindowBits(wrapper))
                             : deflateInit2(stream_.get(), level, Z_DEFLATED, WindowBits(wrapper),
                                            8, Z_DEFAULT_STRATEGY);
  if (code != Z_OK) {
    stream_.reset();
    throw Rt::InvalidOperationException(inflating ? "inflateInit failed" : "deflateInit failed");
  }
}

ZStream::~ZStream() {
  if (!stream_) return;
  if (inflating_)
    inflateEnd(stream_.get());
  else
    deflateEnd(stream_.get());
}

std::size_t ZStream::InflateLimit(std::size_t maxOutput) {
  // A negative setting counts as 0; cast unchanged it would become a huge limit.
  const std::int64_t limit = std::max<std::int64_t>(0, Rt::InputLimits::Current().MaxInflatedBytes);
  return std::min(maxOutput, static_cast<std::size_t>(limit));
}

std::vector<std::uint8_t> ZStream::Deflate(std::span<const std::uint8_t> bytes, Wrapper wrapper,
                                           int level) {
  if (level < -1 || level > 9) throw Rt::ArgumentOutOfRangeException("level");
  ZStream stream(false, wrapper, level);
  z_stream& zs = *stream.stream_;
  std::vector<std::uint8_t> out;
  out.reserve(std::min<std::size_t>(
      deflateBound(&zs, static_cast<uLong>(std::min(bytes.size(), kMaxPiece))), kMaxPiece));
  std::size_t fed = 0;
  int code = Z_OK;
  do {
    Feed(zs, bytes, fed);
    // Z_FINISH comes only when the last piece has been handed over; empty input gets it at once
    // and still yields a valid stream.
    const int flush = fed == bytes.size() ? Z_FINISH : Z_NO_FLUSH;
    const std::size_t before = out.size();
    out.resize(before + kChunk);
    // resize may have moved the vector, so the output pointer is set each round.
    zs.next_out = out.data() + before;
    zs.avail_out = static_cast<uInt>(kChunk);
    code = deflate(&zs, flush);
    out.resize(before + (kChunk - zs.avail_out));
    if (code == Z_STREAM_ERROR) throw Rt::InvalidOperationException("deflate failed");
  } while (code != Z_STREAM_END);
  return out;
}

ZStream::Inflated ZStream::Inflate(std::span<const std::uint8_t> stream, Wrapper wrapper,
                                   std::size_t maxOutput) {
  Inflated result;
  result.limit = InflateLimit(maxOutput);
  const std::size_t cap = result.limit;
  ZStream inflater(true, wrapper, 0);
  z_stream& zs = *inflater.stream_;
  std::vector<std::uint8_t>& out = result.bytes;
  std::size_t fed = 0;
  for (;;) {
    Feed(zs, stream, fed);
    // One byte beyond the cap tells a stream that exceeds it from one that
    // ends exactly at it.
    const std::size_t left = cap > out.size() ? cap - out.size() : 0;
    // With cap 100 the first room is 101: a stream of 100 bytes ends within it, one of 101
    // overshoots and is cut back to 100.
    const std::size_t room = left >= kChunk ? kChunk : left + 1;
    const std::size_t before = out.size();
    out.resize(before + room);
    zs.next_out = out.data() + before;
    zs.avail_out = static_cast<uInt>(room);
    const int code = inflate(&zs, Z_NO_FLUSH);
    out.resize(before + (room - zs.avail_out));
    if (out.size() > cap) {
      result.outcome = Outcome::TooLarge;
      out.resize(cap);
      return result;
    }
    if (code == Z_STREAM_END) return result;
    if (code == Z_OK) continue;
    // No progress with all input used up: the stream stops before its end mark. An empty input
    // lands here too.
    if (code == Z_BUF_ERROR && zs.avail_in == 0 && fed == stream.size()) {
      result.outcome = Outcome::Truncated;
      return result;
    }
    if (code != Z_BUF_ERROR) {
      result.outcome = Outcome::Damaged;
      // msg may be null, as when a preset dictionary is needed; zError then gives a text for the
      // code.
      result.message = zs.msg ? zs.msg : zError(code);
      return result;
    }
  }
}

}  // namespace Net::Os
