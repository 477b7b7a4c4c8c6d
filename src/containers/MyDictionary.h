// The framework's hash map: separate chaining over a bucket array and an
// entry-slot array, prime table sizes from HashHelpers and a free list of
// removed slots.
//
// What its users rely on:
// - TryAdd and the Item write are upserts (the replaced value can be handed
//   back); Add of a present key fails with "已经有{0}键存在!, 添加失败!";
// - only the Item read fails for a missing key; a null key is absent;
// - enumeration walks the entry slots in ascending order (insertion order,
//   except that the most recently freed slot is reused first) and never
//   checks for changes; the map bindings write pairs in that order.
// Every hash of a key is the key's own hash code (insertion, lookup,
// removal and rebuilds alike); the comparer decides equality.
//
// Walk in slot order with `for (auto [key, value] : map)`, GetEnumerator(),
// or the Keys() and Values() views.
//
// Not thread-safe: callers that share a map serialise their access (the map
// offers SyncRoot for that, and never locks it itself).
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <iterator>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "containers/DictionaryEntry.h"
#include "containers/EqualityComparer.h"
#include "containers/HashHelpers.h"
#include "containers/IEqualityComparer.h"
#include "containers/KeyValuePair.h"
#include "containers/SerializationInfo.h"
#include "containers/StreamingContext.h"
#include "containers/ThrowHelper.h"
#include "containers/internal/LazySyncRoot.h"
#include "containers/internal/ObjectTraits.h"
#include "containers/internal/UntypedArray.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/TypeBuilder.h"

namespace Net::System {

template <typename K, typename V>
class MyDictionary {
 public:
  using KeyComparer = std::shared_ptr<const IEqualityComparer<K>>;
  using Pair = Net::System::KeyValuePair<K, V>;

  // One slot. hashCode is the key's hash AND 0x7FFFFFFF, -1 for a free slot;
  // next links the chain or the free list (-1 = end).
  struct Entry {
    std::int32_t hashCode = 0;
    std::int32_t next = 0;
    K key{};
    V value{};
  };

  class Enumerator;
  class KeyCollection;
  class ValueCollection;
  template <bool Const>
  class Iterator;
  using iterator = Iterator<false>;
  using const_iterator = Iterator<true>;

  // Tables of 3 slots.
  MyDictionary() : MyDictionary(1, nullptr) {}
  // Capacity 0 makes a map without tables, which behaves as empty.
  explicit MyDictionary(std::int32_t capacity) : MyDictionary(capacity, nullptr) {}
  explicit MyDictionary(KeyComparer comparer) : MyDictionary(0, std::move(comparer)) {}
  MyDictionary(std::int32_t capacity, KeyComparer comparer) : keys_(this), values_(this) {
    if (capacity < 0) ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::capacity);
    if (capacity > 0) Initialize(capacity);
    SetComparer(std::move(comparer));
  }
  // Every pair of the source is added with Add, in the source's slot order;
  // a null source is the null-argument failure "dictionary".
  explicit MyDictionary(const MyDictionary* source, KeyComparer comparer = nullptr)
      : MyDictionary(source != nullptr ? source->Count() : 0, std::move(comparer)) {
    if (source == nullptr) ThrowHelper::ThrowArgumentNullException(ExceptionArgument::dictionary);
    for (const auto& [key, value] : *source) Add(key, value);
  }
  // Parks the record in HashHelpers::SerializationInfoTable(); the map has no
  // tables and no comparer until OnDeserialization().
  MyDictionary(std::shared_ptr<SerializationInfo> info, StreamingContext)
      : keys_(this), values_(this) {
    HashHelpers::SerializationInfoTable().Add(this, std::move(info));
    parked_ = true;
  }

  // A copy is made as from a source map with the same comparer: the live
  // pairs in slot order, compacted.
  MyDictionary(const MyDictionary& other) : MyDictionary(&other, other.comparer_) {}
  MyDictionary(MyDictionary&& other) noexcept
      : keys_(this), values_(this), syncRoot_(std::move(other.syncRoot_)) {
    TakeTables(other);
  }
  MyDictionary& operator=(const MyDictionary& other) {
    if (this != &other) {
      MyDictionary copy(other);
      TakeTables(copy);
    }
    return *this;
  }
  MyDictionary& operator=(MyDictionary&& other) noexcept {
    if (this != &other) TakeTables(other);
    return *this;
  }
  virtual ~MyDictionary() {
    if (parked_) HashHelpers::SerializationInfoTable().Remove(this);
  }

