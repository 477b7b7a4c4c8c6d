/*
 * Checks the hash set's contents, its table size and its version across growth, removal, set
 * algebra, trimming and restoring. Table size and version are read from the record that
 * GetObjectData writes. Many expected arrays also fix the slot order, since ToArray lists items by
 * slot and freed slots are taken again. BitHelper, the bit marker over an array of words, has its
 * own test near the end.
 */
#include "containers/HashSetSafe.h"

#include "UnsizedSequence.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "containers/BitHelper.h"
#include "containers/SerializationInfo.h"
#include "platform/runtime/Exceptions.h"

namespace {

using Net::System::HashSetSafe;

// Saves the set into a temporary record and reads the table size back. 0 means that no tables
// exist yet.
template <typename T>
std::int32_t TableLength(const HashSetSafe<T>& set) {
  Net::System::SerializationInfo info;
  set.GetObjectData(&info);
  return info.GetValue<std::int32_t>("Capacity");
}

// Gets the change counter the same way, so a test can tell whether a call counted as a change.
template <typename T>
std::int32_t VersionOf(const HashSetSafe<T>& set) {
  Net::System::SerializationInfo info;
  set.GetObjectData(&info);
  return info.GetValue<std::int32_t>("Version");
}

using containers_test::UnsizedSequence;

TEST(HashSetSafeTest, TablesAppearAtTheFirstAddAndGrow) {
  HashSetSafe<int> set;
  EXPECT_EQ(TableLength(set), 0);
  EXPECT_FALSE(set.Contains(1));
  EXPECT_FALSE(set.Remove(1));
  EXPECT_EQ(set.Count(), 0);
  // The first item creates 3 slots. The fourth finds them full, and twice 3 is 6, for which the
  // next prime size is 7.
  EXPECT_TRUE(set.Add(1));
  EXPECT_EQ(TableLength(set), 3);
  set.Add(2);
  set.Add(3);
  set.Add(4);
  EXPECT_EQ(TableLength(set), 7);
  const std::int32_t version = VersionOf(set);
  // A duplicate is refused without counting as a change.
  EXPECT_FALSE(set.Add(4));
  EXPECT_EQ(VersionOf(set), version);
}

TEST(HashSetSafeTest, FreedSlotsAreReused) {
  HashSetSafe<std::string> set;
  set.Add("only");
  set.Remove("only");
  set.Add("again");
  EXPECT_EQ(set.ToArray(), (std::vector<std::string>{"again"}));  // slot 0
  set.Add("b");
  set.Add("c");
  set.Remove("b");
  set.Add("d");  // takes b's slot
  EXPECT_EQ(set.ToArray(), (std::vector<std::string>{"again", "d", "c"}));
}

TEST(HashSetSafeTest, CapacityAndConstruction) {
  EXPECT_THROW(HashSetSafe<int>(-1, nullptr), Net::Rt::ArgumentOutOfRangeException);
  EXPECT_EQ(TableLength(HashSetSafe<int>(0, nullptr)), 0);
  // The requested 10 is raised to the prime size 11.
  EXPECT_EQ(TableLength(HashSetSafe<int>(10)), 11);
  const std::vector<int> tenEqual(10, 5);
  HashSetSafe<int> fromEqual(tenEqual);
  EXPECT_EQ(fromEqual.Count(), 1);
  EXPECT_EQ(TableLength(fromEqual), 3);  // 11 slots for one item are trimmed
  const std::vector<int>* none = nullptr;
  try {
    HashSetSafe<int> bad(none);
    FAIL();
  } catch (const Net::Rt::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "collection");
  }
  HashSetSafe<int> source;
  for (int i = 0; i < 5; ++i) source.Add(i);
  // Leaves a hole in slot 2, so the copy is checked against a source whose slots are not all in
  // use.
  source.Remove(2);
  HashSetSafe<int> copy(&source, nullptr);
  EXPECT_EQ(copy.ToArray(), source.ToArray());
  EXPECT_EQ(TableLength(copy), TableLength(source));
}

