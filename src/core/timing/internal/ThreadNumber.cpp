#include "core/timing/internal/ThreadNumber.h"

#include <atomic>

namespace Net::Core::detail {

std::int32_t CurrentThreadNumber() noexcept {
  static std::atomic<std::int32_t> next{0};
  thread_local std::int32_t number = next.fetch_add(1, std::memory_order_relaxed) + 1;
  return number;
}

}  // namespace Net::Core::detail