  std::int32_t Count() const noexcept { return count_ - freeCount_; }
  // The key comparer (the key type's default comparer unless one was given).
  const KeyComparer& Comparer() const noexcept { return comparer_; }
  KeyCollection& Keys() noexcept { return keys_; }
  const KeyCollection& Keys() const noexcept { return keys_; }
  ValueCollection& Values() noexcept { return values_; }
  const ValueCollection& Values() const noexcept { return values_; }

  // Item read: a missing (or null) key is the key-not-found failure.
  V& Item(const K& key) {
    const std::int32_t i = FindEntry(key);
    if (i < 0) ThrowHelper::ThrowKeyNotFoundException();
    return entries_[i].value;
  }
  const V& Item(const K& key) const { return const_cast<MyDictionary*>(this)->Item(key); }
  // Item write: adds or replaces.
  void Item(const K& key, V value) { Insert(key, std::move(value), false, nullptr); }

  // map[key] reads like Item(key); writes go through Item(key, value).
  const V& operator[](const K& key) const { return Item(key); }

  void Add(const K& key, V value) { Insert(key, std::move(value), true, nullptr); }
  // True when the key was new; false when it was present and its value has
  // been replaced.
  bool TryAdd(const K& key, V value) { return Insert(key, std::move(value), false, nullptr); }
  // The same, handing back the replaced value (the default value for a new key).
  bool TryAdd(const K& key, V value, V& oldValue) {
    return Insert(key, std::move(value), false, &oldValue);
  }

  bool ContainsKey(const K& key) const { return FindEntry(key) >= 0; }
  bool ContainsValue(const V& value) const {
    for (std::int32_t i = 0; i < count_; ++i)
      if (entries_[i].hashCode >= 0 && detail::OwnEquals(entries_[i].value, value)) return true;
    return false;
  }

  bool TryGetValue(const K& key, V& value) const {
    std::int32_t index;
    return TryGetValue(key, value, index);
  }
  // Also hands back the slot index, -1 when absent.
  bool TryGetValue(const K& key, V& value, std::int32_t& index) const {
    index = FindEntry(key);
    if (index >= 0) {
      value = entries_[index].value;
      return true;
    }
    value = V{};
    return false;
  }
  V GetValueOrDefault(const K& key) const {
    const std::int32_t i = FindEntry(key);
    return i >= 0 ? entries_[i].value : V{};
  }

  bool Remove(const K& key) {
    V ignored;
    return TryRemove(key, ignored);
  }
  // A null key is the null-argument failure "key".
  bool TryRemove(const K& key, V& value) {
    if (detail::IsNull(key)) ThrowHelper::ThrowArgumentNullException(ExceptionArgument::key);
    if (buckets_ == nullptr) {
      value = V{};
      return false;
    }
    const std::int32_t h = HashOf(key);
    const std::int32_t bucket = BucketOf(h);
    std::int32_t last = -1;
    for (std::int32_t i = buckets_[bucket]; i >= 0; last = i, i = entries_[i].next) {
      Entry& e = entries_[i];
      if (e.hashCode != h || !KeyEquals(e.key, key)) continue;
      if (last < 0)
        buckets_[bucket] = e.next;
      else
        entries_[last].next = e.next;
      value = std::move(e.value);
      e.hashCode = -1;
      e.next = freeList_;
      e.key = K{};
      e.value = V{};
      freeList_ = i;
      ++freeCount_;
      ++version_;
      return true;
    }
    value = V{};
    return false;
  }

  // Resets every slot taken since the tables were made or last cleared; a
  // map that has taken none is left as it is (its version included).
  void Clear() {
    if (count_ <= 0) return;
    std::fill_n(buckets_.get(), length_, -1);
    for (std::int32_t i = 0; i < count_; ++i) entries_[i] = Entry{};
    freeList_ = -1;
    count_ = 0;
    freeCount_ = 0;
    ++version_;
  }

