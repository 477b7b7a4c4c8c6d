// The framework's hash set: distinct items in chains over a bucket array and
// a slot array, prime table sizes from HashHelpers, a free list of removed
// slots and the full set algebra. Its own decisions:
// - Add and Remove run under the set's lock; nothing else takes it (not the
//   collection-interface add, UnionWith or Clear), and the operations that
//   remove through Remove take it once per item;
// - enumeration never checks for changes;
// - failures carry parameter names and empty or no messages;
// - it never replaces its comparer, however long a chain grows.
// A null item is allowed; its hash is 0. Walk items in slot order with
// `for (const T& item : set)` or GetEnumerator().
//
// Threads: Add and Remove may run on several threads at once. Every other
// operation, enumeration included, needs that no change runs beside it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <ranges>
#include <string_view>
#include <type_traits>
#include <vector>

#include "containers/BitHelper.h"
#include "containers/EqualityComparer.h"
#include "containers/HashHelpers.h"
#include "containers/IEqualityComparer.h"
#include "containers/SerializationInfo.h"
#include "containers/StreamingContext.h"
#include "containers/internal/EnumeratorIterator.h"
#include "containers/internal/ObjectTraits.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/TypeBuilder.h"

namespace Net::System {

// A bucket holds the head of a chain linked through the slots' next fields, stored plus one so
// that a zeroed bucket array means empty chains. Slots below m_lastIndex are live or freed; freed
// ones are linked from m_freeList through the same next field and are reused first. m_count is
// m_lastIndex minus the freed slots, so an empty set has m_lastIndex 0 and no free list. Both
// arrays have the same length, which stays 0 until a first item or a requested capacity needs
// them.
template <typename T>
class HashSetSafe {
 public:
  using ItemComparer = std::shared_ptr<const IEqualityComparer<T>>;
  using Predicate = std::function<bool(const T&)>;

  static constexpr std::int32_t Lower31BitMask = 0x7FFFFFFF;
  // Counted in 32-bit words of marks, not in slots.
  static constexpr std::int32_t StackAllocThreshold = 100;
  // Slots per item above which the sequence constructor trims the tables.
  static constexpr std::int32_t ShrinkThreshold = 3;
  static constexpr std::string_view CapacityName = "Capacity";
  static constexpr std::string_view ElementsName = "Elements";
  static constexpr std::string_view ComparerName = "Comparer";
  static constexpr std::string_view VersionName = "Version";

  struct Slot {
    std::int32_t hashCode = 0;  // -1 for a freed slot
    std::int32_t next = 0;      // -1 = end
    T value{};
  };
  // Tally of another sequence against this set: how many different items of this set it hit, and
  // how many of its elements matched nothing, repeats included.
  struct ElementCount {
    std::int32_t uniqueCount = 0;
    std::int32_t unfoundCount = 0;
  };
  class Enumerator;

  HashSetSafe() : HashSetSafe(ItemComparer()) {}
  explicit HashSetSafe(std::int32_t capacity) : HashSetSafe(capacity, nullptr) {}
  // A null comparer is the default comparer of T.
  explicit HashSetSafe(ItemComparer comparer) : syncRoot(std::make_unique<std::recursive_mutex>()) {
    SetComparer(std::move(comparer));
  }
  // Negative: out-of-range failure "capacity"; 0: no tables.
  HashSetSafe(std::int32_t capacity, ItemComparer comparer) : HashSetSafe(std::move(comparer)) {
    if (capacity < 0) throw Rt::ArgumentOutOfRangeException("capacity");
    if (capacity > 0) Initialize(capacity);
  }
  // A null sequence is the null-argument failure "collection".
  template <std::ranges::input_range R>
  HashSetSafe(const R* collection, ItemComparer comparer) : HashSetSafe(std::move(comparer)) {
    if (collection == nullptr) throw Rt::ArgumentNullException("collection");
    // With equal comparers the stored hashes stay valid, so the tables are copied without hashing
    // any item again.
    if constexpr (std::is_same_v<R, HashSetSafe>) {
      if (AreEqualityComparersEqual(*this, *collection)) {
        CopyFrom(*collection);
        return;
      }
    }
    // The size of the range is only an upper bound for the items, since repeats are dropped. It
    // avoids growing step by step while the union runs.
    if constexpr (std::ranges::sized_range<const R>)
      Initialize(static_cast<std::int32_t>(std::ranges::size(*collection)));
    else
      Initialize(0);
    UnionWith(*collection);
    // Gives back space when many elements were repeats. The division is whole: 11 slots for 3
    // items give 3 and stay, 11 slots for 2 items give 5 and are trimmed.
    if (m_count > 0 && static_cast<std::int32_t>(m_slots.size()) / m_count > ShrinkThreshold)
      TrimExcess();
  }
  template <std::ranges::input_range R>
  explicit HashSetSafe(const R* collection) : HashSetSafe(collection, nullptr) {}
  // Another HashSetSafe is left out here: a plain copy goes to the copy constructor, and a copy
  // under a different comparer uses the pointer form above.
  template <std::ranges::input_range R>
  requires(!std::is_same_v<std::remove_cvref_t<R>, HashSetSafe>) explicit HashSetSafe(
      const R& collection, ItemComparer comparer = nullptr)
      : HashSetSafe(&collection, std::move(comparer)) {}
  // Keeps the record for OnDeserialization.
  HashSetSafe(std::shared_ptr<SerializationInfo> info, StreamingContext)
      : HashSetSafe(ItemComparer()) {
    // Until OnDeserialization reads the record, the set has no tables and uses the default
    // comparer.
    m_siInfo = std::move(info);
  }
  // The copy gets a mutex of its own, starts at version 0 and does not take over a record still
  // waiting for OnDeserialization.
  HashSetSafe(const HashSetSafe& other) : HashSetSafe(other.m_comparer) { CopyFrom(other); }
  HashSetSafe& operator=(const HashSetSafe& other) {
    if (this != &other) {
      // The copy is complete before this set is touched, so a failure while copying items leaves
      // this set as it was. The old tables end up in the local copy and are freed with it.
      HashSetSafe copy(other);
      m_buckets.swap(copy.m_buckets);
      m_slots.swap(copy.m_slots);
      m_count = copy.m_count;
      m_lastIndex = copy.m_lastIndex;
      m_freeList = copy.m_freeList;
      SetComparer(copy.m_comparer);
      ++m_version;
    }
    return *this;
  }

