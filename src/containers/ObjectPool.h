// A process-wide pool of reusable objects per type T (default-constructible),
// kept on one GStack whose SyncRoot is the pool's lock. Take pops an idle
// object or makes a new one; Push puts one back without any check (null,
// twice, no limit). The server's UDP transport keeps its send operations
// here, giving each new one its buffer and handler through onNew.
//
// Thread-safe: Take, Push and Clear hold the pool's re-entrant lock for
// their whole work (onNew runs inside it, so it may use the same pool on its
// own thread but must not wait for another thread that does). Init takes no
// lock: run it before other threads use the pool.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "containers/GStack.h"

namespace Net::System {

template <typename T>
class ObjectPool {
 public:
  using Item = std::shared_ptr<T>;

  ObjectPool() = delete;

  // Pushes poolSize new objects; nothing for poolSize <= 0.
  static void Init(std::int32_t poolSize) {
    for (std::int32_t i = 0; i < poolSize; ++i) STACK().Push(std::make_shared<T>());
  }

  static Item Take() { return Take(nullptr); }
  // A new object (made when the pool is empty) goes to onNew before it is
  // given out; a pooled one never does.
  static Item Take(const std::function<void(const Item&)>& onNew) {
    std::lock_guard lock(STACK().SyncRoot());
    Item item;
    if (STACK().TryPop(item)) return item;
    item = std::make_shared<T>();
    if (onNew) onNew(item);
    return item;
  }

  static void Push(Item obj) {
    std::lock_guard lock(STACK().SyncRoot());
    STACK().Push(std::move(obj));
  }

  // Drops the idle objects.
  static void Clear() {
    std::lock_guard lock(STACK().SyncRoot());
    STACK().Clear();
  }

  // The idle objects; its SyncRoot is the pool's lock.
  static GStack<Item>& STACK() {
    // Never destroyed, so the pool stays usable while the process exits.
    static GStack<Item>* const stack = new GStack<Item>();
    return *stack;
  }
};

}  // namespace Net::System
