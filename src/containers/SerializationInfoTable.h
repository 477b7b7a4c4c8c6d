// The side table in which a container made by its deserialization
// constructor parks its record until its completion step. Keyed by the
// container's address; a container removes its own entry when it completes
// or is destroyed, so the table never keeps a record of a dead object.
// Thread-safe: any thread.
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>

#include "containers/SerializationInfo.h"

namespace Net::System {

class SerializationInfoTable {
 public:
  void Add(const void* owner, std::shared_ptr<SerializationInfo> info) {
    std::lock_guard lock(mutex_);
    table_[owner] = std::move(info);
  }

  // The parked record, or null.
  std::shared_ptr<SerializationInfo> TryGetValue(const void* owner) const {
    std::lock_guard lock(mutex_);
    auto it = table_.find(owner);
    return it == table_.end() ? nullptr : it->second;
  }

  bool Remove(const void* owner) {
    std::lock_guard lock(mutex_);
    return table_.erase(owner) != 0;
  }

  // Moves a parked record to the container's new address.
  void Rekey(const void* from, const void* to) {
    std::lock_guard lock(mutex_);
    auto it = table_.find(from);
    if (it == table_.end()) return;
    auto info = std::move(it->second);
    table_.erase(it);
    table_[to] = std::move(info);
  }

 private:
  mutable std::mutex mutex_;
  std::unordered_map<const void*, std::shared_ptr<SerializationInfo>> table_;
};

}  // namespace Net::System
