// The framework's array list for data that threads hand over in order (the
// client's pending scene operations: components add one at a time, the send
// loop takes batches from the front with GetRemoveRange(0, n)).
//
// Unlike FastList: removal keeps the order of the other items, reading at or
// past the count fails, its enumerator fails once the list changed, and
// GetRemoveRange gives an empty array (not std::nullopt) when nothing is
// left. Everything else behaves as the FastList operation of the same name.
//
// Thread-safe: every operation runs under the list's re-entrant lock
// (SyncRoot) except Count, which may be read anywhere without it. Items()
// hands out the backing array itself: hold SyncRoot() while using it.
#pragma once

#include <cstdint>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <ranges>
#include <utility>
#include <vector>

#include "containers/ThrowHelper.h"
#include "containers/internal/ArrayListCore.h"
#include "containers/internal/EnumeratorIterator.h"
#include "containers/internal/UntypedListAccess.h"

namespace Net::System {

template <typename T>
class ListSafe : private detail::ArrayListCore<T> {
  using Core = detail::ArrayListCore<T>;

 public:
  using Predicate = typename Core::Predicate;
  using Action = typename Core::Action;
  using Comparison = typename Core::Comparison;
  class Enumerator;
  class SynchronizedList;

  ListSafe() = default;
  explicit ListSafe(std::int32_t capacity) : Core(capacity) {}
  template <std::ranges::input_range R>
  explicit ListSafe(const R* collection) : Core(collection) {}
  template <std::ranges::input_range R>
  requires(!std::is_same_v<std::remove_cvref_t<R>, ListSafe>) explicit ListSafe(const R& collection)
      : Core(&collection) {}
  ListSafe(const ListSafe& other) : ListSafe(other, std::unique_lock(other.SyncRoot())) {}
  ListSafe& operator=(const ListSafe& other) {
    if (this != &other) {
      ListSafe copy(other);
      Locked([&] { Core::operator=(std::move(copy)); });
    }
    return *this;
  }

  using Core::Count;
  using Core::IsFixedSize;
  using Core::IsReadOnly;
  using Core::IsSynchronized;
  using Core::size;
  using Core::SyncRoot;

  std::int32_t Capacity() const {
    return Locked([&] { return Core::Capacity(); });
  }
  void Capacity(std::int32_t value) {
    Locked([&] { Core::Capacity(value); });
  }
  // The array itself, not a copy: hold SyncRoot() while using it.
  std::vector<T>& Items() noexcept { return this->_items; }
  void Items(std::vector<T> items) {
    Locked([&] { Core::Items(std::move(items)); });
  }

  // At or past Count: out-of-range failure "index"; negative: the
  // index-out-of-range error.
  T Item(std::int32_t index) const {
    return Locked([&] {
      Core::CheckNotNegative(index);
      if (index >= Count()) ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::index);
      return this->_items[Core::At(index)];
    });
  }
  T operator[](std::int32_t index) const { return Item(index); }
  void Item(std::int32_t index, T value) {
    Locked([&] { Core::Item(index, std::move(value)); });
  }

  void Add(T item) {
    Locked([&] { Core::Add(std::move(item)); });
  }
  void Insert(std::int32_t index, T item) {
    Locked([&] { Core::Insert(index, std::move(item)); });
  }
  // A plain sequence goes in through the locked Insert, item by item.
  template <typename R>
  void InsertRange(std::int32_t index, R&& collection) {
    Locked([&] { Core::InsertRange(index, collection); });
  }
  template <typename R>
  void AddRange(R&& collection) {
    Locked([&] { Core::InsertRange(Count(), collection); });
  }

  // Removes the first equal item; the items after it move down.
  bool Remove(const T& item) {
    return Locked([&] { return this->RemoveAtOrdered(Core::IndexOf(item)); });
  }
  // An index outside the list is ignored.
  void RemoveAt(std::int32_t index) {
    Locked([&] { this->RemoveAtOrdered(index); });
  }
  // A negative index or count, a count of 0 or a range past the end is
  // ignored.
  void RemoveRange(std::int32_t index, std::int32_t count) {
    Locked([&] {
      if (index < 0 || count <= 0 || Count() - index < count) return;
      this->RemoveSpan(index, count);
    });
  }
  std::int32_t RemoveAll(const Predicate& match) {
    return Locked([&] { return Core::RemoveAll(match); });
  }
  void Clear() {
    Locked([&] { Core::Clear(); });
  }