  std::int32_t Count() const noexcept { return m_count; }
  std::size_t size() const noexcept { return static_cast<std::size_t>(m_count); }
  bool IsReadOnly() const noexcept { return false; }
  const ItemComparer& Comparer() const noexcept { return m_comparer; }

  // Under the lock: true when added, false when an equal item was present.
  bool Add(const T& item) {
    std::lock_guard lock(*syncRoot);
    return AddIfNotPresent(item);
  }
  // Under the lock: false when absent or without tables.
  bool Remove(const T& item) {
    std::lock_guard lock(*syncRoot);
    // BucketOf divides by the number of buckets, so a set without tables has to leave first.
    if (m_buckets.empty()) return false;
    const std::int32_t hashCode = InternalGetHashCode(item);
    const std::int32_t bucket = BucketOf(hashCode);
    std::int32_t last = -1;
    // last trails i by one link so that the match can be unhooked. In a chain 5, 2, removing slot
    // 2 sets the next of slot 5 to -1, while removing slot 5 stores 3 in the bucket, which is slot
    // 2 plus one.
    for (std::int32_t i = m_buckets[At(bucket)] - 1; i >= 0; last = i, i = m_slots[At(i)].next) {
      Slot& slot = m_slots[At(i)];
      if (slot.hashCode != hashCode || !ItemEquals(slot.value, item)) continue;
      if (last < 0)
        m_buckets[At(bucket)] = slot.next + 1;
      else
        m_slots[At(last)].next = slot.next;
      // Live hashes are masked to be non-negative, so -1 cannot be mistaken for one. Resetting the
      // value lets go of what the item held while the slot waits for reuse.
      slot.hashCode = -1;
      slot.value = T{};
      slot.next = m_freeList;
      --m_count;
      ++m_version;
      // With the last item gone every bucket is already 0, so filling can start again at slot 0
      // and the free list can be forgotten.
      if (m_count == 0) {
        m_lastIndex = 0;
        m_freeList = -1;
      } else {
        m_freeList = i;
      }
      return true;
    }
    return false;
  }

  bool Contains(const T& item) const {
    if (m_buckets.empty()) return false;
    return InternalIndexOf(item) >= 0;
  }
  // The stored item equal to equalValue.
  bool TryGetValue(const T& equalValue, T& actualValue) const {
    if (!m_buckets.empty()) {
      const std::int32_t i = InternalIndexOf(equalValue);
      if (i >= 0) {
        // This is a copy of the stored item, which may differ from equalValue in ways the comparer
        // ignores.
        actualValue = m_slots[At(i)].value;
        return true;
      }
    }
    actualValue = T{};
    return false;
  }

  // Keeps the tables; the version changes in every case.
  void Clear() {
    if (m_lastIndex > 0) {
      // Lookups and walks never read slots at or above m_lastIndex, so those need no reset.
      for (std::int32_t i = 0; i < m_lastIndex; ++i) m_slots[At(i)] = Slot{};
      std::fill(m_buckets.begin(), m_buckets.end(), 0);
      m_lastIndex = 0;
      m_count = 0;
      m_freeList = -1;
    }
    ++m_version;
  }

  // Removes (each through the locked Remove) the items that match.
  std::int32_t RemoveWhere(const Predicate& match) {
    if (!match) throw Rt::ArgumentNullException("match");
    std::int32_t numRemoved = 0;
    // Removal frees slots without moving items, so the index stays valid. m_lastIndex is read
    // again on each pass because Remove sets it to 0 with the last item, which ends the loop. The
    // predicate runs outside the lock, and an item that is already gone when Remove is called is
    // not counted.
    for (std::int32_t i = 0; i < m_lastIndex; ++i) {
      if (m_slots[At(i)].hashCode < 0) continue;
      const T value = m_slots[At(i)].value;
      if (match(value) && Remove(value)) ++numRemoved;
    }
    return numRemoved;
  }