TEST(HashSetSafeTest, CopyToChecks) {
  HashSetSafe<int> set;
  for (int i = 0; i < 3; ++i) set.Add(i);
  std::vector<int> two(2);
  EXPECT_THROW(set.CopyTo(two, 0, 3), Net::Rt::ArgumentException);
  try {
    set.CopyTo(two, -1, 1);
    FAIL();
  } catch (const Net::Rt::ArgumentOutOfRangeException& e) {
    EXPECT_EQ(e.ParamName(), "arrayIndex");
  }
  try {
    set.CopyTo(two, 0, -1);
    FAIL();
  } catch (const Net::Rt::ArgumentOutOfRangeException& e) {
    EXPECT_EQ(e.ParamName(), "count");
  }
  // The refused calls wrote nothing into the array.
  EXPECT_EQ(two, (std::vector<int>{0, 0}));
  // The count limits the copy, so a set of three may go into an array of two.
  set.CopyTo(two, 0, 2);
  EXPECT_EQ(two, (std::vector<int>{0, 1}));
}

TEST(HashSetSafeTest, NullItemsHashToZero) {
  // A null pointer is an ordinary item: it can be added once, found and removed.
  HashSetSafe<std::shared_ptr<int>> set;
  EXPECT_TRUE(set.Add(nullptr));
  EXPECT_TRUE(set.Contains(nullptr));
  EXPECT_FALSE(set.Add(nullptr));
  EXPECT_TRUE(set.Remove(nullptr));
  EXPECT_EQ(set.Count(), 0);
}

TEST(HashSetSafeTest, SubsetAndSupersetCases) {
  HashSetSafe<int> empty;
  // A proper subset needs at least one extra item on the other side, so an empty set is not a
  // proper subset of an empty sequence, though it is a subset.
  EXPECT_FALSE(empty.IsProperSubsetOf(std::vector<int>{}));
  EXPECT_TRUE(empty.IsProperSubsetOf(UnsizedSequence<int>{1}));
  EXPECT_TRUE(empty.IsSubsetOf(std::vector<int>{}));
  EXPECT_FALSE(empty.IsProperSupersetOf(std::vector<int>{}));

  HashSetSafe<int> set;
  for (int i : {1, 2, 3}) set.Add(i);
  HashSetSafe<int> bigger;
  for (int i : {1, 2, 3, 4}) bigger.Add(i);
  // The calls run while the table is built; the loop only compares the stored answers. Repeats in
  // a sequence do not count: 3, 2, 1, 1 equals the set 1, 2, 3, and 1, 1, 2 still leaves 3 as the
  // extra item of a proper superset.
  struct Case {
    const char* name;
    bool got;
    bool expected;
  } cases[] = {
      {"subset of bigger set", set.IsSubsetOf(bigger), true},
      {"proper subset of bigger set", set.IsProperSubsetOf(bigger), true},
      {"proper subset of itself", set.IsProperSubsetOf(set), false},
      {"superset of sequence", set.IsSupersetOf(std::vector<int>{1, 3}), true},
      {"superset of empty", set.IsSupersetOf(std::vector<int>{}), true},
      {"proper superset of sequence with repeats",
       set.IsProperSupersetOf(std::vector<int>{1, 1, 2}), true},
      {"proper superset with unfound", set.IsProperSupersetOf(std::vector<int>{1, 9}), false},
      {"overlaps", set.Overlaps(std::vector<int>{9, 3}), true},
      {"empty overlaps nothing", empty.Overlaps(std::vector<int>{1}), false},
      {"set equals sequence", set.SetEquals(std::vector<int>{3, 2, 1, 1}), true},
      {"set equals bigger set", set.SetEquals(bigger), false},
      {"subset of unsized with extra", set.IsProperSubsetOf(UnsizedSequence<int>{1, 2, 3, 7}),
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.expected);
  }
  const std::vector<int>* none = nullptr;
  try {
    set.Overlaps(none);
    FAIL();
  } catch (const Net::Rt::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "other");
  }
}

