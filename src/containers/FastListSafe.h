// FastList with its changing and bulk operations run under the list's own
// re-entrant lock (SyncRoot): adding, inserting, removing, ranges, copies,
// sorts, reversal and ForEach (whose action runs inside the lock).
//
// These hide the FastList operations of the same name; a call made through
// a FastList reference runs the unlocked base operation. The indexer,
// Count, Items, the searches and enumeration stay unlocked as in FastList.
//
// Threads: locked operations may run on any threads at once. Count may be
// read anywhere. Every other unlocked read belongs to a thread that no
// locked change can overlap (a change may reallocate the array); a reader on
// another thread uses ItemLocked instead. The timer scheduler does: any
// thread adds events, its own thread reads them with ItemLocked and removes
// finished ones with the locked RemoveAt.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <ranges>
#include <utility>
#include <vector>

#include "containers/FastList.h"

namespace Net::System {

template <typename T>
class FastListSafe : public FastList<T> {
  using Base = FastList<T>;

 public:
  using typename Base::Action;
  using typename Base::Comparison;
  using typename Base::Predicate;

  FastListSafe() = default;

  // The item at index, or the default value at or past Count, read under
  // the lock: safe beside changes made on other threads.
  T ItemLocked(std::int32_t index) const {
    return Locked([&] { return Base::Item(index); });
  }

  void Add(T item) {
    Locked([&] { Base::Add(std::move(item)); });
  }
  void Add(T item, std::int32_t& index) {
    Locked([&] { Base::Add(std::move(item), index); });
  }
  template <typename R>
  void AddRange(R&& collection) {
    Locked([&] { Base::AddRange(collection); });
  }
  void Insert(std::int32_t index, T item) {
    Locked([&] { Base::Insert(index, std::move(item)); });
  }
  template <typename R>
  void InsertRange(std::int32_t index, R&& collection) {
    Locked([&] { Base::InsertRange(index, collection); });
  }
  bool Remove(const T& item) {
    return Locked([&] { return Base::Remove(item); });
  }
  void RemoveAt(std::int32_t index) {
    Locked([&] { Base::RemoveAt(index); });
  }
  std::int32_t RemoveAll(const Predicate& match) {
    return Locked([&] { return Base::RemoveAll(match); });
  }
  void RemoveRange(std::int32_t index, std::int32_t count) {
    Locked([&] { Base::RemoveRange(index, count); });
  }
  void Clear() {
    Locked([&] { Base::Clear(); });
  }
  std::optional<std::vector<T>> GetRange(std::int32_t index, std::int32_t count) const {
    return Locked([&] { return Base::GetRange(index, count); });
  }
  std::optional<std::vector<T>> GetRemoveRange(std::int32_t index, std::int32_t count) {
    return Locked([&] { return Base::GetRemoveRange(index, count); });
  }
  void CopyTo(std::vector<T>& array) const {
    Locked([&] { Base::CopyTo(array); });
  }
  void CopyTo(std::vector<T>& array, std::int32_t arrayIndex) const {
    Locked([&] { Base::CopyTo(array, arrayIndex); });
  }
  void CopyTo(std::int32_t index, std::vector<T>& array, std::int32_t arrayIndex,
              std::int32_t count) const {
    Locked([&] { Base::CopyTo(index, array, arrayIndex, count); });
  }
  std::vector<T> ToArray() const {
    return Locked([&] { return Base::ToArray(); });
  }
  // The action runs inside the lock.
  void ForEach(const Action& action) const {
    Locked([&] { Base::ForEach(action); });
  }
  using Base::BinarySearch;
  std::int32_t BinarySearch(std::int32_t index, std::int32_t count, const T& item,
                            const IComparer<T>* comparer) const {
    return Locked([&] { return Base::BinarySearch(index, count, item, comparer); });
  }
  void Reverse() {
    Locked([&] { Base::Reverse(); });
  }
  void Reverse(std::int32_t index, std::int32_t count) {
    Locked([&] { Base::Reverse(index, count); });
  }
  void Sort() {
    Locked([&] { Base::Sort(); });
  }
  void Sort(const IComparer<T>* comparer) {
    Locked([&] { Base::Sort(comparer); });
  }
  void Sort(std::int32_t index, std::int32_t count, const IComparer<T>* comparer) {
    Locked([&] { Base::Sort(index, count, comparer); });
  }
  void Sort(const Comparison& comparison) {
    Locked([&] { Base::Sort(comparison); });
  }

 private:
  template <typename F>
  decltype(auto) Locked(F&& f) const {
    std::lock_guard lock(this->SyncRoot());
    return f();
  }
};

}  // namespace Net::System