  // An empty set drops its tables; otherwise the live slots move to the
  // front of tables sized for Count.
  void TrimExcess() {
    if (m_count == 0) {
      // m_lastIndex is already 0 and m_freeList already -1 whenever m_count is 0, so only the
      // arrays have to go. The next add builds new ones.
      m_buckets.clear();
      m_buckets.shrink_to_fit();
      m_slots.clear();
      m_slots.shrink_to_fit();
      ++m_version;
      return;
    }
    // Live slots 0, 3 and 7 of an 11-slot table become slots 0, 1 and 2 of a 3-slot table. Slot
    // numbers change, so an index held from before the call means nothing afterwards.
    const std::int32_t newSize = HashHelpers::GetPrime(m_count);
    std::vector<Slot> slots(At(newSize));
    std::vector<std::int32_t> buckets(At(newSize), 0);
    std::int32_t newIndex = 0;
    for (std::int32_t i = 0; i < m_lastIndex; ++i) {
      if (m_slots[At(i)].hashCode < 0) continue;
      Slot& slot = slots[At(newIndex)];
      slot = std::move(m_slots[At(i)]);
      // The stored hash is reused, but the bucket has to be worked out again because it depends on
      // the table length.
      const std::int32_t bucket = Bucket(slot.hashCode, newSize);
      slot.next = buckets[At(bucket)] - 1;
      buckets[At(bucket)] = newIndex + 1;
      ++newIndex;
    }
    m_lastIndex = newIndex;
    m_slots.swap(slots);
    m_buckets.swap(buckets);
    m_freeList = -1;
  }

  void CopyTo(std::vector<T>& array) const { CopyTo(array, 0, m_count); }
  void CopyTo(std::vector<T>& array, std::int32_t arrayIndex) const {
    CopyTo(array, arrayIndex, m_count);
  }
  void CopyTo(std::vector<T>& array, std::int32_t arrayIndex, std::int32_t count) const {
    if (arrayIndex < 0) throw Rt::ArgumentOutOfRangeException("arrayIndex");
    if (count < 0) throw Rt::ArgumentOutOfRangeException("count");
    const auto length = static_cast<std::int64_t>(array.size());
    // The target must already be large enough, as nothing is appended: 5 elements with arrayIndex
    // 3 leave room for 2, so a count of 3 fails. The check comes before the first write, so a
    // refused call changes nothing.
    if (arrayIndex > length || length - arrayIndex < count) throw Rt::ArgumentException("");
    std::int32_t copied = 0;
    // A count above the number of items is allowed and copies just the items there are.
    for (std::int32_t i = 0; i < m_lastIndex && copied < count; ++i) {
      if (m_slots[At(i)].hashCode < 0) continue;
      array[At(arrayIndex + copied)] = m_slots[At(i)].value;
      ++copied;
    }
  }
  std::vector<T> ToArray() const {
    // The elements are first made by default and then assigned, so T needs a default constructor.
    std::vector<T> array(At(m_count));
    CopyTo(array);
    return array;
  }

  Enumerator GetEnumerator() const { return Enumerator(*this); }
  using iterator = detail::EnumeratorIterator<Enumerator, T>;
  iterator begin() const { return iterator(GetEnumerator()); }
  std::default_sentinel_t end() const noexcept { return {}; }

  // Both null: true; one null: false; equal comparers: equal counts and
  // set1 holds every item of set2; otherwise each item of set2 must equal
  // some item of set1 under the given comparer.
  static bool HashSetEquals(const HashSetSafe* set1, const HashSetSafe* set2,
                            const IEqualityComparer<T>& comparer) {
    if (set1 == nullptr) return set2 == nullptr;
    if (set2 == nullptr) return false;
    if (AreEqualityComparersEqual(*set1, *set2)) {
      // Items within a set are distinct, so with equal counts containment in one direction is
      // enough.
      if (set1->Count() != set2->Count()) return false;
      for (const T& item : *set2)
        if (!set1->Contains(item)) return false;
      return true;
    }
    // The stored hashes of the two sets cannot be relied on to agree with the given comparer, so
    // items are compared pair by pair and the cost grows with the product of the two counts.
    for (const T& item2 : *set2) {
      bool found = false;
      for (const T& item1 : *set1) {
        if (comparer.Equals(item2, item1)) {
          found = true;
          break;
        }
      }
      if (!found) return false;
    }
    return true;
  }
  static bool AreEqualityComparersEqual(const HashSetSafe& set1, const HashSetSafe& set2) {
    // SetComparer replaces null with the default comparer, so both pointers can be followed.
    return set1.m_comparer->SameComparerAs(*set2.m_comparer);
  }

  // ---- Set operations: a null sequence is the null-argument failure "other".

