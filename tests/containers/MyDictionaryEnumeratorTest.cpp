/*
 * Checks how MyDictionary's enumerators and its key and value views behave, above all when the map
 * changes during a walk. An enumerator moves through the slots by position and does not fail after
 * a change; it yields whatever the slots ahead hold when it gets there. Expected orders therefore
 * follow from slot use: new keys go to the end unless a freed slot is waiting, and the last freed
 * slot is taken first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "containers/MyDictionary.h"
#include "platform/runtime/Exceptions.h"

namespace {

using Net::System::MyDictionary;
using IntMap = MyDictionary<int, int>;

TEST(MyDictionaryEnumeratorTest, RemovingEachYieldedEntryVisitsEveryEntryOnce) {
  MyDictionary<int, int> map;
  for (int i = 0; i < 20; ++i) map.Add(i, i);
  auto e = map.GetEnumerator();
  std::vector<int> seen;
  while (e.MoveNext()) {
    seen.push_back(e.Current().Key);
    // Removing the current entry frees its slot without moving the others, so the walk neither
    // skips nor repeats.
    map.Remove(e.Current().Key);
  }
  EXPECT_EQ(seen.size(), 20u);
  EXPECT_EQ(map.Count(), 0);
  // The current pair is the empty pair after the end.
  EXPECT_EQ(e.Current().Key, 0);
  EXPECT_EQ(e.Current().Value, 0);
  EXPECT_EQ(e.RetType(), IntMap::Enumerator::KeyValuePair);
}

TEST(MyDictionaryEnumeratorTest, EmptyMapsEndAtOnce) {
  // Built with capacity 0, this map has no entries to walk, and neither has the default one; both
  // must end without a failure.
  MyDictionary<int, int> none(0);
  MyDictionary<int, int> empty;
  EXPECT_FALSE(none.GetEnumerator().MoveNext());
  EXPECT_FALSE(empty.GetEnumerator().MoveNext());
  EXPECT_FALSE(empty.Keys().GetEnumerator().MoveNext());
  EXPECT_FALSE(none.Values().GetEnumerator().MoveNext());
}

// At the end the enumerator stands one past the next free slot. With slots 0 to 4 taken it stands
// at 6: one more key fills slot 5 and is missed, while a second fills slot 6 and is yielded.
TEST(MyDictionaryEnumeratorTest, EndedEnumeratorResumesOnlyWhenTwoSlotsWereTaken) {
  struct Case {
    int added;
    bool yields;
    int key;
  } cases[] = {{1, false, 0}, {2, true, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.added);
    MyDictionary<int, int> map;
    for (int i = 0; i < 5; ++i) map.Add(i, i);  // slots 0 to 4
    auto e = map.GetEnumerator();
    // The empty body runs the enumerator to its end, which is the state under test.
    while (e.MoveNext()) {
    }
    for (int i = 0; i < c.added; ++i) map.Add(5 + i, 5 + i);
    EXPECT_EQ(e.MoveNext(), c.yields);
    if (c.yields) {
      EXPECT_EQ(e.Current().Key, c.key);  // slot 5 is passed over
    }
  }
}

TEST(MyDictionaryEnumeratorTest, ChangesAheadOfTheWalkAreSeen) {
  MyDictionary<int, int> map;
  for (int i = 0; i < 4; ++i) map.Add(i, i);
  // Leaves slot 3 free. Slot 1 is freed later, so key 7 takes slot 1 first and key 10 then takes
  // slot 3.
  map.Remove(3);
  auto e = map.GetEnumerator();
  ASSERT_TRUE(e.MoveNext());
  EXPECT_EQ(e.Current().Key, 0);
  map.Item(2, 20);                              // replaced ahead of the walk
  map.Remove(1);                                // removed ahead: skipped
  map.Add(7, 7);                                // takes freed slot 1, the walk's next slot
  for (int i = 10; i < 30; ++i) map.Add(i, i);  // growth keeps slot order
  std::vector<std::pair<int, int>> rest;
  while (e.MoveNext()) rest.emplace_back(e.Current().Key, e.Current().Value);
  ASSERT_GE(rest.size(), 3u);
  EXPECT_EQ(rest[0], std::make_pair(7, 7));
  EXPECT_EQ(rest[1], std::make_pair(2, 20));
  // Keys 7 and 2, then the twenty keys 10 to 29; key 0 was yielded before the changes.
  EXPECT_EQ(rest.size(), 22u);
  map.Clear();
  // Reset works after changes, and even after Clear; it goes back to the first slot, where nothing
  // is left.
  e.Reset();
  EXPECT_FALSE(e.MoveNext());
}

TEST(MyDictionaryEnumeratorTest, KeyViewEnumeratorSurvivesChanges) {
  MyDictionary<std::string, int> map;
  map.Add("a", 1);
  map.Add("b", 2);
  auto keys = map.Keys().GetEnumerator();
  ASSERT_TRUE(keys.MoveNext());
  EXPECT_EQ(keys.Current(), "a");
  map.Add("c", 3);
  map.Remove("b");
  // "b" was ahead of the walk when it was removed, so the next key is "c", added after the walk
  // began.
  ASSERT_TRUE(keys.MoveNext());
  EXPECT_EQ(keys.Current(), "c");
  EXPECT_FALSE(keys.MoveNext());
  // After the end the current key is the default value, not the last key yielded.
  EXPECT_EQ(keys.Current(), "");
  keys.Reset();
  ASSERT_TRUE(keys.MoveNext());
  EXPECT_EQ(keys.Current(), "a");
}

TEST(MyDictionaryEnumeratorTest, ViewsAreReadOnly) {
  MyDictionary<int, int> map;
  map.Add(1, 1);
  // Runs one call and compares the failure's identifier, which differs between the key view and
  // the value view. An exception of another type is not caught here and fails the test.
  auto expectRefused = [](auto&& f, const char* identifier) {
    try {
      f();
      ADD_FAILURE() << "no failure";
    } catch (const Net::Rt::NotSupportedException& e) {
      EXPECT_STREQ(e.what(), identifier);
    }
  };
  expectRefused([&] { map.Keys().Add(2); }, "NotSupported_KeyCollectionSet");
  // Refused although key 1 is present, so the view rejects the call itself and not a missing key.
  expectRefused([&] { map.Keys().Remove(1); }, "NotSupported_KeyCollectionSet");
  expectRefused([&] { map.Values().Clear(); }, "NotSupported_ValueCollectionSet");
  expectRefused([&] { map.Values().Add(1); }, "NotSupported_ValueCollectionSet");
  EXPECT_TRUE(map.Keys().IsReadOnly());
  EXPECT_TRUE(map.Values().IsReadOnly());
  EXPECT_EQ(map.Count(), 1);
  EXPECT_TRUE(map.Keys().Contains(1));
  EXPECT_TRUE(map.Values().Contains(1));
  EXPECT_FALSE(map.Values().Contains(2));
  EXPECT_THROW(IntMap::KeyCollection(nullptr), Net::Rt::ArgumentNullException);
}

TEST(MyDictionaryEnumeratorTest, ViewCopyToChecksInOrder) {
  MyDictionary<int, int> map;
  for (int i = 0; i < 3; ++i) map.Add(i, i + 10);
  std::vector<int> three(3);
  try {
    // Offset 1 is inside the array but leaves two places for three values.
    map.Values().CopyTo(three, 1);
    FAIL();
  } catch (const Net::Rt::ArgumentException& e) {
    EXPECT_STREQ(e.what(), "Arg_ArrayPlusOffTooSmall");
  }
  try {
    // Offset 4 leaves too little room as well, but it lies past the length of 3, and that check
    // comes first.
    map.Values().CopyTo(three, 4);
    FAIL();
  } catch (const Net::Rt::ArgumentOutOfRangeException& e) {
    EXPECT_EQ(e.ParamName(), "index");
  }
  map.Values().CopyTo(three, 0);
  EXPECT_EQ(three, (std::vector<int>{10, 11, 12}));
  std::vector<int> keys(4);
  map.Keys().CopyTo(keys, 1);
  // The first 0 is the untouched place before the offset; the second is key 0.
  EXPECT_EQ(keys, (std::vector<int>{0, 0, 1, 2}));
}

TEST(MyDictionaryEnumeratorTest, RangeForWalksSlotOrderAndWritesValues) {
  MyDictionary<int, std::string> map;
  map.Add(3, "c");
  map.Add(1, "a");
  map.Add(2, "b");
  map.Remove(3);
  map.Add(4, "d");
  // Written without a reference, yet the change reaches the map, because value refers to the
  // stored entry.
  for (auto [key, value] : map) value += "!";
  std::vector<std::string> walked;
  for (const auto& [key, value] : std::as_const(map)) walked.push_back(std::to_string(key) + value);
  // Key 3 had slot 0, and key 4 took it over after the removal, so 4 comes before 1 and 2.
  EXPECT_EQ(walked, (std::vector<std::string>{"4d!", "1a!", "2b!"}));
  std::vector<int> keys;
  for (int key : map.Keys()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<int>{4, 1, 2}));
  // The value view refuses adding and clearing, but existing values can still be written through
  // it.
  for (auto& value : map.Values()) value = "x";
  EXPECT_EQ(map.Item(1), "x");
}

}  // namespace
