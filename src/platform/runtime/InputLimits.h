// InputLimits: the one set of bounds every decoder of outside input (network
// bytes, files, the resource server's answers) applies before it trusts a
// count, a length or a nesting level. The defaults (below, beside each field)
// are generous enough for every message the system itself produces; a game
// facing untrusted peers lowers them with SetCurrent at start-up.
//
// Threads: Current() and SetCurrent() may be called from any thread. Current()
// is a lock-free snapshot (a reader never sees half of a SetCurrent), so a
// decoder takes one per call; DepthGuard and the checks without limits are
// inline and read just the one field they need, for the hot paths. DepthGuard
// counts nesting per thread: a guard is destroyed on the thread that made it.
#pragma once

#include <atomic>
#include <cstdint>

namespace Net::Rt {

struct InputLimits {
  // Levels of nested objects, arrays, lists and maps one decode may open (on
  // writes too, against reference cycles). Default 64.
  std::int32_t MaxDepth = 64;
  // Elements of one decoded array, list, map or set. Default 64 Mi.
  std::int64_t MaxElements = 64 * 1024 * 1024;
  // Bytes of one decoded text (a string record, a JSON string, a text file
  // read whole). Default 64 MiB.
  std::int64_t MaxTextBytes = 64 * 1024 * 1024;
  // Bytes a zlib or gzip stream of outside data may inflate to. Default 1 GiB.
  std::int64_t MaxInflatedBytes = std::int64_t{1} << 30;

  // The process-wide limits (the defaults above until SetCurrent).
  static InputLimits Current() noexcept;
  // Replaces them for every thread; a decode already running may finish on
  // the old ones. ArgumentOutOfRangeException("limits") for a negative field.
  static void SetCurrent(const InputLimits& limits);

  class Scope;
};

// Sets limits for as long as it lives and then puts back the ones it found:
// a test or a tool that needs other limits for one stretch of work. Scopes
// nest; they are meant for one thread at a time.
class InputLimits::Scope {
 public:
  explicit Scope(const InputLimits& limits);
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  InputLimits before_;
};

namespace detail {

// The published limits, one atomic per field behind a sequence number
// (SetCurrent's side is in the source file); the inline checks below read
// single fields. Not for use outside this header.
struct LimitFields {
  std::atomic<std::uint32_t> sequence{0};
  std::atomic<std::int32_t> maxDepth{InputLimits{}.MaxDepth};
  std::atomic<std::int64_t> maxElements{InputLimits{}.MaxElements};
  std::atomic<std::int64_t> maxTextBytes{InputLimits{}.MaxTextBytes};
  std::atomic<std::int64_t> maxInflatedBytes{InputLimits{}.MaxInflatedBytes};
};
extern LimitFields limitFields;
inline thread_local std::int32_t openLevels = 0;

[[noreturn]] void ThrowTooDeep(const char* message);
[[noreturn]] void ThrowNegativeCount();
[[noreturn]] void ThrowPastTheInput();

inline bool Fits(std::int64_t count, std::int64_t minBytes, std::int64_t remaining,
                 std::int64_t most) noexcept {
  return count >= 0 && remaining >= 0 && count <= most &&
         (minBytes <= 0 || count <= remaining / minBytes);
}

inline void Check(std::int64_t count, std::int64_t minBytes, std::int64_t remaining,
                  std::int64_t most) {
  if (count < 0) ThrowNegativeCount();
  if (!Fits(count, minBytes, remaining, most)) ThrowPastTheInput();
}

}  // namespace detail

// One level of nesting on the calling thread for as long as it lives. The
// constructor throws InvalidOperationException with `message` once
// InputLimits::Current().MaxDepth levels are open, so every decoder keeps
// its own text while sharing one counter.
class DepthGuard {
 public:
  explicit DepthGuard(const char* message) {
    if (detail::openLevels >= detail::limitFields.maxDepth.load(std::memory_order_relaxed))
      detail::ThrowTooDeep(message);
    ++detail::openLevels;
  }
  ~DepthGuard() { --detail::openLevels; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

  // Levels open on the calling thread.
  static std::int32_t Depth() noexcept { return detail::openLevels; }
};

// Throws IndexOutOfRangeException (the text reading past a buffer gives)
// when `count` elements of at least `minBytes` each cannot fit in the
// `remaining` bytes, or when count exceeds MaxElements; OverflowException
// for a negative count. Nothing is allocated before this passes.
inline void CheckCount(std::int64_t count, std::int64_t minBytes, std::int64_t remaining) {
  detail::Check(count, minBytes, remaining,
                detail::limitFields.maxElements.load(std::memory_order_relaxed));
}
inline void CheckCount(std::int64_t count, std::int64_t minBytes, std::int64_t remaining,
                       const InputLimits& limits) {
  detail::Check(count, minBytes, remaining, limits.MaxElements);
}

// The same for a text of `length` bytes against the `remaining` bytes and
// MaxTextBytes.
inline void CheckTextBytes(std::int64_t length, std::int64_t remaining) {
  detail::Check(length, 1, remaining,
                detail::limitFields.maxTextBytes.load(std::memory_order_relaxed));
}

// The tests of CheckCount and CheckTextBytes without the throw (false for a
// negative count), for a decoder that fails with its own kind or text.
inline bool CountFits(std::int64_t count, std::int64_t minBytes, std::int64_t remaining) noexcept {
  return detail::Fits(count, minBytes, remaining,
                      detail::limitFields.maxElements.load(std::memory_order_relaxed));
}
inline bool TextFits(std::int64_t length, std::int64_t remaining) noexcept {
  return detail::Fits(length, 1, remaining,
                      detail::limitFields.maxTextBytes.load(std::memory_order_relaxed));
}

}  // namespace Net::Rt