  template <std::ranges::input_range R>
  void UnionWith(R&& other) {
    // Each element is converted to T first, so a sequence of another element type works where T
    // can be built from it. Repeats are found by the lookup and ignored.
    for (const auto& item : other) AddIfNotPresent(T(item));
  }

  template <std::ranges::input_range R>
  void IntersectWith(R&& other) {
    if (m_count == 0) return;
    // Only a range that knows its size can be found empty here without reading from it.
    if constexpr (std::ranges::sized_range<R>) {
      if (std::ranges::size(other) == 0) {
        Clear();
        return;
      }
    }
    if (const HashSetSafe* set = SameComparerSet(other)) {
      // Walking by index while removing works because Remove leaves the other items in their
      // slots; once the last item goes, m_lastIndex is 0 and the loop stops.
      for (std::int32_t i = 0; i < m_lastIndex; ++i) {
        if (m_slots[At(i)].hashCode < 0) continue;
        const T item = m_slots[At(i)].value;
        if (!set->Contains(item)) Remove(item);
      }
      return;
    }
    // Nothing is removed until other has been read to its end, so a single pass over it is enough.
    // With a, b, c in slots 0 to 2, the sequence c, a, c marks 2 and 0, and b is removed. The
    // starting m_lastIndex is kept because Remove may set the field to 0 during the second loop;
    // the hash test then skips freed slots.
    const std::int32_t originalLastIndex = m_lastIndex;
    WithMarks(originalLastIndex, [&](BitHelper& marks) {
      for (const auto& item : other) {
        const std::int32_t index = InternalIndexOf(T(item));
        if (index >= 0) marks.MarkBit(index);
      }
      for (std::int32_t i = 0; i < originalLastIndex; ++i) {
        if (m_slots[At(i)].hashCode >= 0 && !marks.IsMarked(i)) {
          const T item = m_slots[At(i)].value;
          Remove(item);
        }
      }
    });
  }

  template <std::ranges::input_range R>
  void ExceptWith(R&& other) {
    if (m_count == 0) return;
    // Clearing avoids walking the set while removing from it.
    if (IsThisSet(other)) {
      Clear();
      return;
    }
    for (const auto& item : other) Remove(T(item));
  }

  template <std::ranges::input_range R>
  void SymmetricExceptWith(R&& other) {
    if (m_count == 0) {
      UnionWith(other);
      return;
    }
    if (IsThisSet(other)) {
      Clear();
      return;
    }
    // A set has no repeats, so each item is switched exactly once: removed if present, otherwise
    // added.
    if (const HashSetSafe* set = SameComparerSet(other)) {
      for (const T& item : *set)
        if (!Remove(item)) AddIfNotPresent(item);
      return;
    }
    // The sequence may hold repeats, so two sets of marks are kept. For a set of 1 and 2 and the
    // sequence 2, 3, 3, the 2 is marked for removal and the first 3 is added; the second 3 finds
    // that new item and must not mark it. The result is 1 and 3. The marks for added items matter
    // when a new item reuses a freed slot below the starting m_lastIndex.
    const std::int32_t originalLastIndex = m_lastIndex;
    const std::int32_t words = BitHelper::ToIntArrayLength(originalLastIndex);
    auto run = [&](BitHelper& itemsToRemove, BitHelper& itemsAddedFromOther) {
      for (const auto& element : other) {
        std::int32_t location = 0;
        if (AddOrGetLocation(T(element), location)) {
          itemsAddedFromOther.MarkBit(location);
        } else if (location < originalLastIndex && !itemsAddedFromOther.IsMarked(location)) {
          itemsToRemove.MarkBit(location);
        }
      }
      // Removal waits until the sequence is used up. Removing a 2 at once would let a second 2 in
      // the sequence add it back.
      for (std::int32_t i = 0; i < originalLastIndex; ++i) {
        if (itemsToRemove.IsMarked(i)) {
          const T item = m_slots[At(i)].value;
          Remove(item);
        }
      }
    };
    // Two arrays are needed, so each gets half of the stack allowance.
    if (words <= StackAllocThreshold / 2) {
      std::array<std::int32_t, StackAllocThreshold / 2> toRemove{};
      std::array<std::int32_t, StackAllocThreshold / 2> added{};
      BitHelper removeMarks(toRemove.data(), words);
      BitHelper addedMarks(added.data(), words);
      run(removeMarks, addedMarks);
    } else {
      std::vector<std::int32_t> toRemove(At(words), 0);
      std::vector<std::int32_t> added(At(words), 0);
      BitHelper removeMarks(toRemove, words);
      BitHelper addedMarks(added, words);
      run(removeMarks, addedMarks);
    }
  }

  template <std::ranges::input_range R>
  bool IsSubsetOf(R&& other) const {
    if (m_count == 0) return true;
    if (const HashSetSafe* set = SameComparerSet(other)) {
      // Both sets are distinct under the same comparer, so a larger one cannot fit into a smaller
      // one.
      if (m_count > set->Count()) return false;
      return IsSubsetOfSameComparerSet(*set);
    }
    // Each item of this set must be hit at least once; extra elements do no harm. For 1 and 2, the
    // sequence 2, 1, 2, 5 gives uniqueCount 2, so the answer is true.
    const ElementCount result = CheckUniqueAndUnfoundElements(other, false);
    return result.uniqueCount == m_count && result.unfoundCount >= 0;
  }

