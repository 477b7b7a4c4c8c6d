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

// Every access of the sequence and the fields is sequentially consistent
// (plain loads on the common hosts; only SetCurrent pays): a reader that
// sees any field of a later SetCurrent then sees the sequence move, so no
// fence is needed, and the sanitizers understand every step.
InputLimits InputLimits::Current() noexcept {
  for (;;) {
    const std::uint32_t before = stored.sequence.load();
    if (before & 1u) continue;  // a writer is half-way
    InputLimits limits;
    limits.MaxDepth = stored.maxDepth.load();
    limits.MaxElements = stored.maxElements.load();
    limits.MaxTextBytes = stored.maxTextBytes.load();
    limits.MaxInflatedBytes = stored.maxInflatedBytes.load();
    if (stored.sequence.load() == before) return limits;
  }
}

void InputLimits::SetCurrent(const InputLimits& limits) {
  if (limits.MaxDepth < 0 || limits.MaxElements < 0 || limits.MaxTextBytes < 0 ||
      limits.MaxInflatedBytes < 0)
    throw ArgumentOutOfRangeException("limits");
  std::lock_guard hold(stored.writer);
  const std::uint32_t before = stored.sequence.load();
  stored.sequence.store(before + 1);
  stored.maxDepth.store(limits.MaxDepth);
  stored.maxElements.store(limits.MaxElements);
  stored.maxTextBytes.store(limits.MaxTextBytes);
  stored.maxInflatedBytes.store(limits.MaxInflatedBytes);
  stored.sequence.store(before + 2);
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
