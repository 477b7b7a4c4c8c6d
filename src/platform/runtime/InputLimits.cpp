#include "platform/runtime/InputLimits.h"

#include <atomic>
#include <mutex>

#include "platform/runtime/Exceptions.h"

namespace Net::Rt {
namespace {

std::mutex& LimitsLock() {
  static std::mutex lock;
  return lock;
}

InputLimits& Stored() {
  static InputLimits limits;
  return limits;
}

thread_local std::int32_t depth = 0;

}  // namespace

InputLimits InputLimits::Current() {
  std::lock_guard hold(LimitsLock());
  return Stored();
}

void InputLimits::SetCurrent(const InputLimits& limits) {
  std::lock_guard hold(LimitsLock());
  Stored() = limits;
}

DepthGuard::DepthGuard(const char* message) {
  if (depth >= InputLimits::Current().MaxDepth) throw InvalidOperationException(message);
  ++depth;
}

DepthGuard::~DepthGuard() { --depth; }

std::int32_t DepthGuard::Depth() noexcept { return depth; }

void CheckCount(std::int64_t count, std::int64_t minBytes, std::int64_t remaining,
                const InputLimits& limits) {
  if (count < 0) throw OverflowException("Arithmetic operation resulted in an overflow.");
  if (remaining < 0 || count > limits.MaxElements || (minBytes > 0 && count > remaining / minBytes))
    throw IndexOutOfRangeException("Index was outside the bounds of the array.");
}

}  // namespace Net::Rt
