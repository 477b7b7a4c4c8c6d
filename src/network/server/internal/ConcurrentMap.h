// A map whose every operation runs under its own lock (the managed
// concurrent dictionary the server's connection and scene tables are).
// Values() hands out a copy to walk; Changes() counts every insertion and
// removal, so a walker's snapshot can tell a replaced entry from an
// unchanged set. Threads: any.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/os/IpEndPoint.h"

namespace Net::Server::detail {

struct EndPointHash {
  std::size_t operator()(const Os::IpEndPoint& e) const {
    return std::hash<std::uint64_t>{}((std::uint64_t{e.Address} << 16) | e.Port);
  }
};

template <typename K, typename V, typename H = std::hash<K>>
class ConcurrentMap {
 public:
  bool TryAdd(const K& key, V value) {
    std::lock_guard lock(mutex_);
    const bool added = map_.emplace(key, std::move(value)).second;
    if (added) Changed();
    return added;
  }
  void Set(const K& key, V value) {
    std::lock_guard lock(mutex_);
    map_[key] = std::move(value);
    Changed();
  }
  // Sets the value and hands back the one it replaced (a default V when the
  // key was new), in one step.
  V Exchange(const K& key, V value) {
    std::lock_guard lock(mutex_);
    V old = std::exchange(map_[key], std::move(value));
    Changed();
    return old;
  }
  bool TryGetValue(const K& key, V& value) const {
    std::lock_guard lock(mutex_);
    auto it = map_.find(key);
    if (it == map_.end()) return false;
    value = it->second;
    return true;
  }
  bool ContainsKey(const K& key) const {
    std::lock_guard lock(mutex_);
    return map_.count(key) != 0;
  }
  bool TryRemove(const K& key, V& value) {
    std::lock_guard lock(mutex_);
    auto it = map_.find(key);
    if (it == map_.end()) return false;
    value = std::move(it->second);
    map_.erase(it);
    Changed();
    return true;
  }
  // Removes the entry only while it still holds `expected`.
  bool TryRemoveValue(const K& key, const V& expected) {
    std::lock_guard lock(mutex_);
    auto it = map_.find(key);
    if (it == map_.end() || !(it->second == expected)) return false;
    map_.erase(it);
    Changed();
    return true;
  }
  bool TryRemove(const K& key) {
    V value;
    return TryRemove(key, value);
  }
  std::int32_t Count() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::int32_t>(map_.size());
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    map_.clear();
    Changed();
  }
  std::uint64_t Changes() const { return changes_.load(std::memory_order_acquire); }
  std::vector<V> Values() const {
    std::lock_guard lock(mutex_);
    std::vector<V> values;
    values.reserve(map_.size());
    for (const auto& [key, value] : map_) values.push_back(value);
    return values;
  }
  std::vector<std::pair<K, V>> Pairs() const {
    std::lock_guard lock(mutex_);
    return std::vector<std::pair<K, V>>(map_.begin(), map_.end());
  }

 private:
  void Changed() { changes_.fetch_add(1, std::memory_order_release); }

  mutable std::mutex mutex_;
  std::atomic<std::uint64_t> changes_{0};
  std::unordered_map<K, V, H> map_;
};

}  // namespace Net::Server::detail
