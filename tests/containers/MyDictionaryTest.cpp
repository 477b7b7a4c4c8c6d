/*
 * Checks MyDictionary itself: growth, adding and replacing, missing and null keys, slot reuse,
 * copying and serialization. The small helpers read the table length and version out of the data
 * the map writes for serialization, so inner state can be checked without dedicated accessors.
 * Entries are walked in slot order, and freed slots are reused last freed first, which decides
 * most of the expected key lists. A deserialized map is built in two steps: the constructor takes
 * the stored data, and OnDeserialization fills the entries.
 */
#include "containers/MyDictionary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "containers/SerializationInfo.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"

namespace Game {

// Has a registered type name, while Plain and PlainChild do not; the duplicate-key test needs both
// kinds. The virtual destructors make the types polymorphic, so the run-time type can be found
// through a pointer to the base.
struct Described {
  virtual ~Described() = default;
};
struct Plain {
  virtual ~Plain() = default;
};
struct PlainChild : Plain {};

}  // namespace Game

NET_TYPE(Game::Described, "Game.Described") { b.Class(); }

namespace {

using Net::System::MyDictionary;
using Net::System::SerializationInfo;

// Returns 0 for a map that has no tables yet, as the capacity-zero test relies on.
template <typename K, typename V>
std::int32_t TableLength(const MyDictionary<K, V>& map) {
  SerializationInfo info;
  map.GetObjectData(&info);
  return info.GetValue<std::int32_t>("HashSize");
}

// Reads the map's change counter, which the Clear and round-trip tests compare before and after.
template <typename K, typename V>
std::int32_t VersionOf(const MyDictionary<K, V>& map) {
  SerializationInfo info;
  map.GetObjectData(&info);
  return info.GetValue<std::int32_t>("Version");
}

// Copies the keys in slot order, which matches insertion order only while no freed slot has been
// reused.
template <typename K, typename V>
std::vector<K> KeysInOrder(const MyDictionary<K, V>& map) {
  std::vector<K> keys;
  for (auto [key, value] : map) keys.push_back(key);
  return keys;
}

TEST(MyDictionaryTest, GrowsThroughThePrimeSequence) {
  MyDictionary<int, int> map;
  EXPECT_EQ(TableLength(map), 3);
  // Entry i is the length after i + 1 keys. A table takes as many keys as it has slots, so the
  // fourth key grows 3 to 7 and the eighth grows 7 to 17.
  const std::int32_t expected[] = {3, 3, 3, 7, 7, 7, 7, 17, 17};
  for (int i = 0; i < 9; ++i) {
    map.Add(i, i);
    EXPECT_EQ(TableLength(map), expected[i]) << "after key " << i + 1;
  }
  for (int i = 9; i < 40; ++i) map.Add(i, i);
  EXPECT_EQ(TableLength(map), 89);  // 3, 7, 17, 37, 89
  // Growth places the keys anew, so every key added before a growth step must still be found.
  for (int i = 0; i < 40; ++i) EXPECT_EQ(map.Item(i), i);
}

TEST(MyDictionaryTest, TryAddAndTheIndexerAreUpserts) {
  MyDictionary<int, std::string> map;
  std::string old = "untouched";
  // True means the key was new. The last argument receives the replaced value, or the default when
  // there was none, so "untouched" is overwritten.
  EXPECT_TRUE(map.TryAdd(1, "a", old));
  EXPECT_EQ(old, "");
  // False reports that the key was present, not that the call failed: the value is now "b".
  EXPECT_FALSE(map.TryAdd(1, "b"));
  EXPECT_EQ(map.Item(1), "b");
  EXPECT_FALSE(map.TryAdd(1, "c", old));
  EXPECT_EQ(old, "b");
  EXPECT_EQ(map[1], "c");
  // Item with two arguments writes: it replaces the value of key 1 and inserts key 2.
  map.Item(1, "d");
  map.Item(2, "e");
  EXPECT_EQ(map.Item(1), "d");
  EXPECT_EQ(map.Item(2), "e");
  EXPECT_EQ(map.Count(), 2);
}

TEST(MyDictionaryTest, AddOfAPresentKeyFailsWithTheDuplicateText) {
  MyDictionary<int, int> map;
  map.Add(7, 1);
  try {
    // Add is the strict one: where TryAdd would replace, it throws and leaves the stored 1 in
    // place.
    map.Add(7, 2);
    FAIL() << "no failure";
  } catch (const Net::Rt::Exception& e) {
    EXPECT_STREQ(e.KindName(), "System.Exception");
    EXPECT_STREQ(e.what(), "已经有7键存在!, 添加失败!");
  }
  EXPECT_EQ(map.Item(7), 1);
  EXPECT_EQ(map.Count(), 1);

  // The key's text: its own, a described object's type name, else the
  // readable C++ name of its run-time type.
  auto duplicateText = [](auto key) {
    // The map's key type follows the argument, so one lambda covers text keys and shared pointers.
    MyDictionary<decltype(key), int> m;
    m.Add(key, 1);
    try {
      m.Add(key, 2);
    } catch (const Net::Rt::Exception& e) {
      return std::string(e.what());
    }
    return std::string("no failure");
  };
  EXPECT_EQ(duplicateText(std::string("hero")), "已经有hero键存在!, 添加失败!");
  EXPECT_EQ(duplicateText(std::make_shared<Game::Described>()),
            "已经有Game.Described键存在!, 添加失败!");
  // The key is held as a pointer to Plain, yet the text names PlainChild, so the object's run-time
  // type decides.
  EXPECT_EQ(duplicateText(std::shared_ptr<Game::Plain>(std::make_shared<Game::PlainChild>())),
            "已经有Game::PlainChild键存在!, 添加失败!");
}

TEST(MyDictionaryTest, MissingAndNullKeys) {
  MyDictionary<std::shared_ptr<int>, int> map;
  const auto key = std::make_shared<int>(1);
  map.Add(key, 5);
  // Pointer keys compare by identity: another pointer to an equal int is not found.
  EXPECT_THROW(map.Item(std::make_shared<int>(1)), Net::Rt::KeyNotFoundException);
  EXPECT_THROW(map.Item(nullptr), Net::Rt::KeyNotFoundException);
  int value = -1;
  // Lookups treat a null key as missing, and a failed TryGetValue resets value to 0 instead of
  // leaving -1.
  EXPECT_FALSE(map.TryGetValue(nullptr, value));
  EXPECT_EQ(value, 0);
  EXPECT_FALSE(map.ContainsKey(nullptr));
  EXPECT_EQ(map.GetValueOrDefault(nullptr), 0);
  // Changing the map with a null key throws, and Remove and Add do so with different exception
  // types.
  EXPECT_THROW(map.Remove(nullptr), Net::Rt::ArgumentNullException);
  EXPECT_THROW(map.Add(nullptr, 1), Net::Rt::NullReferenceException);
  EXPECT_EQ(map.Count(), 1);
  std::int32_t index = -5;
  EXPECT_TRUE(map.TryGetValue(key, value, index));
  EXPECT_EQ(value, 5);
  // The index output is the slot of the entry; the first key added sits in slot 0.
  EXPECT_EQ(index, 0);
}

TEST(MyDictionaryTest, FreedSlotsAreReusedLastFreedFirst) {
  MyDictionary<std::string, int> map;
  map.Add("A", 1);
  map.Add("B", 2);
  map.Add("C", 3);
  EXPECT_TRUE(map.Remove("A"));
  EXPECT_TRUE(map.Remove("B"));
  // Slot 1 was freed last, so "D" takes it and "E" gets slot 0. "C" never moved, which gives E, D,
  // C.
  map.Add("D", 4);
  map.Add("E", 5);
  EXPECT_EQ(KeysInOrder(map), (std::vector<std::string>{"E", "D", "C"}));
  std::vector<int> values;
  for (int v : map.Values()) values.push_back(v);
  EXPECT_EQ(values, (std::vector<int>{5, 4, 3}));
}

TEST(MyDictionaryTest, CapacityZeroHasNoTablesUntilTheFirstAdd) {
  // Lookup, removal and walking must all cope with a table of length 0, where a hash cannot be
  // reduced to a bucket.
  MyDictionary<int, int> map(0);
  EXPECT_EQ(TableLength(map), 0);
  EXPECT_FALSE(map.ContainsKey(1));
  EXPECT_FALSE(map.Remove(1));
  EXPECT_EQ(map.Count(), 0);
  EXPECT_EQ(map.begin(), map.end());
  EXPECT_FALSE(map.GetEnumerator().MoveNext());
  map.Add(1, 1);
  EXPECT_EQ(TableLength(map), 3);
  using IntMap = MyDictionary<int, int>;
  // The alias keeps the comma between the template arguments out of the macro, which would split
  // on it.
  EXPECT_THROW(IntMap(-1), Net::Rt::ArgumentOutOfRangeException);
  // A requested capacity is rounded up to a prime, here 20 to 23.
  EXPECT_EQ(TableLength(MyDictionary<int, int>(20)), 23);
}

TEST(MyDictionaryTest, ClearBumpsTheVersionOnlyWhenSlotsWereTaken) {
  MyDictionary<int, int> map;
  const std::int32_t v0 = VersionOf(map);
  map.Clear();
  EXPECT_EQ(VersionOf(map), v0);
  map.Add(1, 1);
  map.Add(2, 2);
  map.Remove(1);
  map.Remove(2);
  const std::int32_t v1 = VersionOf(map);
  // The count is already 0, but two slots have been used, so this Clear has work to do and raises
  // the version by one. The next one finds nothing used and leaves the version alone.
  map.Clear();
  EXPECT_EQ(VersionOf(map), v1 + 1);
  map.Clear();
  EXPECT_EQ(VersionOf(map), v1 + 1);
  // The freed slots are fresh again: new keys come in insertion order.
  map.Add(3, 3);
  map.Add(4, 4);
  // Had Clear kept the freed slots, key 3 would take slot 1 and key 4 slot 0, and the order would
  // be 4, 3.
  EXPECT_EQ(KeysInOrder(map), (std::vector<int>{3, 4}));
}

TEST(MyDictionaryTest, LongChainOfTextKeysKeepsTheComparer) {
  // The table must not grow during the test: another length would spread the chosen keys over
  // several buckets and break up the chain.
  MyDictionary<std::string, int> map(200);  // 239 slots, no growth below 239 keys
  ASSERT_EQ(TableLength(map), 239);
  std::vector<std::string> keys;
  for (int i = 0; keys.size() < 110; ++i) {
    std::string key = "k" + std::to_string(i);
    // Keeps just the keys that fall into bucket 0. The mask clears the sign bit, so the remainder
    // cannot be negative.
    if ((Net::System::detail::OwnHashCode(key) & 0x7FFFFFFF) % 239 == 0) keys.push_back(key);
  }
  const auto comparer = map.Comparer();
  for (std::size_t i = 0; i < keys.size(); ++i) map.Add(keys[i], static_cast<int>(i));
  // The map must still use the very comparer object it had before the long chain was built.
  EXPECT_EQ(map.Comparer(), comparer);
  for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(map.Item(keys[i]), static_cast<int>(i));
}

// Hashes otherwise than the key's own hash but agrees on equality.
class OffsetComparer final : public Net::System::IEqualityComparer<int> {
 public:
  // Equal keys still get equal hashes, which a hash table needs to find them again.
  bool Equals(const int& x, const int& y) const override { return x == y; }
  std::int32_t GetHashCode(const int& obj) const override { return obj + 1; }
};

TEST(MyDictionaryTest, RemovalFindsWhatLookupFindsWhateverTheComparerHashes) {
  MyDictionary<int, int> map(std::make_shared<OffsetComparer>());
  for (int i = 0; i < 10; ++i) map.Add(i, i);
  for (int i = 0; i < 10; ++i) {
    // Checked before the removal so that a failure below points at the removal. If the two used
    // different hashes, TryRemove would search another bucket and miss a key that lookup finds.
    ASSERT_TRUE(map.ContainsKey(i));
    int value = -1;
    EXPECT_TRUE(map.TryRemove(i, value)) << i;
    EXPECT_EQ(value, i);
  }
  EXPECT_EQ(map.Count(), 0);
}

TEST(MyDictionaryTest, ContainsValueAndPairOperations) {
  MyDictionary<int, std::string> map;
  map.Add(1, "one");
  map.Add({2, "two"});
  EXPECT_TRUE(map.ContainsValue("two"));
  EXPECT_FALSE(map.ContainsValue("three"));
  EXPECT_TRUE(map.Contains({1, "one"}));
  EXPECT_FALSE(map.Contains({1, "uno"}));
  // Removing a pair needs the value to match as well as the key, so this leaves key 1 in place for
  // the next call.
  EXPECT_FALSE(map.Remove({1, "uno"}));
  EXPECT_TRUE(map.Remove({1, "one"}));
  EXPECT_EQ(map.Count(), 1);
}

TEST(MyDictionaryTest, CopyToChecksInOrder) {
  MyDictionary<int, int> map;
  for (int i = 0; i < 3; ++i) map.Add(i, i * 10);
  std::vector<Net::System::KeyValuePair<int, int>> array(4);
  map.CopyTo(array, 1);
  // Place 0 lies before the offset and stays at its default, while place 1 holds the copied key 0.
  // Key 2 lands in place 3 with the value 20.
  EXPECT_EQ(array[0].Key, 0);
  EXPECT_EQ(array[1].Key, 0);
  EXPECT_EQ(array[3].Value, 20);
  EXPECT_THROW(map.CopyTo(array, -1), Net::Rt::ArgumentOutOfRangeException);
  // Offset 5 is past the length of 4 and is reported as out of range, before the question of room
  // arises. Offset 2 passes that check but leaves two places for three entries.
  EXPECT_THROW(map.CopyTo(array, 5), Net::Rt::ArgumentOutOfRangeException);
  try {
    map.CopyTo(array, 2);
    FAIL();
  } catch (const Net::Rt::ArgumentException& e) {
    EXPECT_STREQ(e.what(), "Arg_ArrayPlusOffTooSmall");
  }
}

TEST(MyDictionaryTest, ConstructionFromASourceCompactsInSlotOrder) {
  MyDictionary<int, int> source;
  for (int i = 0; i < 5; ++i) source.Add(i, i);
  source.Remove(1);
  source.Add(9, 9);  // takes slot 1
  MyDictionary<int, int> copy(&source);
  // Key 9 sits in the slot that key 1 gave up, and the copy keeps that place in the order.
  EXPECT_EQ(KeysInOrder(copy), (std::vector<int>{0, 9, 2, 3, 4}));
  EXPECT_EQ(TableLength(copy), 7);
  using IntMap = MyDictionary<int, int>;
  const IntMap* none = nullptr;
  // Braces are needed: with parentheses the statement would declare a new variable called none
  // instead of constructing from the null pointer.
  EXPECT_THROW(IntMap{none}, Net::Rt::ArgumentNullException);
  MyDictionary<int, int> moved(std::move(copy));
  EXPECT_EQ(KeysInOrder(moved), (std::vector<int>{0, 9, 2, 3, 4}));
  // The view must count the entries of the new map, so it has to be tied to moved and not to the
  // source of the move.
  EXPECT_EQ(moved.Keys().Count(), 5);
}

TEST(MyDictionaryTest, SyncRootIsOneObject) {
  MyDictionary<int, int> map;
  EXPECT_EQ(&map.SyncRoot(), &map.SyncRoot());
  // A view hands out the map's own lock object, so locking through either one excludes the other.
  EXPECT_EQ(&map.Keys().SyncRoot(), &map.SyncRoot());
  EXPECT_FALSE(map.IsSynchronized());
  EXPECT_FALSE(map.IsReadOnly());
}

TEST(MyDictionaryTest, SerializationRoundTripKeepsSlotOrderAndVersion) {
  MyDictionary<std::string, int> map;
  map.Add("a", 1);
  map.Add("b", 2);
  map.Add("c", 3);
  // Frees slot 0 for "d", so slot order now differs from insertion order and the round trip has to
  // keep it.
  map.Remove("a");
  map.Add("d", 4);
  auto info = std::make_shared<SerializationInfo>();
  map.GetObjectData(info.get());
  EXPECT_EQ(info->Names(),
            (std::vector<std::string>{"Version", "Comparer", "HashSize", "KeyValuePairs"}));

  MyDictionary<std::string, int> restored(info, Net::System::StreamingContext{});
  // The constructor does not add entries; they appear once OnDeserialization runs.
  EXPECT_EQ(restored.Count(), 0);
  restored.OnDeserialization();
  EXPECT_EQ(KeysInOrder(restored), (std::vector<std::string>{"d", "b", "c"}));
  // The version is the stored one, not a count of the inserts made while restoring.
  EXPECT_EQ(VersionOf(restored), VersionOf(map));
  EXPECT_EQ(TableLength(restored), TableLength(map));
  restored.Add("e", 5);
  restored.OnDeserialization();  // already completed: nothing happens
  // The entries d, b and c plus the later "e": a second completion must neither reload the stored
  // pairs nor drop the new key.
  EXPECT_EQ(restored.Count(), 4);
}

TEST(MyDictionaryTest, DeserializationFailures) {
  {
    auto info = std::make_shared<SerializationInfo>();
    info->AddValue("Version", 1);
    info->AddValue("Comparer", Net::System::EqualityComparer<int>::Default());
    // A nonzero table length means pairs are expected, so their absence is an error.
    info->AddValue("HashSize", 7);
    MyDictionary<int, int> map(info, {});
    try {
      map.OnDeserialization();
      FAIL();
    } catch (const Net::Rt::SerializationException& e) {
      EXPECT_STREQ(e.what(), "Serialization_MissingKeys");
    }
  }
  {
    auto info = std::make_shared<SerializationInfo>();
    info->AddValue("Version", 1);
    info->AddValue("Comparer", std::string("not a comparer"));
    // With length 0 no pairs are required, which leaves the wrongly typed comparer as the cause of
    // the failure.
    info->AddValue("HashSize", 0);
    MyDictionary<int, int> map(info, {});
    // The wrong type is noticed on completion; building the map from the same data does not throw.
    EXPECT_THROW(map.OnDeserialization(), Net::Rt::InvalidCastException);
    (void)map;
  }
  {
    // A null key among the stored pairs of a map with object keys.
    using Key = std::shared_ptr<int>;
    auto info = std::make_shared<SerializationInfo>();
    info->AddValue("Version", 1);
    info->AddValue("Comparer", Net::System::EqualityComparer<Key>::Default());
    info->AddValue("HashSize", 3);
    // The valid pair comes first, so it is already in the map when the null key stops the loading.
    info->AddValue("KeyValuePairs", std::vector<Net::System::KeyValuePair<Key, int>>{
                                        {std::make_shared<int>(1), 1}, {nullptr, 2}});
    MyDictionary<Key, int> map(info, {});
    try {
      map.OnDeserialization();
      FAIL();
    } catch (const Net::Rt::SerializationException& e) {
      EXPECT_STREQ(e.what(), "Serialization_NullKey");
    }
    EXPECT_EQ(map.Count(), 1);  // pairs before the failure stay
  }
  MyDictionary<int, int> map;
  EXPECT_THROW(map.GetObjectData(nullptr), Net::Rt::ArgumentNullException);
}

}  // namespace