TEST(HashSetSafeTest, ChangingSetOperations) {
  HashSetSafe<int> set;
  for (int i : {1, 2, 3, 4}) set.Add(i);
  // 6 is not in the set and is ignored; an intersection never adds.
  set.IntersectWith(std::vector<int>{2, 4, 6});
  EXPECT_EQ(set.ToArray(), (std::vector<int>{2, 4}));
  // 2 is already there, so only 5 is new and the set holds 2, 4 and 5.
  set.UnionWith(std::vector<int>{5, 2});
  EXPECT_EQ(set.Count(), 3);
  set.ExceptWith(std::vector<int>{4});
  EXPECT_FALSE(set.Contains(4));
  set.IntersectWith(std::vector<int>{});
  EXPECT_EQ(set.Count(), 0);

  HashSetSafe<int> sym;
  for (int i : {1, 2}) sym.Add(i);
  // An item absent from the set, given twice, is added once and kept.
  sym.SymmetricExceptWith(std::vector<int>{2, 7, 7});
  EXPECT_TRUE(sym.Contains(1));
  EXPECT_FALSE(sym.Contains(2));
  EXPECT_TRUE(sym.Contains(7));
  EXPECT_EQ(sym.Count(), 2);
  HashSetSafe<int> other;
  other.Add(1);
  other.Add(9);
  // The set holds 1 and 7, the other 1 and 9. The shared 1 drops out and 9 comes in, which leaves
  // two items.
  sym.SymmetricExceptWith(other);  // same comparer
  EXPECT_EQ(sym.Count(), 2);
  EXPECT_TRUE(sym.Contains(9));
  EXPECT_TRUE(sym.Contains(7));

  HashSetSafe<int> self;
  self.Add(1);
  // The set is its own argument here, so it would be walked while it shrinks. Both this call and
  // the symmetric one must end with an empty set.
  self.ExceptWith(self);
  EXPECT_EQ(self.Count(), 0);
  self.Add(2);
  self.SymmetricExceptWith(self);
  EXPECT_EQ(self.Count(), 0);
}

TEST(HashSetSafeTest, LargeSetsMarkSlotsInAnArray) {
  // With 5000 items one mark per slot takes 157 words of 32 bits. The sequences passed in do not
  // tell their size, so the set cannot judge by length.
  HashSetSafe<int> set;
  for (int i = 0; i < 5000; ++i) set.Add(i);
  std::vector<int> evens;
  for (int i = 0; i < 5000; i += 2) evens.push_back(i);
  // The symmetric difference works on a copy because the intersection below needs all 5000 items.
  HashSetSafe<int> copy(set);
  copy.SymmetricExceptWith(UnsizedSequence<int>(evens.begin(), evens.end()));
  // The 2500 even numbers are all present and therefore removed; the odd ones stay.
  EXPECT_EQ(copy.Count(), 2500);
  EXPECT_FALSE(copy.Contains(0));
  set.IntersectWith(UnsizedSequence<int>(evens.begin(), evens.end()));
  EXPECT_EQ(set.Count(), 2500);
  EXPECT_TRUE(set.Contains(4998));
  EXPECT_TRUE(set.IsSubsetOf(evens));
}

TEST(HashSetSafeTest, RemoveWhereTrimAndEnumeration) {
  HashSetSafe<int> set;
  for (int i = 0; i < 10; ++i) set.Add(i);
  EXPECT_EQ(set.RemoveWhere([](const int& v) { return v % 2 == 1; }), 5);
  // Five items need a table of at least 5, which gives the prime 7. The items are packed into the
  // first slots in their old order.
  set.TrimExcess();
  EXPECT_EQ(TableLength(set), 7);
  EXPECT_EQ(set.ToArray(), (std::vector<int>{0, 2, 4, 6, 8}));
  auto e = set.GetEnumerator();
  EXPECT_THROW(e.CheckedCurrent(), Net::Rt::InvalidOperationException);
  ASSERT_TRUE(e.MoveNext());
  // The five items fill slots 0 to 4 of 7, so 100 goes behind the enumerator's position and is
  // still visited. With the step already taken that makes six.
  set.Add(100);  // no change check
  int count = 1;
  while (e.MoveNext()) ++count;
  EXPECT_EQ(count, 6);
  EXPECT_THROW(e.CheckedCurrent(), Net::Rt::InvalidOperationException);
  HashSetSafe<int> empty;
  empty.Add(1);
  empty.Remove(1);
  const std::int32_t version = VersionOf(empty);
  // Trimming an empty set drops its tables altogether and counts as one change.
  empty.TrimExcess();
  EXPECT_EQ(TableLength(empty), 0);
  EXPECT_EQ(VersionOf(empty), version + 1);
}

