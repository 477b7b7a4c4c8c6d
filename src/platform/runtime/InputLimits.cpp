#include "platform/runtime/InputLimits.h"

#include <mutex>

#include "platform/runtime/Exceptions.h"

namespace Net::Rt {
namespace detail {

constinit LimitFields limitFields;

void ThrowTooDeep(const char* message) { throw InvalidOperationException(message); }

void ThrowNegativeCount() {
  throw OverflowException("Arithmetic operation resulted in an overflow.");
}

void ThrowPastTheInput() {
  throw IndexOutOfRangeException("Index was outside the bounds of the array.");
}

}  // namespace detail

namespace {

// Writers take this among themselves; readers never block.
constinit std::mutex writer;

}  // namespace

// A sequence lock over the atomic fields. Every access of the sequence and
// the fields here is sequentially consistent (plain loads on the common
// hosts; only SetCurrent pays): a reader that sees any field of a later
// SetCurrent then sees the sequence move, so no fence is needed, and the
// sanitizers understand every step.
InputLimits InputLimits::Current() noexcept {
  auto& f = detail::limitFields;
  for (;;) {
    const std::uint32_t before = f.sequence.load();
    if (before & 1u) continue;  // a writer is half-way
    InputLimits limits;
    limits.MaxDepth = f.maxDepth.load();
    limits.MaxElements = f.maxElements.load();
    limits.MaxTextBytes = f.maxTextBytes.load();
    limits.MaxInflatedBytes = f.maxInflatedBytes.load();
    if (f.sequence.load() == before) return limits;
  }
}

void InputLimits::SetCurrent(const InputLimits& limits) {
  if (limits.MaxDepth < 0 || limits.MaxElements < 0 || limits.MaxTextBytes < 0 ||
      limits.MaxInflatedBytes < 0)
    throw ArgumentOutOfRangeException("limits");
  auto& f = detail::limitFields;
  std::lock_guard hold(writer);
  const std::uint32_t before = f.sequence.load();
  f.sequence.store(before + 1);
  f.maxDepth.store(limits.MaxDepth);
  f.maxElements.store(limits.MaxElements);
  f.maxTextBytes.store(limits.MaxTextBytes);
  f.maxInflatedBytes.store(limits.MaxInflatedBytes);
  f.sequence.store(before + 2);
}

InputLimits::Scope::Scope(const InputLimits& limits) : before_(Current()) { SetCurrent(limits); }

InputLimits::Scope::~Scope() { SetCurrent(before_); }

}  // namespace Net::Rt
