// A flag published with a full memory fence before its store, as the
// lock-free queue's slot flags are. The flag itself is atomic so readers on
// other threads never race with the write. A value type: copying copies
// the current value. Any thread.
#pragma once

#include <atomic>

namespace Net::System {

struct VolatileBool {
  std::atomic<bool> m_value{false};

  VolatileBool() = default;
  VolatileBool(bool value) {
    std::atomic_thread_fence(std::memory_order_seq_cst);
    m_value.store(value, std::memory_order_relaxed);
  }
  VolatileBool(const VolatileBool& other) : m_value(other.m_value.load()) {}
  VolatileBool& operator=(const VolatileBool& other) {
    m_value.store(other.m_value.load());
    return *this;
  }
};

}  // namespace Net::System
