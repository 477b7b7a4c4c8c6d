#include "platform/runtime/InputLimits.h"

#include <atomic>
#include <mutex>

#include "platform/runtime/Exceptions.h"

namespace Net::Rt {
namespace {

constexpr InputLimits kDefaults{};

// A sequence lock over atomic fields: readers never block and never see a
// mix of two SetCurrent calls; writers take the mutex among themselves.
struct Stored {
  std::mutex writer;
  std::atomic<std::uint32_t> sequence{0};
  std::atomic<std::int32_t> maxDepth{kDefaults.MaxDepth};
  std::atomic<std::int64_t> maxElements{kDefaults.MaxElements};
  std::atomic<std::int64_t> maxTextBytes{kDefaults.MaxTextBytes};
  std::atomic<std::int64_t> maxInflatedBytes{kDefaults.MaxInflatedBytes};
};

constinit Stored stored;

thread_local std::int32_t depth = 0;

[[noreturn]] void ThrowOutOfRange() {
  throw IndexOutOfRangeException("Index was outside the bounds of the array.");
}

bool Fits(std::int64_t count, std::int64_t minBytes, std::int64_t remaining,
          std::int64_t most) noexcept {
  return count >= 0 && remaining >= 0 && count <= most &&
         (minBytes <= 0 || count <= remaining / minBytes);
}

void Check(std::int64_t count, std::int64_t minBytes, std::int64_t remaining, std::int64_t most) {
  if (count < 0) throw OverflowException("Arithmetic operation resulted in an overflow.");
  if (!Fits(count, minBytes, remaining, most)) ThrowOutOfRange();
}

}  // namespace

InputLimits InputLimits::Current() noexcept {
  constexpr auto relaxed = std::memory_order_relaxed;
  for (;;) {
    const std::uint32_t before = stored.sequence.load(std::memory_order_acquire);
    if (before & 1u) continue;  // a writer is half-way
    InputLimits limits;
    limits.MaxDepth = stored.maxDepth.load(relaxed);
    limits.MaxElements = stored.maxElements.load(relaxed);
    limits.MaxTextBytes = stored.maxTextBytes.load(relaxed);
    limits.MaxInflatedBytes = stored.maxInflatedBytes.load(relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    if (stored.sequence.load(relaxed) == before) return limits;
  }
}

void InputLimits::SetCurrent(const InputLimits& limits) {
  if (limits.MaxDepth < 0 || limits.MaxElements < 0 || limits.MaxTextBytes < 0 ||
      limits.MaxInflatedBytes < 0)
    throw ArgumentOutOfRangeException("limits");
  constexpr auto relaxed = std::memory_order_relaxed;
  std::lock_guard hold(stored.writer);
  const std::uint32_t before = stored.sequence.load(relaxed);
  stored.sequence.store(before + 1, relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  stored.maxDepth.store(limits.MaxDepth, relaxed);
  stored.maxElements.store(limits.MaxElements, relaxed);
  stored.maxTextBytes.store(limits.MaxTextBytes, relaxed);
  stored.maxInflatedBytes.store(limits.MaxInflatedBytes, relaxed);
  stored.sequence.store(before + 2, std::memory_order_release);
}

InputLimits::Scope::Scope(const InputLimits& limits) : before_(Current()) { SetCurrent(limits); }

InputLimits::Scope::~Scope() { SetCurrent(before_); }

DepthGuard::DepthGuard(const char* message) {
  if (depth >= stored.maxDepth.load(std::memory_order_relaxed))
    throw InvalidOperationException(message);
  ++depth;
}

DepthGuard::~DepthGuard() { --depth; }

std::int32_t DepthGuard::Depth() noexcept { return depth; }

void CheckCount(std::int64_t count, std::int64_t minBytes, std::int64_t remaining) {
  Check(count, minBytes, remaining, stored.maxElements.load(std::memory_order_relaxed));
}

void CheckCount(std::int64_t count, std::int64_t minBytes, std::int64_t remaining,
                const InputLimits& limits) {
  Check(count, minBytes, remaining, limits.MaxElements);
}

void CheckTextBytes(std::int64_t length, std::int64_t remaining) {
  Check(length, 1, remaining, stored.maxTextBytes.load(std::memory_order_relaxed));
}

bool CountFits(std::int64_t count, std::int64_t minBytes, std::int64_t remaining) noexcept {
  return Fits(count, minBytes, remaining, stored.maxElements.load(std::memory_order_relaxed));
}

bool TextFits(std::int64_t length, std::int64_t remaining) noexcept {
  return Fits(length, 1, remaining, stored.maxTextBytes.load(std::memory_order_relaxed));
}

}  // namespace Net::Rt