  // The live pairs in slot order into array[index], array[index + 1], ...
  void CopyTo(std::vector<Pair>& array, std::int32_t index) const {
    CheckCopyTarget(static_cast<std::int64_t>(array.size()), index);
    for (std::int32_t i = 0; i < count_; ++i)
      if (entries_[i].hashCode >= 0) array[static_cast<std::size_t>(index++)] = PairAt(i);
  }

  Enumerator GetEnumerator() const { return Enumerator(this, Enumerator::KeyValuePair); }

  // The pair-collection operations.
  void Add(const Pair& pair) { Add(pair.Key, pair.Value); }
  bool Contains(const Pair& pair) const {
    const std::int32_t i = FindEntry(pair.Key);
    return i >= 0 && detail::OwnEquals(entries_[i].value, pair.Value);
  }
  bool Remove(const Pair& pair) {
    if (!Contains(pair)) return false;
    return Remove(pair.Key);
  }
  bool IsReadOnly() const noexcept { return false; }
  bool IsFixedSize() const noexcept { return false; }
  bool IsSynchronized() const noexcept { return false; }

  // Lock object for callers that lock around the map; made on first use.
  std::recursive_mutex& SyncRoot() const { return syncRoot_.Get(); }

  // "Version", "Comparer", "HashSize" and "KeyValuePairs" (the live pairs in
  // slot order), in that order. A null record is the null-argument failure
  // "info".
  virtual void GetObjectData(SerializationInfo* info) const {
    if (info == nullptr) ThrowHelper::ThrowArgumentNullException(ExceptionArgument::info);
    info->AddValue("Version", version_);
    info->AddValue("Comparer", HashHelpers::GetEqualityComparerForSerialization(comparer_));
    info->AddValue("HashSize", buckets_ == nullptr ? 0 : length_);
    std::vector<Pair> pairs(static_cast<std::size_t>(Count()));
    CopyTo(pairs, 0);
    info->AddValue("KeyValuePairs", std::move(pairs));
  }

  // Completes a map made by the deserialization constructor; does nothing
  // for any other map, or the second time.
  virtual void OnDeserialization() {
    auto& table = HashHelpers::SerializationInfoTable();
    std::shared_ptr<SerializationInfo> info = table.TryGetValue(this);
    if (info == nullptr) return;
    const auto realVersion = info->GetValue<std::int32_t>("Version");
    const auto hashSize = info->GetValue<std::int32_t>("HashSize");
    SetComparer(info->GetValue<KeyComparer>("Comparer"));
    if (hashSize != 0) {
      if (hashSize < 0)
        throw Rt::OverflowException("Arithmetic operation resulted in an overflow.");
      Initialize(hashSize, false);
      if (!info->Contains("KeyValuePairs"))
        ThrowHelper::ThrowSerializationException(ExceptionResource::Serialization_MissingKeys);
      const auto pairs = info->GetValue<std::vector<Pair>>("KeyValuePairs");
      for (const Pair& pair : pairs) {
        if (detail::IsNull(pair.Key))
          ThrowHelper::ThrowSerializationException(ExceptionResource::Serialization_NullKey);
        Insert(pair.Key, pair.Value, true, nullptr);
      }
    } else {
      buckets_.reset();
      entries_.reset();
      length_ = 0;
    }
    version_ = realVersion;
    table.Remove(this);
    parked_ = false;
  }

  iterator begin() noexcept { return iterator(this, 0); }
  iterator end() noexcept { return iterator(this, -1); }
  const_iterator begin() const noexcept { return const_iterator(this, 0); }
  const_iterator end() const noexcept { return const_iterator(this, -1); }

  // Walks the live slots in ascending order; reads the map's slot count at
  // every step and never checks for changes, like Enumerator.
  template <bool Const>
  class Iterator {
    using Map = std::conditional_t<Const, const MyDictionary, MyDictionary>;

   public:
    using iterator_category = std::input_iterator_tag;
    using difference_type = std::ptrdiff_t;
    using value_type = Pair;
    using reference = std::pair<const K&, std::conditional_t<Const, const V&, V&>>;