  template <std::ranges::input_range R>
  bool IsProperSubsetOf(R&& other) const {
    if constexpr (std::ranges::sized_range<R>) {
      if (m_count == 0) return std::ranges::size(other) > 0;
      if (const HashSetSafe* set = SameComparerSet(other)) {
        if (m_count >= set->Count()) return false;
        return IsSubsetOfSameComparerSet(*set);
      }
    }
    // Proper needs an element this set lacks. For 1 and 2, the sequence 1, 2, 2 leaves
    // unfoundCount at 0 and gives false, while 1, 2, 5 gives true.
    const ElementCount result = CheckUniqueAndUnfoundElements(other, false);
    return result.uniqueCount == m_count && result.unfoundCount > 0;
  }

  template <std::ranges::input_range R>
  bool IsSupersetOf(R&& other) const {
    if constexpr (std::ranges::sized_range<R>) {
      if (std::ranges::size(other) == 0) return true;
      // This is a shortcut only. A set that is not larger, like any other sequence, still has each
      // of its elements looked up below.
      if (const HashSetSafe* set = SameComparerSet(other))
        if (set->Count() > m_count) return false;
    }
    return ContainsAllElements(other);
  }

  template <std::ranges::input_range R>
  bool IsProperSupersetOf(R&& other) const {
    if (m_count == 0) return false;
    if constexpr (std::ranges::sized_range<R>) {
      if (std::ranges::size(other) == 0) return true;
      if (const HashSetSafe* set = SameComparerSet(other)) {
        if (set->Count() >= m_count) return false;
        return ContainsAllElements(*set);
      }
    }
    // One unfound element settles the answer, so counting stops there. For 1, 2 and 3, the
    // sequence 1, 1, 2 gives uniqueCount 2 and no unfound element, which is a proper superset.
    const ElementCount result = CheckUniqueAndUnfoundElements(other, true);
    return result.uniqueCount < m_count && result.unfoundCount == 0;
  }

  template <std::ranges::input_range R>
  bool Overlaps(R&& other) const {
    if (m_count == 0) return false;
    for (const auto& item : other)
      if (Contains(T(item))) return true;
    return false;
  }

  template <std::ranges::input_range R>
  bool SetEquals(R&& other) const {
    if (const HashSetSafe* set = SameComparerSet(other)) {
      if (m_count != set->Count()) return false;
      return ContainsAllElements(*set);
    }
    if constexpr (std::ranges::sized_range<R>) {
      if (m_count == 0 && std::ranges::size(other) > 0) return false;
    }
    // Repeats do not matter: 1, 2, 2 equals a set of 1 and 2, with uniqueCount 2 and unfoundCount
    // 0.
    const ElementCount result = CheckUniqueAndUnfoundElements(other, true);
    return result.uniqueCount == m_count && result.unfoundCount == 0;
  }

  // The same operations over a sequence given by pointer, where null is the
  // null-argument failure "other".
#define NET_HASHSET_POINTER_FORM(Result, Name, Const)               \
  template <std::ranges::input_range R>                             \
  Result Name(const R* other) Const {                               \
    if (other == nullptr) throw Rt::ArgumentNullException("other"); \
    return Name(*other);                                            \
  }
  // The third argument is left empty for the operations that change the set. Each form passes
  // *other on to the reference form, so the sequence must be walkable as const.
  NET_HASHSET_POINTER_FORM(void, UnionWith, )
  NET_HASHSET_POINTER_FORM(void, IntersectWith, )
  NET_HASHSET_POINTER_FORM(void, ExceptWith, )
  NET_HASHSET_POINTER_FORM(void, SymmetricExceptWith, )
  NET_HASHSET_POINTER_FORM(bool, IsSubsetOf, const)
  NET_HASHSET_POINTER_FORM(bool, IsProperSubsetOf, const)
  NET_HASHSET_POINTER_FORM(bool, IsSupersetOf, const)
  NET_HASHSET_POINTER_FORM(bool, IsProperSupersetOf, const)
  NET_HASHSET_POINTER_FORM(bool, Overlaps, const)
  NET_HASHSET_POINTER_FORM(bool, SetEquals, const)
#undef NET_HASHSET_POINTER_FORM

