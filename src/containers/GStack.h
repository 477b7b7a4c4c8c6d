// The framework's array stack: last in, first out, growing by doubling
// (4 slots from empty), with TryPop. Copies and enumeration give the items
// top first; the enumerator never checks for changes. Failures carry the
// bare identifier ("InvalidOperation_EmptyStack").
//
// Not thread-safe: its users lock around it (the buffer pool under its own
// lock, ObjectPool under the stack's SyncRoot).
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <iterator>
#include <memory>
#include <mutex>
#include <ranges>
#include <utility>
#include <vector>

#include "containers/ThrowHelper.h"
#include "containers/internal/EnumeratorIterator.h"
#include "containers/internal/LazySyncRoot.h"
#include "containers/internal/ObjectTraits.h"
#include "containers/internal/Ranges.h"
#include "containers/internal/UntypedArray.h"
#include "platform/runtime/Exceptions.h"

namespace Net::System {

template <typename T>
class GStack {
 public:
  class Enumerator;

  static constexpr std::int32_t _defaultCapacity = 4;

  GStack() = default;
  // Negative: out-of-range failure "capacity".
  explicit GStack(std::int32_t capacity) {
    if (capacity < 0) ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::capacity);
    _array.resize(static_cast<std::size_t>(capacity));
  }
  // The collection's first item at the bottom, its last on top. A null
  // collection is the null-argument failure "collection".
  template <std::ranges::input_range R>
  explicit GStack(const R* collection) {
    if (collection == nullptr)
      ThrowHelper::ThrowArgumentNullException(ExceptionArgument::collection);
    if constexpr (std::ranges::sized_range<const R>) {
      _array = detail::ToVector<T>(*collection);
      _size = static_cast<std::int32_t>(_array.size());
    } else {
      _array.resize(_defaultCapacity);
      for (const auto& item : *collection) Push(T(item));
    }
  }
  template <std::ranges::input_range R>
  requires(!std::is_same_v<std::remove_cvref_t<R>, GStack>) explicit GStack(const R& collection)
      : GStack(&collection) {}
  GStack(const GStack& other)
      : _array(other._array), _size(other._size), _version(other._version) {}
  GStack(GStack&& other) noexcept
      : _array(std::move(other._array)),
        _size(std::exchange(other._size, 0)),
        _version(other._version),
        _syncRoot(std::move(other._syncRoot)) {}
  GStack& operator=(GStack other) noexcept {
    _array.swap(other._array);
    std::swap(_size, other._size);
    ++_version;
    return *this;
  }

  std::int32_t Count() const noexcept { return _size; }

  void Push(T item) {
    if (_size == static_cast<std::int32_t>(_array.size())) {
      const std::int64_t length = _array.empty() ? _defaultCapacity : std::int64_t{_size} * 2;
      if (length > static_cast<std::int64_t>(INT32_MAX))
        throw Rt::OverflowException("Arithmetic operation resulted in an overflow.");
      std::vector<T> grown(static_cast<std::size_t>(length));
      std::move(_array.begin(), _array.begin() + _size, grown.begin());
      _array.swap(grown);
    }
    _array[At(_size)] = std::move(item);
    ++_size;
    ++_version;
  }

  // Empty: invalid-operation failure "InvalidOperation_EmptyStack".
  T Pop() {
    if (_size == 0) ThrowEmpty();
    ++_version;
    --_size;
    T item = std::move(_array[At(_size)]);
    _array[At(_size)] = T{};
    return item;
  }
  const T& Peek() const {
    if (_size == 0) ThrowEmpty();
    return _array[At(_size - 1)];
  }
  bool TryPop(T& item) {
    if (_size <= 0) {
      item = T{};
      return false;
    }
    item = Pop();
    return true;
  }

  void Clear() {
    std::fill(_array.begin(), _array.begin() + _size, T{});
    _size = 0;
    ++_version;
  }

  // Searches from the top down; a null item matches a null slot.
  bool Contains(const T& item) const {
    for (std::int32_t i = _size - 1; i >= 0; --i) {
      const T& slot = _array[At(i)];
      if (detail::IsNull(item)) {
        if (detail::IsNull(slot)) return true;
      } else if (!detail::IsNull(slot) && detail::OwnEquals(slot, item)) {
        return true;
      }
    }
    return false;
  }