    Iterator() = default;
    reference operator*() const {
      auto& e = map_->entries_[index_];
      return reference(e.key, e.value);
    }
    Iterator& operator++() {
      ++index_;
      Settle();
      return *this;
    }
    void operator++(int) { ++*this; }
    bool operator==(const Iterator& other) const {
      return AtEnd() ? other.AtEnd() : !other.AtEnd() && index_ == other.index_;
    }

   private:
    friend class MyDictionary;
    // index -1 is the end.
    Iterator(Map* map, std::int32_t index) : map_(map), index_(index) {
      if (index_ >= 0) Settle();
    }
    void Settle() {
      while (index_ < map_->count_ && map_->entries_[index_].hashCode < 0) ++index_;
    }
    bool AtEnd() const { return index_ < 0 || index_ >= map_->count_; }

    Map* map_ = nullptr;
    std::int32_t index_ = -1;
  };

  // Walks the live slots by index, reading the map's slot count at each
  // step; never checks for changes and never fails, whatever happens to the
  // map between steps. Project picks what a slot yields.
  template <typename T, typename Project>
  class SlotEnumerator {
   public:
    explicit SlotEnumerator(const MyDictionary* dictionary)
        : dictionary_(dictionary), version_(dictionary->version_) {}
    bool MoveNext() {
      const std::int32_t n = dictionary_->count_;
      while (index_ < n) {
        const Entry& e = dictionary_->entries_[index_];
        ++index_;
        if (e.hashCode >= 0) {
          current_ = Project{}(e);
          return true;
        }
      }
      index_ = n + 1;
      current_ = T{};
      return false;
    }
    // The element last yielded; the default before the first step and after
    // the end.
    const T& Current() const noexcept { return current_; }
    void Reset() {
      index_ = 0;
      current_ = T{};
    }
    void Dispose() noexcept {}

   private:
    const MyDictionary* dictionary_;
    std::int32_t index_ = 0;
    std::int32_t version_;  // recorded, compared by nothing
    T current_{};
  };

  struct ProjectPair {
    Pair operator()(const Entry& e) const { return Pair{e.key, e.value}; }
  };
  template <typename T, T Entry::*Member>
  struct ProjectMember {
    const T& operator()(const Entry& e) const { return e.*Member; }
  };
  template <typename T, T Entry::*Member>
  using ViewEnumerator = SlotEnumerator<T, ProjectMember<T, Member>>;

  // The map's enumerator, yielding pairs.
  class Enumerator : public SlotEnumerator<Pair, ProjectPair> {
   public:
    // What the untyped current element is.
    static constexpr std::int32_t DictEntry = 1;
    static constexpr std::int32_t KeyValuePair = 2;

    Enumerator(const MyDictionary* dictionary, std::int32_t getEnumeratorRetType)
        : SlotEnumerator<Pair, ProjectPair>(dictionary),
          getEnumeratorRetType_(getEnumeratorRetType) {}
    std::int32_t RetType() const noexcept { return getEnumeratorRetType_; }

    // The untyped current element: a dictionary entry in mode DictEntry,
    // else the boxed pair. Never fails (the empty pair before the first
    // step and after the end).
    Rt::Object UntypedCurrent() const {
      if (getEnumeratorRetType_ == DictEntry) return Rt::Object(Entry());
      return Rt::Object(this->Current());
    }
    Rt::Object Key() const { return Rt::detail::Box<K>(this->Current().Key); }
    Rt::Object Value() const { return Rt::detail::Box<V>(this->Current().Value); }
    DictionaryEntry Entry() const { return DictionaryEntry{Key(), Value()}; }

   private:
    std::int32_t getEnumeratorRetType_;
  };

  // The map as callers see it that hold keys and values as boxed values.
  class UntypedAccess {
   public:
    explicit UntypedAccess(MyDictionary& map) : map_(&map) {}

