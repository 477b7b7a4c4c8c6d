// State and shared algorithms of the framework's two array lists, FastList
// and ListSafe: the backing array (its length is the capacity, every slot at
// or past the count holds the default value), the count, the change
// counter and the lazily made lock object. What the two lists do alike is
// here; what they do differently (reads past the count, removal order,
// ranges taken out, enumeration) is in each list.
//
// The count is a relaxed atomic so that a thread may read Count while
// another changes the list under its lock; everything else belongs to one
// thread at a time (or to the holder of SyncRoot).
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ranges>
#include <type_traits>
#include <utility>
#include <vector>

#include "containers/Comparer.h"
#include "containers/IComparer.h"
#include "containers/ThrowHelper.h"
#include "containers/internal/LazySyncRoot.h"
#include "containers/internal/ObjectTraits.h"
#include "containers/internal/Ranges.h"
#include "platform/runtime/DebugCheck.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/List.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/TypeBuilder.h"

namespace Net::System::detail {

template <typename T>
class ArrayListCore {
 public:
  using Predicate = std::function<bool(const T&)>;
  using Action = std::function<void(const T&)>;
  using Comparison = std::function<std::int32_t(const T&, const T&)>;

  // Capacity cap of growth.
  static constexpr std::int32_t kMaxArrayLength = 0x7FEFFFFF;
  static constexpr std::int32_t kDefaultCapacity = 4;

  std::int32_t Count() const noexcept { return _size.load(std::memory_order_relaxed); }
  // For generic code that sizes ranges.
  std::size_t size() const noexcept { return static_cast<std::size_t>(Count()); }

  std::int32_t Capacity() const noexcept { return static_cast<std::int32_t>(_items.size()); }
  // Below Count: out-of-range failure "value".
  void Capacity(std::int32_t value) {
    if (value < Count()) ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::value);
    if (value == Capacity()) return;
    if (value > 0) {
      std::vector<T> items(static_cast<std::size_t>(value));
      const std::int32_t n = Count();
      for (std::int32_t i = 0; i < n; ++i) items[At(i)] = std::move_if_noexcept(_items[At(i)]);
      _items.swap(items);
    } else {
      std::vector<T>().swap(_items);
    }
  }

  // The backing array itself. Writing it replaces the array without any
  // check; the caller keeps Count within the new length.
  std::vector<T>& Items() noexcept { return _items; }
  const std::vector<T>& Items() const noexcept { return _items; }
  void Items(std::vector<T> items) noexcept { _items = std::move(items); }

  // The list's lock object, made on first use; concurrent first readers all
  // get the same one.
  std::recursive_mutex& SyncRoot() const { return _syncRoot.Get(); }
  bool IsReadOnly() const noexcept { return false; }
  bool IsFixedSize() const noexcept { return false; }
  bool IsSynchronized() const noexcept { return false; }