  // Top item at array[arrayIndex], bottom item at array[arrayIndex + Count - 1].
  void CopyTo(std::vector<T>& array, std::int32_t arrayIndex) const {
    CheckCopyTarget(static_cast<std::int64_t>(array.size()), arrayIndex);
    std::copy(_array.begin(), _array.begin() + _size, array.begin() + arrayIndex);
    std::reverse(array.begin() + arrayIndex, array.begin() + arrayIndex + _size);
  }

  // Into a boxed array of T, or of objects (each item boxed), top first;
  // any other array is the argument failure "Argument_InvalidArrayType".
  void CopyTo(const Rt::Object& array, std::int32_t arrayIndex) const {
    detail::CheckUntypedNotNull(array);
    if (auto* typed = detail::UntypedTarget<T>(array)) return CopyTo(*typed, arrayIndex);
    if (auto* objects = detail::UntypedTarget<Rt::Object>(array)) {
      CheckCopyTarget(static_cast<std::int64_t>(objects->size()), arrayIndex);
      for (std::int32_t i = _size - 1; i >= 0; --i)
        (*objects)[static_cast<std::size_t>(arrayIndex++)] = Rt::detail::Box<T>(_array[At(i)]);
      return;
    }
    detail::ThrowInvalidArrayType();
  }

  // The items top first.
  std::vector<T> ToArray() const {
    return std::vector<T>(std::make_reverse_iterator(_array.begin() + _size),
                          std::make_reverse_iterator(_array.begin()));
  }

  // Below 90 % of the length, the array shrinks to exactly Count slots.
  void TrimExcess() {
    const auto threshold = static_cast<std::int32_t>(static_cast<double>(_array.size()) * 0.9);
    if (_size < threshold) {
      std::vector<T> trimmed(std::make_move_iterator(_array.begin()),
                             std::make_move_iterator(_array.begin() + _size));
      _array.swap(trimmed);
      ++_version;
    }
  }

  Enumerator GetEnumerator() const { return Enumerator(*this); }

  // Made on first use; the stack itself never locks it.
  std::recursive_mutex& SyncRoot() const { return _syncRoot.Get(); }
  bool IsSynchronized() const noexcept { return false; }

  // Slots of the array (for tests of growth).
  std::int32_t Capacity() const noexcept { return static_cast<std::int32_t>(_array.size()); }

  // Top down over the stack's current array; never checks for changes. A
  // step to a slot beyond a shrunk array is the index-out-of-range error.
  class Enumerator {
   public:
    explicit Enumerator(const GStack& stack) : _stack(&stack), _version(stack._version) {}
    bool MoveNext() {
      if (_index == -1) return false;
      const std::int32_t next = _index == -2 ? _stack->_size - 1 : _index - 1;
      if (next < 0) {
        if (_index != -2) currentElement = T{};
        _index = -1;
        return false;
      }
      currentElement = Slot(next);
      _index = next;
      return true;
    }
    const T& Current() const noexcept { return currentElement; }
    void Dispose() noexcept { _index = -1; }
    void Reset() {
      _index = -2;
      currentElement = T{};
    }

   private:
    // A slot beyond a shrunk array fails without changing the position.
    const T& Slot(std::int32_t index) const {
      if (index >= static_cast<std::int32_t>(_stack->_array.size()))
        throw Rt::IndexOutOfRangeException("Index was outside the bounds of the array.");
      return _stack->_array[At(index)];
    }
    const GStack* _stack;
    std::int32_t _index = -2;
    std::int32_t _version;  // recorded, compared by nothing
    T currentElement{};
  };

  // `for (const T& item : stack)` walks top down like Enumerator.
  using iterator = detail::EnumeratorIterator<Enumerator, T>;
  iterator begin() const { return iterator(GetEnumerator()); }
  std::default_sentinel_t end() const noexcept { return {}; }

 private:
  static std::size_t At(std::int32_t i) noexcept { return static_cast<std::size_t>(i); }
  void CheckCopyTarget(std::int64_t length, std::int32_t arrayIndex) const {
    if (arrayIndex < 0 || arrayIndex > length)
      ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::arrayIndex);
    if (length - arrayIndex < _size)
      ThrowHelper::ThrowArgumentException(ExceptionResource::Argument_InvalidOffLen);
  }
  [[noreturn]] static void ThrowEmpty() {
    ThrowHelper::ThrowInvalidOperationException(ExceptionResource::InvalidOperation_EmptyStack);
  }

  std::vector<T> _array;
  std::int32_t _size = 0;
  std::int32_t _version = 0;
  detail::LazySyncRoot _syncRoot;
};

}  // namespace Net::System