    // A null key is the null-argument failure "key"; a key of another type
    // than K gives null, as does an absent key.
    Rt::Object Item(const Rt::Object& key) const {
      CheckKey(key);
      if (!key.Is<K>()) return Rt::Object();
      const std::int32_t i = map_->FindEntry(key.As<K>());
      return i >= 0 ? Rt::detail::Box<V>(map_->entries_[i].value) : Rt::Object();
    }
    // Null key: "key"; null value where V admits none: "value"; a key or
    // value not convertible: "Arg_WrongType".
    void Item(const Rt::Object& key, const Rt::Object& value) {
      auto [k, v] = Convert(key, value);
      map_->Item(k, std::move(v));
    }
    void Add(const Rt::Object& key, const Rt::Object& value) {
      auto [k, v] = Convert(key, value);
      map_->Add(k, std::move(v));
    }
    bool Contains(const Rt::Object& key) const {
      CheckKey(key);
      return key.Is<K>() && map_->ContainsKey(key.As<K>());
    }
    void Remove(const Rt::Object& key) {
      CheckKey(key);
      if (key.Is<K>()) map_->Remove(key.As<K>());
    }
    void Clear() { map_->Clear(); }
    // Yields dictionary entries.
    Enumerator GetEnumerator() const { return Enumerator(map_, Enumerator::DictEntry); }
    KeyCollection& Keys() const { return map_->Keys(); }
    ValueCollection& Values() const { return map_->Values(); }
    std::int32_t Count() const noexcept { return map_->Count(); }
    bool IsReadOnly() const noexcept { return false; }
    bool IsFixedSize() const noexcept { return false; }
    bool IsSynchronized() const noexcept { return false; }
    std::recursive_mutex& SyncRoot() const { return map_->SyncRoot(); }

    // Into a boxed array of pairs (typed copy), of dictionary entries, or of
    // objects (each pair boxed); any other array is the argument failure
    // "Argument_InvalidArrayType". The index and length checks come first.
    void CopyTo(const Rt::Object& array, std::int32_t index) const {
      detail::CheckUntypedNotNull(array);
      map_->CheckCopyTarget(std::max<std::int64_t>(detail::UntypedLength(array), 0), index);
      if (auto* pairs = detail::UntypedTarget<Pair>(array)) return map_->CopyTo(*pairs, index);
      if (auto* entries = detail::UntypedTarget<DictionaryEntry>(array)) {
        for (const auto& [k, v] : std::as_const(*map_))
          (*entries)[static_cast<std::size_t>(index++)] =
              DictionaryEntry{Rt::detail::Box<K>(k), Rt::detail::Box<V>(v)};
        return;
      }
      if (auto* objects = detail::UntypedTarget<Rt::Object>(array)) {
        for (const auto& [k, v] : std::as_const(*map_))
          (*objects)[static_cast<std::size_t>(index++)] = Rt::Object(Pair{k, v});
        return;
      }
      detail::ThrowInvalidArrayType();
    }

   private:
    static void CheckKey(const Rt::Object& key) {
      if (key.IsNull()) ThrowHelper::ThrowArgumentNullException(ExceptionArgument::key);
    }
    static std::pair<K, V> Convert(const Rt::Object& key, const Rt::Object& value) {
      CheckKey(key);
      ThrowHelper::IfNullAndNullsAreIllegalThenThrow<V>(value, ExceptionArgument::value);
      K k{};
      try {
        k = key.As<K>();
      } catch (const Rt::InvalidCastException&) {
        ThrowHelper::ThrowWrongKeyTypeArgumentException(key, Rt::TypeOf<K>());
      }
      try {
        return {std::move(k), Rt::detail::Unbox<V>(value)};
      } catch (const Rt::InvalidCastException&) {
        ThrowHelper::ThrowWrongValueTypeArgumentException(value, Rt::TypeOf<V>());
      }
    }
    MyDictionary* map_;
  };
  UntypedAccess Untyped() { return UntypedAccess(*this); }

  // What the key and value views share: everything is read from the map at
  // the time of the call, and every change is refused with the view's
  // identifier.
  template <typename T, T Entry::*Member, ExceptionResource Refusal>
  class View {
   public:
    using Enumerator = ViewEnumerator<T, Member>;

    View(const View&) = delete;
    View& operator=(const View&) = delete;

