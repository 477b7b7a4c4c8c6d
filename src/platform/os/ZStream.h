// One zlib stream (RFC 1950) or gzip member (RFC 1952) run through zlib in
// one direction. The object owns zlib's state and ends it when it goes, so
// no way out of a compression leaks it. Inflating is capped: the output may
// reach the smaller of the caller's bound and
// InputLimits::Current().MaxInflatedBytes, since an inflated stream usually
// comes from outside and a small hostile one could otherwise grow without
// bound. Callers turn an Outcome into their own error.
//
// The static functions are safe from any thread; they build their own stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct z_stream_s;

namespace Net::Os {

class ZStream {
 public:
  enum class Wrapper { Zlib, Gzip };
  enum class Outcome { Complete, Damaged, Truncated, TooLarge };
  struct Inflated {
    Outcome outcome = Outcome::Complete;
    // Complete: the whole stream; otherwise what inflated before the stop.
    std::vector<std::uint8_t> bytes;
    // Damaged: zlib's own text.
    std::string message;
    // The cap that applied.
    std::size_t limit = 0;
  };

  static constexpr int kDefaultLevel = -1;  // zlib's default (6)
  static constexpr std::size_t kNoBound = std::numeric_limits<std::size_t>::max();

  // REQUIRES: level is -1 or 0..9 (ArgumentOutOfRangeException otherwise).
  // InvalidOperationException when zlib cannot start or fails.
  static std::vector<std::uint8_t> Deflate(std::span<const std::uint8_t> bytes, Wrapper wrapper,
                                           int level = kDefaultLevel);
  // The first stream of `stream`; bytes after its end are ignored.
  // InvalidOperationException when zlib cannot start.
  static Inflated Inflate(std::span<const std::uint8_t> stream, Wrapper wrapper,
                          std::size_t maxOutput = kNoBound);
  // The cap Inflate applies for a caller's bound.
  static std::size_t InflateLimit(std::size_t maxOutput);

  ~ZStream();
  ZStream(const ZStream&) = delete;
  ZStream& operator=(const ZStream&) = delete;

 private:
  ZStream(bool inflating, Wrapper wrapper, int level);

  std::unique_ptr<z_stream_s> stream_;
  bool inflating_;
};

}  // namespace Net::Os