  // "Version", "Comparer", "Capacity" and, with tables, "Elements" (the
  // items in slot order). A null record is the null-argument failure "info".
  virtual void GetObjectData(SerializationInfo* info) const {
    if (info == nullptr) throw Rt::ArgumentNullException("info");
    info->AddValue(VersionName, m_version);
    info->AddValue(ComparerName, m_comparer);
    // Capacity 0 stands for a set without tables and goes with no Elements entry. A set emptied by
    // Clear keeps its tables, so it writes its capacity and an empty list.
    info->AddValue(CapacityName, static_cast<std::int32_t>(m_buckets.size()));
    if (!m_buckets.empty()) info->AddValue(ElementsName, ToArray());
  }
  // Rebuilds a set made from a saved record; nothing for any other set.
  virtual void OnDeserialization() {
    if (m_siInfo == nullptr) return;
    const auto capacity = m_siInfo->GetValue<std::int32_t>(CapacityName);
    // The comparer has to be in place before any item is added, because hashes and equality come
    // from it.
    SetComparer(m_siInfo->GetValue<ItemComparer>(ComparerName));
    m_freeList = -1;
    if (capacity != 0) {
      if (capacity < 0)
        throw Rt::OverflowException("Arithmetic operation resulted in an overflow.");
      // The saved capacity is used as it is, without going through GetPrime. If there are more
      // items than that, the adds below grow the tables.
      m_buckets.assign(At(capacity), 0);
      m_slots.assign(At(capacity), Slot{});
      if (!m_siInfo->Contains(ElementsName))
        throw Rt::SerializationException("The keys for this dictionary are missing.");
      for (const T& item : m_siInfo->GetValue<std::vector<T>>(ElementsName)) AddIfNotPresent(item);
    } else {
      m_buckets.clear();
      m_slots.clear();
    }
    // Set after the adds, since each of them raises the version. Dropping the record then makes a
    // second call do nothing.
    m_version = m_siInfo->GetValue<std::int32_t>(VersionName);
    m_siInfo.reset();
  }
  virtual ~HashSetSafe() = default;

  // Items in slot order; never compares versions.
  class Enumerator {
   public:
    explicit Enumerator(const HashSetSafe& set) : set_(&set), version_(set.m_version) {}
    bool MoveNext() {
      while (index_ < set_->m_lastIndex) {
        const Slot& slot = set_->m_slots[At(index_)];
        ++index_;
        if (slot.hashCode >= 0) {
          current_ = slot.value;
          return true;
        }
      }
      // One past m_lastIndex tells the end apart from standing on the last slot: with 3 slots in
      // use, the index is 3 while on the last item and 4 after the end.
      index_ = set_->m_lastIndex + 1;
      current_ = T{};
      return false;
    }
    const T& Current() const noexcept { return current_; }
    // The untyped current element: an invalid-operation failure before the
    // first step and after the end.
    const T& CheckedCurrent() const {
      if (index_ == 0 || index_ == set_->m_lastIndex + 1)
        throw Rt::InvalidOperationException(
            "Operation is not valid due to the current state of the object.");
      return current_;
    }
    Rt::Object UntypedCurrent() const { return Rt::detail::Box<T>(CheckedCurrent()); }
    void Reset() {
      index_ = 0;
      current_ = T{};
    }
    void Dispose() noexcept {}

   private:
    const HashSetSafe* set_;
    std::int32_t index_ = 0;
    std::int32_t version_;  // recorded, compared by nothing
    T current_{};
  };