    std::int32_t Count() const noexcept { return dictionary_->Count(); }
    Enumerator GetEnumerator() const { return Enumerator(dictionary_); }
    // The keys (values) of the live slots in slot order from array[index] on.
    void CopyTo(std::vector<T>& array, std::int32_t index) const {
      dictionary_->CheckCopyTarget(static_cast<std::int64_t>(array.size()), index);
      for (std::int32_t i = 0; i < dictionary_->count_; ++i)
        if (dictionary_->entries_[i].hashCode >= 0)
          array[static_cast<std::size_t>(index++)] = dictionary_->entries_[i].*Member;
    }
    bool IsReadOnly() const noexcept { return true; }
    [[noreturn]] void Add(const T&) { ThrowHelper::ThrowNotSupportedException(Refusal); }
    [[noreturn]] void Clear() { ThrowHelper::ThrowNotSupportedException(Refusal); }
    [[noreturn]] bool Remove(const T&) { ThrowHelper::ThrowNotSupportedException(Refusal); }
    bool IsSynchronized() const noexcept { return false; }
    std::recursive_mutex& SyncRoot() const { return dictionary_->SyncRoot(); }

   protected:
    // A null map is the null-argument failure "dictionary".
    explicit View(MyDictionary* dictionary) : dictionary_(dictionary) {
      if (dictionary == nullptr)
        ThrowHelper::ThrowArgumentNullException(ExceptionArgument::dictionary);
    }

    MyDictionary* dictionary_;
  };

  // Read-only live view of the keys.
  class KeyCollection
      : public View<K, &Entry::key, ExceptionResource::NotSupported_KeyCollectionSet> {
    using Base = View<K, &Entry::key, ExceptionResource::NotSupported_KeyCollectionSet>;

   public:
    explicit KeyCollection(MyDictionary* dictionary) : Base(dictionary) {}

    bool Contains(const K& key) const { return this->dictionary_->ContainsKey(key); }

    // Walks the keys in slot order.
    class iterator {
     public:
      using iterator_category = std::input_iterator_tag;
      using difference_type = std::ptrdiff_t;
      using value_type = K;
      const K& operator*() const { return (*it_).first; }
      iterator() = default;
      iterator& operator++() {
        ++it_;
        return *this;
      }
      void operator++(int) { ++*this; }
      bool operator==(const iterator&) const = default;

     private:
      friend class KeyCollection;
      explicit iterator(const_iterator it) : it_(it) {}
      const_iterator it_;
    };
    iterator begin() const { return iterator(std::as_const(*this->dictionary_).begin()); }
    iterator end() const { return iterator(std::as_const(*this->dictionary_).end()); }
  };

  // Read-only live view of the values (they can be changed in place).
  class ValueCollection
      : public View<V, &Entry::value, ExceptionResource::NotSupported_ValueCollectionSet> {
    using Base = View<V, &Entry::value, ExceptionResource::NotSupported_ValueCollectionSet>;

   public:
    explicit ValueCollection(MyDictionary* dictionary) : Base(dictionary) {}

    bool Contains(const V& value) const { return this->dictionary_->ContainsValue(value); }

    // Walks the values in slot order.
    template <bool Const>
    class ValueIterator {
      using Inner = std::conditional_t<Const, const_iterator, iterator>;

     public:
      using iterator_category = std::input_iterator_tag;
      using difference_type = std::ptrdiff_t;
      using value_type = V;
      decltype(auto) operator*() const { return (*it_).second; }
      ValueIterator() = default;
      ValueIterator& operator++() {
        ++it_;
        return *this;
      }
      void operator++(int) { ++*this; }
      bool operator==(const ValueIterator&) const = default;

     private:
      friend class ValueCollection;
      explicit ValueIterator(Inner it) : it_(it) {}
      Inner it_;
    };
    ValueIterator<false> begin() { return ValueIterator<false>(this->dictionary_->begin()); }
    ValueIterator<false> end() { return ValueIterator<false>(this->dictionary_->end()); }
    ValueIterator<true> begin() const {
      return ValueIterator<true>(std::as_const(*this->dictionary_).begin());
    }
    ValueIterator<true> end() const {
      return ValueIterator<true>(std::as_const(*this->dictionary_).end());
    }
  };

 private:
  static constexpr std::int32_t kLower31BitMask = 0x7FFFFFFF;

