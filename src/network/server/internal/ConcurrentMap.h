// A map whose every operation runs under its own lock (the managed
// concurrent dictionary the server's connection and scene tables are).
// Values() hands out a copy to walk; Changes() counts the changes, so a
// walker knows when its copy is stale even where the size stayed the same.
// Threads: any.
#pragma once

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
    if (!map_.emplace(key, std::move(value)).second) return false;
    ++changes_;
    return true;
  }
  void Set(const K& key, V value) {
    std::lock_guard lock(mutex_);
    map_[key] = std::move(value);
    ++changes_;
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
    ++changes_;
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
    ++changes_;
  }
  // Entries added, replaced or removed since construction.
  std::uint64_t Changes() const {
    std::lock_guard lock(mutex_);
    return changes_;
  }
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
  mutable std::mutex mutex_;
  std::unordered_map<K, V, H> map_;
  std::uint64_t changes_ = 0;
};

}  // namespace Net::Server::detail
