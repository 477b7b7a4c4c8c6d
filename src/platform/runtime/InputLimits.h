// InputLimits: the one set of bounds every decoder of outside input (network
// bytes, files, the resource server's answers) applies before it trusts a
// count, a length or a nesting level. The defaults are generous enough for
// every message the system itself produces; a game facing untrusted peers
// lowers them with SetCurrent at start-up.
//
// Current() and SetCurrent() may be called from any thread; a decoder takes
// one snapshot per call. DepthGuard counts nesting per thread.
#pragma once

#include <cstdint>
#include <string>

namespace Net::Rt {

struct InputLimits {
  // Levels of nested objects, arrays, lists and maps one decode may open.
  std::int32_t MaxDepth = 64;
  // Elements of one decoded array, list, map or set.
  std::int64_t MaxElements = 64 * 1024 * 1024;
  // Bytes of one decoded text.
  std::int64_t MaxTextBytes = 64 * 1024 * 1024;
  // Bytes a zlib or gzip stream of outside data may inflate to.
  std::int64_t MaxInflatedBytes = std::int64_t{1} << 30;

  // The process-wide limits (the defaults above until SetCurrent).
  static InputLimits Current();
  static void SetCurrent(const InputLimits& limits);
};

// One level of nesting on the calling thread for as long as it lives. The
// constructor throws InvalidOperationException with `message` once
// InputLimits::Current().MaxDepth levels are open, so every decoder keeps
// its own text while sharing one counter.
class DepthGuard {
 public:
  explicit DepthGuard(const char* message);
  ~DepthGuard();
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

  // Levels open on the calling thread.
  static std::int32_t Depth() noexcept;
};

// Throws IndexOutOfRangeException (the text reading past a buffer gives)
// when `count` elements of at least `minBytes` each cannot fit in the
// `remaining` bytes, or when count exceeds MaxElements; OverflowException
// for a negative count. Nothing is allocated before this passes.
void CheckCount(std::int64_t count, std::int64_t minBytes, std::int64_t remaining,
                const InputLimits& limits = InputLimits::Current());

}  // namespace Net::Rt