  std::optional<std::vector<T>> GetRange(std::int32_t index, std::int32_t count) const {
    return Locked([&] { return Core::GetRange(index, count); });
  }
  // Takes up to count items from index on out, in order; an empty array when
  // none is left; std::nullopt only for a negative argument. An index past
  // Count is the overflow error, with the list unchanged. The version
  // changes even when nothing was taken.
  std::optional<std::vector<T>> GetRemoveRange(std::int32_t index, std::int32_t count) {
    return Locked([&]() -> std::optional<std::vector<T>> {
      if (index < 0 || count < 0) return std::nullopt;
      const std::int32_t n = std::min(count, Count() - index);
      if (n < 0) Core::ThrowOverflow();
      std::vector<T> taken = this->TakeSpan(index, n);
      ++this->_version;
      return taken;
    });
  }

  bool Contains(const T& item) const {
    return Locked([&] { return Core::Contains(item); });
  }
  template <typename... A>
  std::int32_t IndexOf(const T& item, A... range) const {
    return Locked([&] { return Core::IndexOf(item, range...); });
  }
  template <typename... A>
  std::int32_t LastIndexOf(const T& item, A... range) const {
    return Locked([&] { return Core::LastIndexOf(item, range...); });
  }
  bool Exists(const Predicate& match) const {
    return Locked([&] { return Core::Exists(match); });
  }
  T Find(const Predicate& match) const {
    return Locked([&] { return Core::Find(match); });
  }
  T FindLast(const Predicate& match) const {
    return Locked([&] { return Core::FindLast(match); });
  }
  Rt::List<T> FindAll(const Predicate& match) const {
    return Locked([&] { return Core::FindAll(match); });
  }
  template <typename... A>
  std::int32_t FindIndex(A&&... args) const {
    return Locked([&] { return Core::FindIndex(args...); });
  }
  template <typename... A>
  std::int32_t FindLastIndex(A&&... args) const {
    return Locked([&] { return Core::FindLastIndex(args...); });
  }
  bool TrueForAll(const Predicate& match) const {
    return Locked([&] { return Core::TrueForAll(match); });
  }
  template <typename... A>
  std::int32_t BinarySearch(const A&... args) const {
    return Locked([&] { return Core::BinarySearch(args...); });
  }
  template <typename... A>
  void Reverse(A... args) {
    Locked([&] { Core::Reverse(args...); });
  }
  void Sort() {
    Locked([&] { Core::Sort(); });
  }
  void Sort(const IComparer<T>* comparer) {
    Locked([&] { Core::Sort(comparer); });
  }
  void Sort(std::int32_t index, std::int32_t count, const IComparer<T>* comparer) {
    Locked([&] { Core::Sort(index, count, comparer); });
  }
  void Sort(const Comparison& comparison) {
    Locked([&] { Core::Sort(comparison); });
  }
  // The action runs inside the lock.
  void ForEach(const Action& action) const {
    Locked([&] { Core::ForEach(action); });
  }
  void CopyTo(std::vector<T>& array) const {
    Locked([&] { Core::CopyTo(array); });
  }
  void CopyTo(std::vector<T>& array, std::int32_t arrayIndex) const {
    Locked([&] { Core::CopyTo(array, arrayIndex); });
  }
  void CopyTo(std::int32_t index, std::vector<T>& array, std::int32_t arrayIndex,
              std::int32_t count) const {
    Locked([&] { Core::CopyTo(index, array, arrayIndex, count); });
  }
  std::vector<T> ToArray() const {
    return Locked([&] { return Core::ToArray(); });
  }
  void TrimExcess() {
    Locked([&] { Core::TrimExcess(); });
  }

  template <typename TOutput>
  ListSafe<TOutput> ConvertAll(const std::function<TOutput(const T&)>& converter) const {
    return Locked([&] {
      if (!converter) ThrowHelper::ThrowArgumentNullException(ExceptionArgument::converter);
      ListSafe<TOutput> list(Count());
      for (std::int32_t i = 0; i < Count(); ++i) list.Add(converter(this->_items[Core::At(i)]));
      return list;
    });
  }