  // Stores; at or past Count: out-of-range failure "index"; negative: the
  // index-out-of-range error.
  void Item(std::int32_t index, T value) {
    CheckNotNegative(index);
    if (index >= Count()) ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::index);
    _items[At(index)] = std::move(value);
    ++_version;
  }

  void Add(T item) {
    const std::int32_t n = Count();
    if (n == Capacity()) EnsureCapacity(n + 1);
    _items[At(n)] = std::move(item);
    SetCount(n + 1);
    ++_version;
  }

  // Past Count: ignored. Negative: out-of-range failure "index".
  void Insert(std::int32_t index, T item) {
    const std::int32_t n = Count();
    if (index > n) return;
    CheckIndexNotNegative(index);
    if (n == Capacity()) EnsureCapacity(n + 1);
    std::move_backward(_items.begin() + index, _items.begin() + n, _items.begin() + n + 1);
    _items[At(index)] = std::move(item);
    SetCount(n + 1);
    ++_version;
  }

  // A sized collection goes in in one step (the list inserted into itself
  // gives its first index items, then all its old items, then the rest);
  // any other sequence item by item. Past Count: ignored.
  template <std::ranges::input_range R>
  void InsertRange(std::int32_t index, R&& collection) {
    if (index > Count()) return;
    CheckIndexNotNegative(index);
    if constexpr (std::ranges::sized_range<R>) {
      // Copy first: the collection may be this list or a view of its array.
      std::vector<T> items = ToVector<T>(collection);
      const auto count = static_cast<std::int32_t>(items.size());
      if (count > 0) {
        const std::int32_t n = Count();
        EnsureCapacity(n + count);
        std::move_backward(_items.begin() + index, _items.begin() + n, _items.begin() + n + count);
        std::move(items.begin(), items.end(), _items.begin() + index);
        SetCount(n + count);
      }
      ++_version;
    } else {
      for (const auto& item : collection) Insert(index++, T(item));
      ++_version;
    }
  }
  template <std::ranges::input_range R>
  void InsertRange(std::int32_t index, const R* collection) {
    if (collection != nullptr) InsertRange(index, *collection);
  }
  template <std::ranges::input_range R>
  void AddRange(R&& collection) {
    InsertRange(Count(), std::forward<R>(collection));
  }
  // A null collection is ignored.
  template <std::ranges::input_range R>
  void AddRange(const R* collection) {
    if (collection != nullptr) AddRange(*collection);
  }

  // Removes every matching item, keeping the order of the others.
  std::int32_t RemoveAll(const Predicate& match) {
    if (!match) ThrowHelper::ThrowArgumentNullException(ExceptionArgument::match);
    const std::int32_t n = Count();
    std::int32_t freeIndex = 0;
    while (freeIndex < n && !match(_items[At(freeIndex)])) ++freeIndex;
    if (freeIndex >= n) return 0;
    std::int32_t current = freeIndex + 1;
    while (current < n) {
      while (current < n && match(_items[At(current)])) ++current;
      if (current < n) _items[At(freeIndex++)] = std::move(_items[At(current++)]);
    }
    std::fill(_items.begin() + freeIndex, _items.begin() + n, T{});
    const std::int32_t removed = n - freeIndex;
    SetCount(freeIndex);
    ++_version;
    return removed;
  }

  // Resets the live slots; the version changes even for an empty list.
  void Clear() {
    const std::int32_t n = Count();
    if (n > 0) {
      std::fill(_items.begin(), _items.begin() + n, T{});
      SetCount(0);
    }
    ++_version;
  }

  // A copy of up to count items from index on; null (nullopt) for a
  // negative argument; an index past Count is the overflow error.
  std::optional<std::vector<T>> GetRange(std::int32_t index, std::int32_t count) const {
    if (index < 0 || count < 0) return std::nullopt;
    const std::int32_t n = std::min(count, Count() - index);
    if (n < 0) ThrowOverflow();
    return std::vector<T>(_items.begin() + index, _items.begin() + index + n);
  }

  bool Contains(const T& item) const { return IndexOf(item) >= 0; }

  std::int32_t IndexOf(const T& item) const { return Find(item, 0, Count()); }
  std::int32_t IndexOf(const T& item, std::int32_t index) const {
    if (index > Count()) ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::index);
    CheckIndexNotNegative(index);
    return Find(item, index, Count() - index);
  }
  std::int32_t IndexOf(const T& item, std::int32_t index, std::int32_t count) const {
    if (index > Count()) ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::index);
    if (count < 0 || index > Count() - count)
      ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::count);
    CheckIndexNotNegative(index);
    return Find(item, index, count);
  }

  std::int32_t LastIndexOf(const T& item) const {
    if (Count() == 0) return -1;
    return LastIndexOf(item, Count() - 1, Count());
  }
  std::int32_t LastIndexOf(const T& item, std::int32_t index) const {
    if (index >= Count()) ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::index);
    return LastIndexOf(item, index, index + 1);
  }
  std::int32_t LastIndexOf(const T& item, std::int32_t index, std::int32_t count) const {
    const std::int32_t n = Count();
    if (n != 0 && index < 0)
      ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::index);
    if (n != 0 && count < 0)
      ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::count);
    if (n == 0) return -1;
    if (index >= n) ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::index);
    if (count > index + 1) ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::count);
    for (std::int32_t i = index; i > index - count; --i)
      if (OwnEquals(_items[At(i)], item)) return i;
    return -1;
  }

  bool Exists(const Predicate& match) const { return FindIndex(match) != -1; }
  T Find(const Predicate& match) const {
    if (!match) ThrowHelper::ThrowArgumentNullException(ExceptionArgument::match);
    const std::int32_t n = Count();
    for (std::int32_t i = 0; i < n; ++i)
      if (match(_items[At(i)])) return _items[At(i)];
    return T{};
  }
  T FindLast(const Predicate& match) const {
    if (!match) ThrowHelper::ThrowArgumentNullException(ExceptionArgument::match);
    for (std::int32_t i = Count() - 1; i >= 0; --i)
      if (match(_items[At(i)])) return _items[At(i)];
    return T{};
  }
  // A plain managed list (not a FastList) of the matching items in order.
  Rt::List<T> FindAll(const Predicate& match) const {
    if (!match) ThrowHelper::ThrowArgumentNullException(ExceptionArgument::match);
    Rt::List<T> list;
    const std::int32_t n = Count();
    for (std::int32_t i = 0; i < n; ++i)
      if (match(_items[At(i)])) list.Add(_items[At(i)]);
    return list;
  }
  std::int32_t FindIndex(const Predicate& match) const { return FindIndex(0, Count(), match); }
  std::int32_t FindIndex(std::int32_t startIndex, const Predicate& match) const {
    return FindIndex(startIndex, Count() - startIndex, match);
  }
  std::int32_t FindIndex(std::int32_t startIndex, std::int32_t count,
                         const Predicate& match) const {
    const std::int32_t n = Count();
    if (startIndex > n || startIndex < 0)
      ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::startIndex);
    if (count < 0 || startIndex > n - count)
      ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::count);
    if (!match) ThrowHelper::ThrowArgumentNullException(ExceptionArgument::match);
    for (std::int32_t i = startIndex; i < startIndex + count; ++i)
      if (match(_items[At(i)])) return i;
    return -1;
  }
  std::int32_t FindLastIndex(const Predicate& match) const {
    return FindLastIndex(Count() - 1, Count(), match);
  }
  std::int32_t FindLastIndex(std::int32_t startIndex, const Predicate& match) const {
    return FindLastIndex(startIndex, startIndex + 1, match);
  }
  std::int32_t FindLastIndex(std::int32_t startIndex, std::int32_t count,
                             const Predicate& match) const {
    if (!match) ThrowHelper::ThrowArgumentNullException(ExceptionArgument::match);
    const std::int32_t n = Count();
    if (n == 0) {
      if (startIndex != -1)
        ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::startIndex);
    } else if (startIndex < 0 || startIndex >= n) {
      ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::startIndex);
    }
    if (count < 0 || startIndex - count + 1 < 0)
      ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::count);
    for (std::int32_t i = startIndex; i > startIndex - count; --i)
      if (match(_items[At(i)])) return i;
    return -1;
  }
  bool TrueForAll(const Predicate& match) const {
    if (!match) ThrowHelper::ThrowArgumentNullException(ExceptionArgument::match);
    const std::int32_t n = Count();
    for (std::int32_t i = 0; i < n; ++i)
      if (!match(_items[At(i)])) return false;
    return true;
  }

  // The index of an equal item in the range, or the bitwise complement of
  // the insertion point. A null comparer is the default ordering.
  std::int32_t BinarySearch(std::int32_t index, std::int32_t count, const T& item,
                            const IComparer<T>* comparer) const {
    CheckRange(index, count);
    std::int32_t lo = index;
    std::int32_t hi = index + count - 1;
    while (lo <= hi) {
      const std::int32_t mid = lo + ((hi - lo) >> 1);
      const std::int32_t c = CompareWith(comparer, _items[At(mid)], item);
      if (c == 0) return mid;
      if (c < 0)
        lo = mid + 1;
      else
        hi = mid - 1;
    }
    return ~lo;
  }
  std::int32_t BinarySearch(const T& item) const { return BinarySearch(0, Count(), item, nullptr); }
  std::int32_t BinarySearch(const T& item, const IComparer<T>* comparer) const {
    return BinarySearch(0, Count(), item, comparer);
  }

  void Reverse() { Reverse(0, Count()); }
  void Reverse(std::int32_t index, std::int32_t count) {
    CheckRange(index, count);
    std::reverse(_items.begin() + index, _items.begin() + index + count);
    ++_version;
  }

  void Sort() { Sort(0, Count(), nullptr); }
  void Sort(const IComparer<T>* comparer) { Sort(0, Count(), comparer); }
  // Unstable, in place; a null comparer is the default ordering.
  void Sort(std::int32_t index, std::int32_t count, const IComparer<T>* comparer) {
    CheckRange(index, count);
    HeapSort(index, count,
             [comparer](const T& x, const T& y) { return CompareWith(comparer, x, y); });
    ++_version;
  }
  // Sorts the whole list by the function; leaves the version as it was.
  void Sort(const Comparison& comparison) {
    if (!comparison) ThrowHelper::ThrowArgumentNullException(ExceptionArgument::match);
    if (Count() > 0) HeapSort(0, Count(), comparison);
  }

  // Calls the action on each item in order (on a copy, so an action that
  // changes the list cannot pull the item from under itself); when the
  // list changes during the run it stops after that call and fails with
  // "InvalidOperation_EnumFailedVersion".
  void ForEach(const Action& action) const {
    if (!action) ThrowHelper::ThrowArgumentNullException(ExceptionArgument::match);
    const std::int32_t version = _version;
    for (std::int32_t i = 0; i < Count(); ++i) {
      if (version != _version) break;
      const T item = _items[At(i)];
      action(item);
    }
    if (version != _version)
      ThrowHelper::ThrowInvalidOperationException(
          ExceptionResource::InvalidOperation_EnumFailedVersion);
  }

  void CopyTo(std::vector<T>& array) const { CopyTo(array, 0); }
  void CopyTo(std::vector<T>& array, std::int32_t arrayIndex) const {
    CopyTo(0, array, arrayIndex, Count());
  }
  // Count - index below count: argument failure "Argument_InvalidOffLen";
  // the same for a destination too short.
  void CopyTo(std::int32_t index, std::vector<T>& array, std::int32_t arrayIndex,
              std::int32_t count) const {
    if (Count() - index < count)
      ThrowHelper::ThrowArgumentException(ExceptionResource::Argument_InvalidOffLen);
    if (index < 0) ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::index);
    if (count < 0) ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::count);
    if (arrayIndex < 0)
      ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::arrayIndex);
    if (static_cast<std::int64_t>(array.size()) - arrayIndex < count)
      ThrowHelper::ThrowArgumentException(ExceptionResource::Argument_InvalidOffLen);
    std::copy(_items.begin() + index, _items.begin() + index + count, array.begin() + arrayIndex);
  }

  std::vector<T> ToArray() const {
    return std::vector<T>(_items.begin(), _items.begin() + Count());
  }

  // When Count is below 90 % of the capacity, the capacity becomes Count.
  void TrimExcess() {
    const auto threshold = static_cast<std::int32_t>(static_cast<double>(Capacity()) * 0.9);
    if (Count() < threshold) Capacity(Count());
  }

 protected:
  // What the lists' enumerators share: a walk by index over the live list,
  // with the recorded version for the list that checks it.
  class EnumeratorBase {
   public:
    const T& Current() const noexcept { return current_; }
    // The position test of the untyped current element: fails with
    // "InvalidOperation_EnumOpCantHappen" before the first step and after
    // the end.
    const T& CheckedCurrent() const {
      if (index_ == 0 || index_ == core_->Count() + 1)
        ThrowHelper::ThrowInvalidOperationException(
            ExceptionResource::InvalidOperation_EnumOpCantHappen);
      return current_;
    }
    // The untyped current element, boxed; fails like CheckedCurrent.
    Rt::Object UntypedCurrent() const { return Rt::detail::Box<T>(CheckedCurrent()); }
    void Dispose() noexcept {}

   protected:
    explicit EnumeratorBase(const ArrayListCore& core) : core_(&core), version_(core._version) {}
    // The next item, or false and the end position past Count.
    bool Step() {
      if (index_ < core_->Count()) {
        current_ = core_->_items[At(index_)];
        ++index_;
        return true;
      }
      current_ = T{};
      index_ = core_->Count() + 1;
      return false;
    }
    void Restart() {
      index_ = 0;
      current_ = T{};
    }
    bool VersionChanged() const noexcept { return version_ != core_->_version; }

   private:
    const ArrayListCore* core_;
    std::int32_t index_ = 0;
    std::int32_t version_;
    T current_{};
  };

  ArrayListCore() = default;
  explicit ArrayListCore(std::int32_t capacity) {
    if (capacity < 0) ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::capacity);
    if (capacity > 0) _items.resize(static_cast<std::size_t>(capacity));
  }
  template <std::ranges::input_range R>
  explicit ArrayListCore(const R* collection) {
    if (collection == nullptr)
      ThrowHelper::ThrowArgumentNullException(ExceptionArgument::collection);
    if constexpr (std::ranges::sized_range<const R>) {
      if (std::ranges::size(*collection) > 0) {
        _items = ToVector<T>(*collection);
        SetCount(static_cast<std::int32_t>(_items.size()));
      }
    } else {
      for (const auto& item : *collection) Add(T(item));
    }
  }
  ArrayListCore(const ArrayListCore& other)
      : _items(other._items), _size(other.Count()), _version(other._version) {}
  ArrayListCore(ArrayListCore&& other) noexcept
      : _items(std::move(other._items)),
        _size(other._size.exchange(0, std::memory_order_relaxed)),
        _version(other._version),
        _syncRoot(std::move(other._syncRoot)) {}
  ArrayListCore& operator=(const ArrayListCore& other) {
    if (this != &other) {
      _items = other._items;
      SetCount(other.Count());
      ++_version;
    }
    return *this;
  }
  ArrayListCore& operator=(ArrayListCore&& other) noexcept {
    if (this != &other) {
      _items = std::move(other._items);
      SetCount(other._size.exchange(0, std::memory_order_relaxed));
      ++_version;
    }
    return *this;
  }
  ~ArrayListCore() = default;

  static std::size_t At(std::int32_t i) noexcept { return static_cast<std::size_t>(i); }
  void SetCount(std::int32_t n) noexcept { _size.store(n, std::memory_order_relaxed); }

  static void CheckNotNegative(std::int32_t index) {
    if (index < 0) throw Rt::IndexOutOfRangeException("Index was outside the bounds of the array.");
  }
  static void CheckIndexNotNegative(std::int32_t index) {
    if (index < 0) ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::index);
  }
  [[noreturn]] static void ThrowOverflow() {
    throw Rt::OverflowException("Arithmetic operation resulted in an overflow.");
  }
  void CheckRange(std::int32_t index, std::int32_t count) const {
    if (index < 0) ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::index);
    if (count < 0) ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::count);
    if (Count() - index < count)
      ThrowHelper::ThrowArgumentException(ExceptionResource::Argument_InvalidOffLen);
  }

  // Growth: 4 from empty, then twice the length, capped, at least min.
  void EnsureCapacity(std::int32_t min) {
    if (Capacity() >= min) return;
    std::int64_t capacity = Capacity() == 0 ? kDefaultCapacity : std::int64_t{Capacity()} * 2;
    if (capacity > kMaxArrayLength) capacity = kMaxArrayLength;
    if (capacity < min) capacity = min;
    Capacity(static_cast<std::int32_t>(capacity));
  }

  // Swap removal: the last item moves into the freed slot.
  bool RemoveAtSwap(std::int32_t index) {
    const std::int32_t n = Count();
    if (index < 0 || index >= n) return false;
    const std::int32_t last = n - 1;
    if (index < last) _items[At(index)] = std::move(_items[At(last)]);
    _items[At(last)] = T{};
    SetCount(last);
    ++_version;
    return true;
  }
  // Order-keeping removal: the items after it move down by one.
  bool RemoveAtOrdered(std::int32_t index) {
    const std::int32_t n = Count();
    if (index < 0 || index >= n) return false;
    std::move(_items.begin() + index + 1, _items.begin() + n, _items.begin() + index);
    _items[At(n - 1)] = T{};
    SetCount(n - 1);
    ++_version;
    return true;
  }
  // Removes count items from index on, keeping order. REQUIRES: a range
  // inside the list and count > 0.
  void RemoveSpan(std::int32_t index, std::int32_t count) {
    NET_DCHECK(index >= 0 && count > 0 && count <= Count() - index);
    const std::int32_t n = Count();
    std::move(_items.begin() + index + count, _items.begin() + n, _items.begin() + index);
    std::fill(_items.begin() + (n - count), _items.begin() + n, T{});
    SetCount(n - count);
    ++_version;
  }
  // Takes count items out from index on as a new array, keeping order.
  // REQUIRES: a range inside the list.
  std::vector<T> TakeSpan(std::int32_t index, std::int32_t count) {
    NET_DCHECK(index >= 0 && count >= 0 && count <= Count() - index);
    std::vector<T> taken(std::make_move_iterator(_items.begin() + index),
                         std::make_move_iterator(_items.begin() + index + count));
    const std::int32_t n = Count();
    std::move(_items.begin() + index + count, _items.begin() + n, _items.begin() + index);
    std::fill(_items.begin() + (n - count), _items.begin() + n, T{});
    SetCount(n - count);
    return taken;
  }

  static std::int32_t CompareWith(const IComparer<T>* comparer, const T& x, const T& y) {
    return comparer != nullptr ? comparer->Compare(x, y) : Comparer<T>::CompareDefault(x, y);
  }

  // Heap sort: unstable, in place, and never leaves the range even when the
  // comparison is inconsistent.
  template <typename Compare>
  void HeapSort(std::int32_t lo, std::int32_t n, const Compare& compare) {
    auto item = [&](std::int32_t i) -> T& { return _items[At(lo + i)]; };
    auto siftDown = [&](std::int32_t i, std::int32_t size) {
      for (;;) {
        std::int32_t child = 2 * i + 1;
        if (child >= size) return;
        if (child + 1 < size && compare(item(child), item(child + 1)) < 0) ++child;
        if (!(compare(item(i), item(child)) < 0)) return;
        std::swap(item(i), item(child));
        i = child;
      }
    };
    for (std::int32_t i = n / 2 - 1; i >= 0; --i) siftDown(i, n);
    for (std::int32_t end = n - 1; end > 0; --end) {
      std::swap(item(0), item(end));
      siftDown(0, end);
    }
  }

  std::int32_t Find(const T& item, std::int32_t index, std::int32_t count) const {
    for (std::int32_t i = index; i < index + count; ++i)
      if (OwnEquals(_items[At(i)], item)) return i;
    return -1;
  }

  std::vector<T> _items;
  std::atomic<std::int32_t> _size{0};
  std::int32_t _version = 0;
  LazySyncRoot _syncRoot;
};

}  // namespace Net::System::detail
