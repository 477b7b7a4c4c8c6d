// The framework's array list: a growable array with a count (capacity 4,
// then doubling), with the decisions its users rely on:
// - removing one item moves the last item into the freed slot (constant
//   time, order not kept);
// - reading at or past the count gives the default value instead of failing;
// - inserting past the count, or a null collection, does nothing;
// - a range comes out as a plain array: GetRange copies it, GetRemoveRange
//   takes it out (order kept); "no range at all" is std::nullopt;
// - the backing array is exposed (Items);
// - enumeration walks by index over the live list and never checks for
//   changes.
//
// Not thread-safe: callers that share a list lock around it, or use
// FastListSafe. Count may be read from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <ranges>
#include <utility>
#include <vector>

#include "containers/ThrowHelper.h"
#include "containers/internal/ArrayListCore.h"
#include "containers/internal/UntypedListAccess.h"

namespace Net::System {

template <typename T>
class ListSafe;

template <typename T>
class FastList : public detail::ArrayListCore<T> {
  using Core = detail::ArrayListCore<T>;

 public:
  class Enumerator;

  // Empty, over no array.
  FastList() = default;
  // Negative: out-of-range failure "capacity".
  explicit FastList(std::int32_t capacity) : Core(capacity) {}
  // A null collection is the null-argument failure "collection".
  template <std::ranges::input_range R>
  explicit FastList(const R* collection) : Core(collection) {}
  template <std::ranges::input_range R>
  requires(!std::is_same_v<std::remove_cvref_t<R>, FastList>) explicit FastList(const R& collection)
      : Core(&collection) {}
  FastList(const FastList&) = default;
  FastList(FastList&&) noexcept = default;
  FastList& operator=(const FastList&) = default;
  FastList& operator=(FastList&&) noexcept = default;

  // The item, or the default value at or past Count; a negative index is
  // the index-out-of-range error.
  const T& Item(std::int32_t index) const {
    Core::CheckNotNegative(index);
    if (index >= this->Count()) return DefaultValue();
    return this->_items[Core::At(index)];
  }
  using Core::Item;
  const T& operator[](std::int32_t index) const { return Item(index); }

  using Core::Add;
  // Also hands back the slot the item went into.
  void Add(T item, std::int32_t& index) {
    index = this->Count();
    Core::Add(std::move(item));
  }

  // Swap removal of the first equal item; whether one was removed.
  bool Remove(const T& item) { return RemoveAtInternal(this->IndexOf(item)); }
  // Swap removal; an index outside the list is ignored.
  void RemoveAt(std::int32_t index) { RemoveAtInternal(index); }

  // Order kept. Count - index below count: argument failure
  // "Argument_InvalidOffLen"; count of 0 or less: nothing.
  void RemoveRange(std::int32_t index, std::int32_t count) {
    if (this->Count() - index < count)
      ThrowHelper::ThrowArgumentException(ExceptionResource::Argument_InvalidOffLen);
    if (count <= 0) return;
    Core::CheckIndexNotNegative(index);
    this->RemoveSpan(index, count);
  }

  // Takes up to count items from index on out as a new array, the rest
  // moving down in order; std::nullopt (and no change) when none is taken.
  std::optional<std::vector<T>> GetRemoveRange(std::int32_t index, std::int32_t count) {
    const std::int32_t n = std::min(count, this->Count() - index);
    if (n <= 0) return std::nullopt;
    Core::CheckIndexNotNegative(index);
    std::vector<T> taken = this->TakeSpan(index, n);
    ++this->_version;
    return taken;
  }

  // A new list of the converted items; a null converter is the
  // null-argument failure "converter".
  template <typename TOutput>
  FastList<TOutput> ConvertAll(const std::function<TOutput(const T&)>& converter) const {
    if (!converter) ThrowHelper::ThrowArgumentNullException(ExceptionArgument::converter);
    FastList<TOutput> list(this->Count());
    for (std::int32_t i = 0; i < this->Count(); ++i) list.Add(converter(this->_items[Core::At(i)]));
    return list;
  }

  // A read-only view that reads through to this list.
  class ReadOnlyView {
   public:
    explicit ReadOnlyView(const FastList& list) : list_(&list) {}
    std::int32_t Count() const noexcept { return list_->Count(); }
    const T& Item(std::int32_t index) const { return list_->Item(index); }
    const T& operator[](std::int32_t index) const { return list_->Item(index); }
    auto begin() const { return list_->begin(); }
    auto end() const { return list_->end(); }

   private:
    const FastList* list_;
  };
  ReadOnlyView AsReadOnly() const { return ReadOnlyView(*this); }

  Enumerator GetEnumerator() const { return Enumerator(*this); }

  // The list for callers that hold items as boxed values.
  using UntypedAccess = detail::UntypedListAccess<FastList, T>;
  UntypedAccess Untyped() { return UntypedAccess(*this); }

  // The synchronized wrapper of a ListSafe (see ListSafe::Synchronized).
  static auto Synchronized(ListSafe<T>& list) { return ListSafe<T>::Synchronized(list); }

  // Walks by index over the live list: reads Count at every step, never
  // compares versions.
  class Enumerator : public Core::EnumeratorBase {
   public:
    explicit Enumerator(const FastList& list) : Core::EnumeratorBase(list) {}
    // Never compares versions.
    bool MoveNext() { return this->Step(); }
    void Reset() { this->Restart(); }
  };

  // `for (auto& item : list)` walks by index like Enumerator, re-reading
  // Count at every step.
  template <bool Const>
  class Iterator {
    using List = std::conditional_t<Const, const FastList, FastList>;

   public:
    using iterator_category = std::input_iterator_tag;
    using difference_type = std::ptrdiff_t;
    using value_type = T;
    std::conditional_t<Const, const T&, T&> operator*() const {
      return list_->_items[Core::At(index_)];
    }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    void operator++(int) { ++*this; }
    bool operator==(std::default_sentinel_t) const { return index_ >= list_->Count(); }

   private:
    friend class FastList;
    explicit Iterator(List* list) : list_(list) {}
    List* list_;
    std::int32_t index_ = 0;
  };
  Iterator<false> begin() { return Iterator<false>(this); }
  Iterator<true> begin() const { return Iterator<true>(this); }
  std::default_sentinel_t end() const noexcept { return {}; }

 protected:
  bool RemoveAtInternal(std::int32_t index) { return this->RemoveAtSwap(index); }

 private:
  static const T& DefaultValue() {
    static const T value{};
    return value;
  }
};

}  // namespace Net::System