  Enumerator GetEnumerator() const { return Enumerator(*this); }

  // The list for callers that hold items as boxed values.
  using UntypedAccess = detail::UntypedListAccess<ListSafe, T>;
  UntypedAccess Untyped() { return UntypedAccess(*this); }

  // A wrapper whose every member (except IsReadOnly) runs under the list's
  // SyncRoot, so it excludes the list's own locked operations and any caller
  // that locks SyncRoot.
  static SynchronizedList Synchronized(ListSafe& list) { return SynchronizedList(list); }

  // Checks the list's version at every step: once the list changed, the
  // next step fails with "InvalidOperation_EnumFailedVersion". Each step
  // reads its item under the list's lock.
  class Enumerator : public Core::EnumeratorBase {
   public:
    explicit Enumerator(const ListSafe& list)
        : Enumerator(list, std::unique_lock(list.SyncRoot())) {}
    bool MoveNext() {
      return list_->Locked([&] {
        if (this->VersionChanged()) FailVersion();
        return this->Step();
      });
    }
    void Reset() {
      list_->Locked([&] {
        if (this->VersionChanged()) FailVersion();
      });
      this->Restart();
    }

   private:
    // Records the version under the list's lock.
    Enumerator(const ListSafe& list, std::unique_lock<std::recursive_mutex>)
        : Core::EnumeratorBase(list), list_(&list) {}
    [[noreturn]] static void FailVersion() {
      ThrowHelper::ThrowInvalidOperationException(
          ExceptionResource::InvalidOperation_EnumFailedVersion);
    }
    const ListSafe* list_;
  };

  // `for (const T& item : list)` walks with an Enumerator.
  using iterator = detail::EnumeratorIterator<Enumerator, T>;
  iterator begin() const { return iterator(GetEnumerator()); }
  std::default_sentinel_t end() const noexcept { return {}; }

  class SynchronizedList {
   public:
    explicit SynchronizedList(ListSafe& list) : _list(&list), _root(&list.SyncRoot()) {}

    T Item(std::int32_t index) const {
      return Locked([&] { return _list->Item(index); });
    }
    void Item(std::int32_t index, T value) {
      Locked([&] { _list->Item(index, std::move(value)); });
    }
    std::int32_t IndexOf(const T& item) const {
      return Locked([&] { return _list->IndexOf(item); });
    }
    void Insert(std::int32_t index, T item) {
      Locked([&] { _list->Insert(index, std::move(item)); });
    }
    void RemoveAt(std::int32_t index) {
      Locked([&] { _list->RemoveAt(index); });
    }
    std::int32_t Count() const {
      return Locked([&] { return _list->Count(); });
    }
    bool IsReadOnly() const noexcept { return _list->IsReadOnly(); }
    void Add(T item) {
      Locked([&] { _list->Add(std::move(item)); });
    }
    void Clear() {
      Locked([&] { _list->Clear(); });
    }
    bool Contains(const T& item) const {
      return Locked([&] { return _list->Contains(item); });
    }
    void CopyTo(std::vector<T>& array, std::int32_t arrayIndex) const {
      Locked([&] { _list->CopyTo(array, arrayIndex); });
    }
    bool Remove(const T& item) {
      return Locked([&] { return _list->Remove(item); });
    }
    // The lock is held only while the enumerator is made.
    Enumerator GetEnumerator() const {
      return Locked([&] { return _list->GetEnumerator(); });
    }

   private:
    template <typename F>
    decltype(auto) Locked(F&& f) const {
      std::lock_guard lock(*_root);
      return f();
    }
    ListSafe* _list;
    std::recursive_mutex* _root;
  };

 private:
  // Copies other while holding its lock.
  ListSafe(const ListSafe& other, std::unique_lock<std::recursive_mutex>) : Core(other) {}

  template <typename F>
  decltype(auto) Locked(F&& f) const {
    std::lock_guard lock(SyncRoot());
    return f();
  }
};

}  // namespace Net::System
