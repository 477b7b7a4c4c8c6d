// A last-in first-out stack whose every operation runs under its own lock
// (the managed concurrent stack of the server's returned user ids).
// Threads: any.
#pragma once

#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace Net::Server::detail {

template <typename T>
class ConcurrentStack {
 public:
  void Push(T item) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(item));
  }
  bool TryPop(T& item) {
    std::lock_guard lock(mutex_);
    if (items_.empty()) return false;
    item = std::move(items_.back());
    items_.pop_back();
    return true;
  }
  std::int32_t Count() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::int32_t>(items_.size());
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    items_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<T> items_;
};

}  // namespace Net::Server::detail