  static std::int32_t HashOf(const K& key) { return detail::OwnHashCode(key) & kLower31BitMask; }
  bool KeyEquals(const K& stored, const K& key) const {
    return defaultComparer_ ? detail::OwnEquals(stored, key) : comparer_->Equals(stored, key);
  }
  std::int32_t BucketOf(std::int32_t hash) const {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(hash) %
                                     static_cast<std::uint32_t>(length_));
  }
  Pair PairAt(std::int32_t i) const { return Pair{entries_[i].key, entries_[i].value}; }

  void SetComparer(KeyComparer comparer) {
    comparer_ = comparer != nullptr ? std::move(comparer) : EqualityComparer<K>::Default();
    defaultComparer_ = comparer_ == EqualityComparer<K>::Default();
  }

  // Tables of GetPrime(capacity) slots (or exactly capacity slots when
  // restoring a stored size).
  void Initialize(std::int32_t capacity, bool usePrime = true) {
    const std::int32_t size = usePrime ? HashHelpers::GetPrime(capacity) : capacity;
    auto buckets = std::make_unique<std::int32_t[]>(static_cast<std::size_t>(size));
    auto entries = std::make_unique<Entry[]>(static_cast<std::size_t>(size));
    std::fill_n(buckets.get(), size, -1);
    buckets_ = std::move(buckets);
    entries_ = std::move(entries);
    length_ = size;
    freeList_ = -1;
  }

  std::int32_t FindEntry(const K& key) const {
    if (buckets_ == nullptr || detail::IsNull(key)) return -1;
    const std::int32_t h = HashOf(key);
    for (std::int32_t i = buckets_[BucketOf(h)]; i >= 0; i = entries_[i].next)
      if (entries_[i].hashCode == h && KeyEquals(entries_[i].key, key)) return i;
    return -1;
  }

  bool Insert(const K& key, V value, bool add, V* oldValue) {
    if (detail::IsNull(key))
      throw Rt::NullReferenceException("Object reference not set to an instance of an object.");
    const std::int32_t h = HashOf(key);
    if (buckets_ == nullptr) Initialize(0);
    std::int32_t bucket = BucketOf(h);
    std::int32_t collisionCount = 0;
    for (std::int32_t i = buckets_[bucket]; i >= 0; i = entries_[i].next) {
      Entry& e = entries_[i];
      if (e.hashCode == h && KeyEquals(e.key, key)) {
        if (add)
          throw Rt::Exception(
              Rt::FormatNoThrow("已经有{0}键存在!, 添加失败!", detail::TextOf(key)));
        if (oldValue != nullptr) *oldValue = std::move(e.value);
        e.value = std::move(value);
        ++version_;
        return false;
      }
      ++collisionCount;
    }
    const bool fromFreeList = freeCount_ > 0;
    std::int32_t index;
    if (fromFreeList) {
      index = freeList_;
    } else {
      if (count_ == length_) {
        Resize();
        bucket = BucketOf(h);
      }
      index = count_;
    }
    Entry& e = entries_[index];
    // Fill before linking: a throwing copy leaves the slot free.
    e.key = key;
    e.value = std::move(value);
    if (fromFreeList) {
      freeList_ = e.next;
      --freeCount_;
    } else {
      ++count_;
    }
    e.hashCode = h;
    e.next = buckets_[bucket];
    buckets_[bucket] = index;
    ++version_;
    if (collisionCount > HashHelpers::HashCollisionThreshold &&
        HashHelpers::IsWellKnownEqualityComparer(comparer_.get())) {
      if (auto randomized = std::dynamic_pointer_cast<const IEqualityComparer<K>>(
              HashHelpers::GetRandomizedEqualityComparer(comparer_.get()))) {
        SetComparer(std::move(randomized));
        Resize(length_, true);
      }
    }
    if (oldValue != nullptr) *oldValue = V{};
    return true;
  }

  void Resize() { Resize(HashHelpers::ExpandPrime(count_), false); }

  // Slot order is kept; free slots keep their free-list links. Rebuilding
  // with new hash codes uses the key's own hash, like every other path.
  void Resize(std::int32_t newSize, bool forceNewHashCodes) {
    auto buckets = std::make_unique<std::int32_t[]>(static_cast<std::size_t>(newSize));
    auto entries = std::make_unique<Entry[]>(static_cast<std::size_t>(newSize));
    std::fill_n(buckets.get(), newSize, -1);
    for (std::int32_t i = 0; i < count_; ++i) entries[i] = std::move_if_noexcept(entries_[i]);
    if (forceNewHashCodes) {
      for (std::int32_t i = 0; i < count_; ++i)
        if (entries[i].hashCode != -1) entries[i].hashCode = HashOf(entries[i].key);
    }
    for (std::int32_t i = 0; i < count_; ++i) {
      if (entries[i].hashCode < 0) continue;
      const auto bucket = static_cast<std::int32_t>(
          static_cast<std::uint32_t>(entries[i].hashCode) % static_cast<std::uint32_t>(newSize));
      entries[i].next = buckets[bucket];
      buckets[bucket] = i;
    }
    buckets_ = std::move(buckets);
    entries_ = std::move(entries);
    length_ = newSize;
  }

  void CheckCopyTarget(std::int64_t arrayLength, std::int32_t index) const {
    if (index < 0 || index > arrayLength)
      ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::index);
    if (arrayLength - index < Count())
      ThrowHelper::ThrowArgumentException(ExceptionResource::Arg_ArrayPlusOffTooSmall);
  }

  // Moves the tables, counters, comparer and parked record of other into
  // this map; the views and the lock object stay with their map.
  void TakeTables(MyDictionary& other) noexcept {
    buckets_ = std::move(other.buckets_);
    entries_ = std::move(other.entries_);
    length_ = std::exchange(other.length_, 0);
    count_ = std::exchange(other.count_, 0);
    version_ = other.version_;
    freeList_ = std::exchange(other.freeList_, -1);
    freeCount_ = std::exchange(other.freeCount_, 0);
    comparer_ = other.comparer_;
    defaultComparer_ = other.defaultComparer_;
    if (parked_) HashHelpers::SerializationInfoTable().Remove(this);
    parked_ = std::exchange(other.parked_, false);
    if (parked_) HashHelpers::SerializationInfoTable().Rekey(&other, this);
  }

  std::unique_ptr<std::int32_t[]> buckets_;
  std::unique_ptr<Entry[]> entries_;
  std::int32_t length_ = 0;
  std::int32_t count_ = 0;
  std::int32_t version_ = 0;
  std::int32_t freeList_ = -1;
  std::int32_t freeCount_ = 0;
  KeyComparer comparer_;
  bool defaultComparer_ = true;
  bool parked_ = false;
  KeyCollection keys_;
  ValueCollection values_;
  detail::LazySyncRoot syncRoot_;
};

}  // namespace Net::System

