// A pool of reusable objects keyed by their exact class: short-lived
// objects (routines, parameter bags) are taken with Dequeue<T>() and given
// back with Enqueue(object), first in first out per class. An object is
// only kept when a Dequeue of its class has made that class's queue;
// Release trims each queue to the class's resident count.
//
// Dequeue, Enqueue, Release and the other members are safe from any thread
// (one lock over the queues; new objects are made outside it).
#pragma once

#include <concepts>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace Main {

class ClassObjectPool {
 public:
  using TypeKey = std::type_index;

  ClassObjectPool() = default;
  ClassObjectPool(const ClassObjectPool&) = delete;
  ClassObjectPool& operator=(const ClassObjectPool&) = delete;

  // The oldest pooled T, or a new one when none is pooled.
  template <typename T>
  requires(std::default_initializable<T> && !std::is_const_v<T>) std::shared_ptr<T> Dequeue() {
    std::shared_ptr<void> pooled = TakeOldest(typeid(T));
    if (pooled) return std::static_pointer_cast<T>(std::move(pooled));
    return std::make_shared<T>();
  }

  // Keeps the object for a later Dequeue of its actual class, if that class
  // has a queue; otherwise drops it. Null is ignored. Nothing stops an
  // object from being enqueued twice.
  template <typename T>
  void Enqueue(std::shared_ptr<T> object) {
    if (!object) return;
    if constexpr (std::is_polymorphic_v<T>) {
      // Keyed and stored by the most derived object, so that Dequeue of
      // that class gets back a pointer to the whole object.
      void* whole = dynamic_cast<void*>(object.get());
      const std::type_info& type = typeid(*object);
      Put(type, std::shared_ptr<void>(std::move(object), whole));
    } else {
      Put(typeid(T), std::shared_ptr<void>(std::move(object)));
    }
  }

  // How many pooled objects of T Release keeps.
  template <typename T>
  void SetResideCount(std::uint8_t count) {
    std::lock_guard guard(lock_);
    classObjectCount_[typeid(T)] = count;
  }

  // Drops the oldest objects of every queue until it holds no more than its
  // class's resident count (0 when none was set).
  void Release();
  // Empties the pool.
  void Dispose();
  // Nothing: the pool keeps no per-frame work.
  void OnUpdate() {}

  std::unordered_map<TypeKey, std::uint8_t> ClassObjectCount() const;
  void ClassObjectCount(std::unordered_map<TypeKey, std::uint8_t> value);

 private:
  std::shared_ptr<void> TakeOldest(const std::type_info& type);
  void Put(const std::type_info& type, std::shared_ptr<void> object);

  mutable std::recursive_mutex lock_;
  std::unordered_map<TypeKey, std::deque<std::shared_ptr<void>>> m_ClassObjectPoolDic;
  std::unordered_map<TypeKey, std::uint8_t> classObjectCount_;
};

}  // namespace Main