 private:
  static std::size_t At(std::int32_t i) noexcept { return static_cast<std::size_t>(i); }
  // The length must not be 0. Hash 25 falls into bucket 3 of 11.
  static std::int32_t Bucket(std::int32_t hashCode, std::int32_t length) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(hashCode) %
                                     static_cast<std::uint32_t>(length));
  }
  std::int32_t BucketOf(std::int32_t hashCode) const noexcept {
    return Bucket(hashCode, static_cast<std::int32_t>(m_buckets.size()));
  }

  // The stored comparer and the flag have to change together, because hashing and equality choose
  // their path by the flag. Changing the comparer does not rehash items already stored.
  void SetComparer(ItemComparer comparer) {
    m_comparer = comparer != nullptr ? std::move(comparer) : EqualityComparer<T>::Default();
    defaultComparer_ = m_comparer == EqualityComparer<T>::Default();
  }

  // The sign bit is cleared to keep negative values free for marking freed slots: a hash of -1 is
  // stored as 2147483647. With the default comparer the item's own hash is taken directly, without
  // a call through the comparer.
  std::int32_t InternalGetHashCode(const T& item) const {
    if (detail::IsNull(item)) return 0;
    const std::int32_t hash =
        defaultComparer_ ? detail::OwnHashCode(item) : m_comparer->GetHashCode(item);
    return hash & Lower31BitMask;
  }
  bool ItemEquals(const T& stored, const T& item) const {
    return defaultComparer_ ? detail::OwnEquals(stored, item) : m_comparer->Equals(stored, item);
  }

  void Initialize(std::int32_t capacity) {
    // A capacity of 0 still gives tables, of size 3, the first prime in the list.
    const std::int32_t size = HashHelpers::GetPrime(capacity);
    m_buckets.assign(At(size), 0);
    m_slots.assign(At(size), Slot{});
  }

  // Needs tables, so callers check for them or know that m_count is above 0. Stored hashes are
  // compared first, so equality runs only for items whose full hash matches, not for all that
  // share the bucket.
  std::int32_t InternalIndexOf(const T& item) const {
    const std::int32_t hashCode = InternalGetHashCode(item);
    for (std::int32_t i = m_buckets[At(BucketOf(hashCode))] - 1; i >= 0; i = m_slots[At(i)].next)
      if (m_slots[At(i)].hashCode == hashCode && ItemEquals(m_slots[At(i)].value, item)) return i;
    return -1;
  }

  bool AddIfNotPresent(const T& item) {
    std::int32_t location;
    // AddOrGetLocation cannot work without buckets, so the first item creates the smallest tables.
    if (m_buckets.empty()) Initialize(0);
    return AddOrGetLocation(item, location);
  }

  // Inserts the item (or finds it) and gives its slot.
  bool AddOrGetLocation(const T& item, std::int32_t& location) {
    const std::int32_t hashCode = InternalGetHashCode(item);
    std::int32_t bucket = BucketOf(hashCode);
    for (std::int32_t i = m_buckets[At(bucket)] - 1; i >= 0; i = m_slots[At(i)].next) {
      if (m_slots[At(i)].hashCode == hashCode && ItemEquals(m_slots[At(i)].value, item)) {
        location = i;
        return false;
      }
    }
    std::int32_t index;
    // Freed slots are used before new ones, so a new item may appear in the middle of the slot
    // order instead of at its end.
    if (m_freeList >= 0) {
      index = m_freeList;
      m_freeList = m_slots[At(index)].next;
    } else {
      // Reached only with no freed slot left, so the table really is full here. Growing changes
      // the number of buckets, and the bucket found above would then point to the wrong chain.
      if (m_lastIndex == static_cast<std::int32_t>(m_slots.size())) {
        IncreaseCapacity();
        bucket = BucketOf(hashCode);
      }
      index = m_lastIndex;
      ++m_lastIndex;
    }
    Slot& slot = m_slots[At(index)];
    slot.hashCode = hashCode;
    slot.value = item;
    // The new slot goes to the front of its chain. If the bucket holds 3, next becomes slot 2; if
    // it holds 0, next becomes -1 and ends the chain.
    slot.next = m_buckets[At(bucket)] - 1;
    m_buckets[At(bucket)] = index + 1;
    ++m_count;
    ++m_version;
    location = index;
    return true;
  }

  // Growth happens only when no slot is free, so every copied slot is live
  // and keeps its stored hash.
  void IncreaseCapacity() {
    // The table is full, so m_count equals its length: 3 slots grow to 7, and 7 grow to 17. A size
    // that is not larger means the cap has been reached, and the add fails.
    const std::int32_t newSize = HashHelpers::ExpandPrime(m_count);
    if (newSize <= m_count) throw Rt::ArgumentException("");
    std::vector<Slot> slots(At(newSize));
    std::vector<std::int32_t> buckets(At(newSize), 0);
    // Values whose move could throw are copied if they can be, so a failure here leaves the old
    // table whole. The new arrays take over only in the swaps at the end.
    for (std::int32_t i = 0; i < m_lastIndex; ++i)
      slots[At(i)] = std::move_if_noexcept(m_slots[At(i)]);
    for (std::int32_t i = 0; i < m_lastIndex; ++i) {
      const std::int32_t bucket = Bucket(slots[At(i)].hashCode, newSize);
      slots[At(i)].next = buckets[At(bucket)] - 1;
      buckets[At(bucket)] = i + 1;
    }
    m_slots.swap(slots);
    m_buckets.swap(buckets);
  }

  // Meant for a newly built set with the source's comparer: it leaves the comparer alone, and an
  // empty source changes nothing.
  void CopyFrom(const HashSetSafe& source) {
    const std::int32_t count = source.m_count;
    if (count == 0) return;
    const auto capacity = static_cast<std::int32_t>(source.m_buckets.size());
    // Tables that fit the item count are copied whole, freed slots and free list included. With 3
    // items the limit is ExpandPrime(4), which is 11: a table of 11 is copied as it is, while one
    // of 17 is packed into a table of 3.
    if (HashHelpers::ExpandPrime(count + 1) >= capacity) {
      m_buckets = source.m_buckets;
      m_slots = source.m_slots;
      m_lastIndex = source.m_lastIndex;
      m_freeList = source.m_freeList;
    } else {
      Initialize(count);
      std::int32_t index = 0;
      // Packing keeps the slot order and leaves out freed slots, so the free list stays empty.
      // Stored hashes are reused, and only the buckets are worked out again.
      for (std::int32_t i = 0; i < source.m_lastIndex; ++i) {
        const Slot& from = source.m_slots[At(i)];
        if (from.hashCode < 0) continue;
        Slot& slot = m_slots[At(index)];
        slot.hashCode = from.hashCode;
        slot.value = from.value;
        const std::int32_t bucket = BucketOf(from.hashCode);
        slot.next = m_buckets[At(bucket)] - 1;
        m_buckets[At(bucket)] = index + 1;
        ++index;
      }
      m_lastIndex = index;
    }
    m_count = count;
  }

  template <typename R>
  const HashSetSafe* SameComparerSet(const R& other) const {
    // The exact type is tested at compile time. A set of another item type or a class derived from
    // this one gives null and is treated as a plain sequence.
    if constexpr (std::is_same_v<std::remove_cvref_t<R>, HashSetSafe>) {
      if (AreEqualityComparersEqual(*this, other)) return &other;
    }
    return nullptr;
  }
  template <typename R>
  bool IsThisSet(const R& other) const {
    // Compares addresses, not contents: an equal but separate set does not count.
    if constexpr (std::is_same_v<std::remove_cvref_t<R>, HashSetSafe>) return &other == this;
    return false;
  }

  bool IsSubsetOfSameComparerSet(const HashSetSafe& other) const {
    for (const T& item : *this)
      if (!other.Contains(item)) return false;
    return true;
  }
  template <typename R>
  bool ContainsAllElements(R& other) const {
    for (const auto& item : other)
      if (!Contains(T(item))) return false;
    return true;
  }

  // Marks in bit words for the slots below lastIndex: on the stack up to
  // StackAllocThreshold words, else in an array.
  template <typename F>
  void WithMarks(std::int32_t lastIndex, F&& use) const {
    const std::int32_t words = BitHelper::ToIntArrayLength(lastIndex);
    if (words <= StackAllocThreshold) {
      // Both kinds of storage start zeroed, so no slot is marked at first. They last only as long
      // as the call to use, so the marks must not be kept beyond it.
      std::array<std::int32_t, StackAllocThreshold> stack{};
      BitHelper marks(stack.data(), words);
      use(marks);
    } else {
      std::vector<std::int32_t> array(At(words), 0);
      BitHelper marks(array, words);
      use(marks);
    }
  }

  template <typename R>
  ElementCount CheckUniqueAndUnfoundElements(R& other, bool returnIfUnfound) const {
    ElementCount result;
    // Without items there may be no tables to look into, so the lookups are skipped. It is enough
    // to know whether other has any element, and one step tells that.
    if (m_count == 0) {
      for ([[maybe_unused]] const auto& item : other) {
        result.unfoundCount = 1;
        break;
      }
      return result;
    }
    WithMarks(m_lastIndex, [&](BitHelper& marks) {
      for (const auto& item : other) {
        const std::int32_t index = InternalIndexOf(T(item));
        if (index >= 0) {
          // A repeated element finds its slot already marked and is not counted again, which is
          // what lets callers compare uniqueCount with m_count.
          if (!marks.IsMarked(index)) {
            marks.MarkBit(index);
            ++result.uniqueCount;
          }
        } else {
          ++result.unfoundCount;
          if (returnIfUnfound) break;
        }
      }
    });
    return result;
  }

  std::vector<std::int32_t> m_buckets;  // 1 + head slot; 0 = empty chain
  std::vector<Slot> m_slots;
  std::int32_t m_count = 0;
  // One past the highest slot handed out. It drops back when the set becomes empty or is trimmed.
  std::int32_t m_lastIndex = 0;
  // Slot to reuse first, or -1 when no slot is free.
  std::int32_t m_freeList = -1;
  ItemComparer m_comparer;
  // True while m_comparer is the default comparer of T; kept by SetComparer.
  bool defaultComparer_ = true;
  // Raised by adds and removals and saved with the set; no check in this class depends on it.
  std::int32_t m_version = 0;
  // Recursive, so a thread already inside Add or Remove can take it again. Declaring the copy
  // operations keeps move operations from being generated, so a set never loses its mutex.
  std::unique_ptr<std::recursive_mutex> syncRoot;
  // Set only between the deserializing constructor and the end of OnDeserialization.
  std::shared_ptr<SerializationInfo> m_siInfo;
};

}  // namespace Net::System

// "Net.System.HashSetSafe`1[T]", a set walked in slot order.
template <typename T>
struct Net::Rt::TypeDescriber<Net::System::HashSetSafe<T>> {
  static void Describe(TypeBuilder<Net::System::HashSetSafe<T>>& b) {
    using Set = Net::System::HashSetSafe<T>;
    // The operations work on untyped pointers, so the caller must pass a set with exactly this
    // item type. Adding goes through the locked Add and drops its result, so a repeated item is
    // ignored silently.
    Type::CollectionOps ops;
    ops.Count = [](const void* set) { return static_cast<const Set*>(set)->Count(); };
    ops.ForEach = [](const void* set, const std::function<void(const Object&)>& f) {
      for (const T& item : *static_cast<const Set*>(set)) f(detail::Box<T>(item));
    };
    ops.Add = [](void* set, const Object& item) {
      static_cast<Set*>(set)->Add(detail::Unbox<T>(item));
    };
    // The integer argument is ignored: the new set starts without tables and with the default
    // comparer.
    ops.Create = [](int) { return Object(Set()); };
    b.Generic("Net.System.HashSetSafe`1", {TypeOf<T>()}, TypeKind::Set).Collection(std::move(ops));
  }
};