// "Net.System.MyDictionary`2[K,V]", a map whose pairs the serialisers walk
// in slot order (ForEachPair) and add back with Add (AddPair).
template <typename K, typename V>
struct Net::Rt::TypeDescriber<Net::System::MyDictionary<K, V>> {
  static void Describe(TypeBuilder<Net::System::MyDictionary<K, V>>& b) {
    using Map = Net::System::MyDictionary<K, V>;
    Type::CollectionOps ops;
    ops.Count = [](const void* map) { return static_cast<const Map*>(map)->Count(); };
    ops.ForEach = [](const void* map, const std::function<void(const Object&)>& f) {
      for (const auto& [key, value] : *static_cast<const Map*>(map))
        f(Object(Net::System::KeyValuePair<K, V>{key, value}));
    };
    ops.ForEachPair = [](const void* map,
                         const std::function<void(const Object&, const Object&)>& f) {
      for (const auto& [key, value] : *static_cast<const Map*>(map))
        f(detail::Box<K>(key), detail::Box<V>(value));
    };
    ops.AddPair = [](void* map, const Object& key, const Object& value) {
      static_cast<Map*>(map)->Add(detail::Unbox<K>(key), detail::Unbox<V>(value));
    };
    // An empty map with room for n pairs.
    ops.Create = [](int n) {
      if (n < 0) throw ArgumentOutOfRangeException("capacity");
      return Object(Map(n));
    };
    b.Generic("Net.System.MyDictionary`2", {TypeOf<K>(), TypeOf<V>()}, TypeKind::Map)
        .Collection(std::move(ops));
  }
};