TEST(HashSetSafeTest, EqualityOfSets) {
  HashSetSafe<int> a;
  HashSetSafe<int> b;
  for (int i : {1, 2}) {
    a.Add(i);
    b.Add(i);
  }
  const auto& comparer = *Net::System::EqualityComparer<int>::Default();
  EXPECT_TRUE(HashSetSafe<int>::HashSetEquals(&a, &b, comparer));
  // Two null sets are equal, while a null and a real set are not.
  EXPECT_TRUE(HashSetSafe<int>::HashSetEquals(nullptr, nullptr, comparer));
  EXPECT_FALSE(HashSetSafe<int>::HashSetEquals(&a, nullptr, comparer));
  b.Add(3);
  EXPECT_FALSE(HashSetSafe<int>::HashSetEquals(&a, &b, comparer));
  EXPECT_TRUE(HashSetSafe<int>::AreEqualityComparersEqual(a, b));
}

TEST(HashSetSafeTest, SaveAndRestore) {
  HashSetSafe<std::string> set;
  for (const char* s : {"x", "y", "z"}) set.Add(s);
  // Leaves a free slot between x and z, so the restored set has to match the table size as well as
  // the items.
  set.Remove("y");
  auto info = std::make_shared<Net::System::SerializationInfo>();
  set.GetObjectData(info.get());
  HashSetSafe<std::string> restored(info, {});
  // Rebuilds the set from the record it was constructed with. The saved version is taken over
  // instead of counting the adds made on the way.
  restored.OnDeserialization();
  EXPECT_EQ(restored.ToArray(), (std::vector<std::string>{"x", "z"}));
  EXPECT_EQ(TableLength(restored), TableLength(set));
  EXPECT_EQ(VersionOf(restored), VersionOf(set));
  restored.OnDeserialization();  // no record any more
  EXPECT_EQ(restored.Count(), 2);
  EXPECT_THROW(set.GetObjectData(nullptr), Net::Rt::ArgumentNullException);
}

// Two words hold the bits 0 to 63. Bit 33 is bit 1 of the second word, so that word becomes 2; bit
// 64 has no word and is dropped. Bit 31 is the sign bit of its word and must read back as marked
// too.
TEST(BitHelperTest, MarksStayInsideTheirWords) {
  std::int32_t words[2] = {};
  Net::System::BitHelper bits(words, 2);
  bits.MarkBit(0);
  bits.MarkBit(33);
  bits.MarkBit(64);  // outside: nothing
  EXPECT_TRUE(bits.IsMarked(0));
  EXPECT_TRUE(bits.IsMarked(33));
  EXPECT_FALSE(bits.IsMarked(64));
  EXPECT_FALSE(bits.IsMarked(1));
  EXPECT_EQ(words[1], 2);
  bits.MarkBit(31);
  EXPECT_TRUE(bits.IsMarked(31));
  EXPECT_EQ(Net::System::BitHelper::ToIntArrayLength(0), 0);
  EXPECT_EQ(Net::System::BitHelper::ToIntArrayLength(32), 1);
  // One bit more than a full word needs a second word.
  EXPECT_EQ(Net::System::BitHelper::ToIntArrayLength(33), 2);
}

}  // namespace

namespace {

TEST(HashSetSafeTest, DescribedToTheTypeSystem) {
  const Net::Rt::Type* type = Net::Rt::TypeOf<HashSetSafe<std::string>>();
  EXPECT_EQ(type->FullName(), "Net.System.HashSetSafe`1[System.String]");
  EXPECT_EQ(type->Kind(), Net::Rt::TypeKind::Set);
  // From here on the set is handled without its static type: the description creates it and gets
  // its address and boxed items. The second "a" is dropped as a duplicate, so the count is 1.
  Net::Rt::Object made = type->Collection()->Create(0);
  type->Collection()->Add(made.Address(), Net::Rt::Object(std::string("a")));
  type->Collection()->Add(made.Address(), Net::Rt::Object(std::string("a")));
  EXPECT_EQ(type->Collection()->Count(made.Address()), 1);
}

}  // namespace
