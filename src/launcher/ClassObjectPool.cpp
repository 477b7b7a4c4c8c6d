/*
 * Keeps idle objects in one queue per class, with a single lock over both maps. Taking from a
 * class creates its queue, and Put looks for that queue to decide between keeping an object and
 * dropping it. Objects being discarded are destroyed once the lock is released.
 */
#include "launcher/ClassObjectPool.h"

#include <vector>

namespace Main {

std::shared_ptr<void> ClassObjectPool::TakeOldest(const std::type_info& type) {
  std::lock_guard guard(lock_);
  auto& queue = m_ClassObjectPoolDic[TypeKey(type)];
  if (queue.empty()) return nullptr;
  std::shared_ptr<void> oldest = std::move(queue.front());
  queue.pop_front();
  return oldest;
}

void ClassObjectPool::Put(const std::type_info& type, std::shared_ptr<void> object) {
  std::unique_lock guard(lock_);
  auto it = m_ClassObjectPoolDic.find(TypeKey(type));
  if (it != m_ClassObjectPoolDic.end()) {
    it->second.push_back(std::move(object));
    return;
  }
  guard.unlock();
  // Dropped outside the lock: its destructor is the caller's code.
  object.reset();
}

void ClassObjectPool::Release() {
  // Declared outside the locked block, so the objects' destructors run after unlocking. With five
  // queued and a count of 2, the three oldest land here.
  std::vector<std::shared_ptr<void>> dropped;
  {
    std::lock_guard guard(lock_);
    for (auto& [key, queue] : m_ClassObjectPoolDic) {
      const auto count = classObjectCount_.find(key);
      const std::size_t keep = count == classObjectCount_.end() ? 0 : count->second;
      while (queue.size() > keep) {
        dropped.push_back(std::move(queue.front()));
        queue.pop_front();
      }
    }
  }
}

void ClassObjectPool::Dispose() {
  // Must stay declared before the guard: locals are destroyed in reverse order, so the lock is
  // released before the objects go.
  std::unordered_map<TypeKey, std::deque<std::shared_ptr<void>>> dropped;
  std::lock_guard guard(lock_);
  dropped.swap(m_ClassObjectPoolDic);
}

std::unordered_map<ClassObjectPool::TypeKey, std::uint8_t> ClassObjectPool::ClassObjectCount()
    const {
  std::lock_guard guard(lock_);
  return classObjectCount_;
}

void ClassObjectPool::ClassObjectCount(std::unordered_map<TypeKey, std::uint8_t> value) {
  std::lock_guard guard(lock_);
  classObjectCount_ = std::move(value);
}

}  // namespace Main
