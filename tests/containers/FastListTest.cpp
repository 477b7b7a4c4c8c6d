/*
 * Fills small FastLists, applies one operation and compares the live items, and at times the raw
 * slots behind them, with literal results. Several tests change the list from inside ForEach,
 * because ForEach compares versions and so makes an otherwise invisible version change show up as
 * an exception. The second group drives the same list through Untyped(), where items and arrays
 * travel boxed in Object and nulls and types are checked at run time.
 */
#include "containers/FastList.h"

#include "UnsizedSequence.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Object.h"

namespace {

using Net::System::FastList;

// Builds a list by repeated Add, so its capacity follows the growth rule: up to four letters give
// four slots. The tests that look at raw slots past the count depend on that.
FastList<std::string> Letters(std::initializer_list<const char*> letters) {
  FastList<std::string> list;
  for (const char* s : letters) list.Add(s);
  return list;
}

std::vector<std::string> Live(const FastList<std::string>& list) { return list.ToArray(); }

// Reading is lenient above the count but not below zero; writing is strict on both sides, with a
// different exception type for each.
TEST(FastListTest, ReadsPastTheCountGiveTheDefault) {
  FastList<std::string> list = Letters({"a", "b"});
  EXPECT_EQ(list.Item(2), "");
  EXPECT_EQ(list[100], "");
  EXPECT_THROW(list.Item(-1), Net::Rt::IndexOutOfRangeException);
  try {
    // Writing at the count does not append; Add or Insert has to be used for that.
    list.Item(2, "c");
    FAIL();
  } catch (const Net::Rt::ArgumentOutOfRangeException& e) {
    EXPECT_EQ(e.ParamName(), "index");
  }
  EXPECT_THROW(list.Item(-1, "c"), Net::Rt::IndexOutOfRangeException);
  list.Item(1, "B");
  EXPECT_EQ(list[1], "B");
  // For a pointer type the default is null, and a list without any slots gives it too.
  FastList<std::shared_ptr<int>> refs;
  EXPECT_EQ(refs.Item(0), nullptr);
}

// Removal does not shift the tail. With a, b, c, d, RemoveAt(0) puts d into slot 0 and leaves d,
// b, c, so callers cannot count on order after a removal.
TEST(FastListTest, RemovalMovesTheLastItemIntoTheGap) {
  struct Case {
    const char* name;
    // Lambdas without captures convert to plain function pointers, which lets a row carry its own
    // operation.
    void (*act)(FastList<std::string>&);
    std::vector<std::string> expected;
  } cases[] = {
      {"RemoveAt(0)", [](FastList<std::string>& l) { l.RemoveAt(0); }, {"d", "b", "c"}},
      {"RemoveAt(1)", [](FastList<std::string>& l) { l.RemoveAt(1); }, {"a", "d", "c"}},
      {"Remove(d)", [](FastList<std::string>& l) { EXPECT_TRUE(l.Remove("d")); }, {"a", "b", "c"}},
      {"RemoveAt(Count)", [](FastList<std::string>& l) { l.RemoveAt(4); }, {"a", "b", "c", "d"}},
      {"RemoveAt(-1)", [](FastList<std::string>& l) { l.RemoveAt(-1); }, {"a", "b", "c", "d"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row changes its list, so each starts from a new one.
    FastList<std::string> list = Letters({"a", "b", "c", "d"});
    c.act(list);
    EXPECT_EQ(Live(list), c.expected);
    // Every slot at or past the count is reset.
    for (std::int32_t i = list.Count(); i < list.Capacity(); ++i) EXPECT_EQ(list.Items()[i], "");
  }
}

TEST(FastListTest, RemoveOfAnAbsentItemChangesNothing) {
  FastList<int> list;
  list.Add(1);
  std::int32_t calls = 0;
  // ForEach sees no version change, so it runs through.
  EXPECT_FALSE(list.Remove(5));
  list.ForEach([&](const int&) { ++calls; });
  EXPECT_EQ(calls, 1);
}

TEST(FastListTest, InsertionRules) {
  FastList<std::string> list = Letters({"a", "b"});
  list.Insert(3, "x");  // past the count: ignored
  std::vector<std::string>* none = nullptr;
  list.AddRange(none);
  EXPECT_EQ(Live(list), (std::vector<std::string>{"a", "b"}));
  // The leniency covers indexes above the count; a negative one throws.
  EXPECT_THROW(list.Insert(-1, "x"), Net::Rt::ArgumentOutOfRangeException);
  list.Insert(1, "m");
  // The list holds a, m, b here, so index 3 equals the count and the item is appended. Unlike
  // removal, insertion shifts the later items and keeps their order.
  list.Insert(3, "z");
  EXPECT_EQ(Live(list), (std::vector<std::string>{"a", "m", "b", "z"}));
  list.InsertRange(1, std::vector<std::string>{"p", "q"});
  EXPECT_EQ(Live(list), (std::vector<std::string>{"a", "p", "q", "m", "b", "z"}));
  // A sequence without a size goes in item by item.
  list.InsertRange(0, containers_test::UnsizedSequence<std::string>{"0"});
  EXPECT_EQ(list[0], "0");
  std::int32_t index = -1;
  // Seven items are in the list by now, so the new one reports index 7 through the out parameter.
  list.Add("end", index);
  EXPECT_EQ(index, 7);
}

TEST(FastListTest, InsertingTheListIntoItself) {
  FastList<int> list;
  for (int i : {1, 2, 3}) list.Add(i);
  // Source and target are the same storage. The inserted run must be the old content 1, 2, 3, even
  // though 2 and 3 have to move up from slots 1 and 2 to slots 4 and 5.
  list.InsertRange(1, list);
  EXPECT_EQ(list.ToArray(), (std::vector<int>{1, 1, 2, 3, 2, 3}));
}

TEST(FastListTest, EmptySizedRangeOnlyBumpsTheVersion) {
  FastList<int> list;
  list.Add(1);
  // Inserting nothing still counts as a change, which ForEach notices.
  EXPECT_THROW(list.ForEach([&](const int&) { list.InsertRange(0, std::vector<int>{}); }),
               Net::Rt::InvalidOperationException);
  EXPECT_EQ(list.Count(), 1);
}

TEST(FastListTest, GetRemoveRangeTakesItemsOutInOrder) {
  FastList<std::string> list = Letters({"a", "b", "c", "d"});
  // Index 1 and count 2 take b and c. d closes the gap at slot 1, and the two slots freed at the
  // end are reset to empty strings.
  auto taken = list.GetRemoveRange(1, 2);
  ASSERT_TRUE(taken.has_value());
  EXPECT_EQ(*taken, (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(Live(list), (std::vector<std::string>{"a", "d"}));
  EXPECT_EQ(list.Items()[2], "");
  EXPECT_EQ(list.Items()[3], "");

  FastList<std::string> three = Letters({"a", "b", "c"});
  // A count larger than what is left is cut to the three items available.
  auto all = three.GetRemoveRange(0, 500);
  ASSERT_TRUE(all.has_value());
  EXPECT_EQ(all->size(), 3u);
  EXPECT_EQ(three.Count(), 0);
  EXPECT_FALSE(three.GetRemoveRange(0, 500).has_value());  // nothing left: null
  FastList<std::string> other = Letters({"a"});
  // An index at the count and a count of zero both give no value instead of an empty vector, and
  // the list stays as it was.
  EXPECT_FALSE(other.GetRemoveRange(1, 5).has_value());  // index at the count
  EXPECT_FALSE(other.GetRemoveRange(0, 0).has_value());
  EXPECT_EQ(other.Count(), 1);
}

TEST(FastListTest, GetRangeAndRemoveRange) {
  FastList<int> list;
  for (int i : {1, 2, 3}) list.Add(i);
  // Negative arguments give no value rather than an exception.
  EXPECT_FALSE(list.GetRange(-1, 2).has_value());
  EXPECT_FALSE(list.GetRange(0, -1).has_value());
  EXPECT_EQ(list.GetRange(0, 10)->size(), 3u);
  // An index equal to the count gives an empty vector, where GetRemoveRange would give no value.
  // One step further, index 4 with three items, throws.
  EXPECT_TRUE(list.GetRange(3, 1)->empty());
  EXPECT_THROW(list.GetRange(4, 1), Net::Rt::OverflowException);
  list.Add(4);
  try {
    // RemoveRange does not cut the count down: 2 + 3 is more than the four items, so it throws and
    // removes nothing.
    list.RemoveRange(2, 3);
    FAIL();
  } catch (const Net::Rt::ArgumentException& e) {
    EXPECT_STREQ(e.what(), "Argument_InvalidOffLen");
  }
  list.RemoveRange(0, 0);
  EXPECT_EQ(list.Count(), 4);
  list.RemoveRange(1, 2);
  EXPECT_EQ(list.ToArray(), (std::vector<int>{1, 4}));
}

TEST(FastListTest, GrowthAndTrim) {
  FastList<int> list;
  EXPECT_EQ(list.Capacity(), 0);
  std::vector<std::int32_t> capacities;
  // Seventeen items push the list past 4, 8 and 16 slots. A capacity is recorded only when it
  // differs from the last one, which leaves one entry per growth step.
  for (int i = 0; i < 17; ++i) {
    list.Add(i);
    if (capacities.empty() || capacities.back() != list.Capacity())
      capacities.push_back(list.Capacity());
  }
  EXPECT_EQ(capacities, (std::vector<std::int32_t>{4, 8, 16, 32}));
  // Both rows start with 16 slots. The results agree with a limit of 0.9 * 16 = 14.4 cut to 14: 14
  // items are not below it and keep the 16 slots, 13 are and shrink to 13.
  struct Case {
    int items;
    std::int32_t after;
  } cases[] = {{14, 16}, {13, 13}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.items);
    FastList<int> l(16);
    for (int i = 0; i < c.items; ++i) l.Add(i);
    l.TrimExcess();
    EXPECT_EQ(l.Capacity(), c.after);
  }
  EXPECT_THROW(FastList<int>(-1), Net::Rt::ArgumentOutOfRangeException);
  try {
    // The list still holds 17 items, and the capacity may not drop below the count.
    list.Capacity(3);
    FAIL();
  } catch (const Net::Rt::ArgumentOutOfRangeException& e) {
    EXPECT_EQ(e.ParamName(), "value");
  }
  // Without items the capacity may go down to zero, whatever was reserved.
  FastList<int> empty(5);
  empty.Capacity(0);
  EXPECT_EQ(empty.Capacity(), 0);
}

TEST(FastListTest, ClearAlwaysChangesTheVersion) {
  FastList<int> list;
  bool threw = false;
  list.Add(1);
  try {
    // The action itself succeeds; the exception comes from the version check that follows it.
    list.ForEach([&](const int&) { list.Clear(); });
  } catch (const Net::Rt::InvalidOperationException& e) {
    threw = true;
    EXPECT_STREQ(e.what(), "InvalidOperation_EnumFailedVersion");
  }
  EXPECT_TRUE(threw);
  FastList<int> empty;
  empty.Add(1);
  empty.RemoveAt(0);
  threw = false;
  empty.Add(2);
  try {
    empty.ForEach([&](const int&) { empty.Clear(); });
  } catch (const Net::Rt::InvalidOperationException&) {
    threw = true;
  }
  EXPECT_TRUE(threw);
}

TEST(FastListTest, ForEachFailsAfterTheActionThatChangedTheList) {
  FastList<int> list;
  for (int i : {1, 2, 3}) list.Add(i);
  std::vector<int> seen;
  try {
    // The item is recorded before the change, so seen shows how many actions ran. It ends up as
    // just 1: the failure comes before the second item is handed out.
    list.ForEach([&](const int& item) {
      seen.push_back(item);
      list.Add(9);
    });
    FAIL();
  } catch (const Net::Rt::InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "InvalidOperation_EnumFailedVersion");
  }
  EXPECT_EQ(seen, (std::vector<int>{1}));
  try {
    // A null action is rejected under the parameter name "match", the same one Find reports.
    list.ForEach(nullptr);
    FAIL();
  } catch (const Net::Rt::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "match");
  }
}

TEST(FastListTest, EnumeratorNeverChecksForChanges) {
  FastList<std::string> list = Letters({"a", "b", "c", "d"});
  std::vector<std::string> visited;
  auto e = list.GetEnumerator();
  // CheckedCurrent throws while the enumerator stands before the first item or past the last one,
  // whereas Current gives the default value at the end.
  EXPECT_THROW(e.CheckedCurrent(), Net::Rt::InvalidOperationException);
  while (e.MoveNext()) {
    visited.push_back(e.Current());
    // The swap leaves d, b, c with a count of 3. The walk goes on with slots 1 and 2, so it sees b
    // and c and misses d.
    if (e.Current() == "a") list.Remove("a");  // d moves into visited slot 0
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(e.Current(), "");
  EXPECT_THROW(e.CheckedCurrent(), Net::Rt::InvalidOperationException);
  // Reset puts the enumerator before slot 0 again, which now holds d.
  e.Reset();
  ASSERT_TRUE(e.MoveNext());
  EXPECT_EQ(e.CheckedCurrent(), "d");
  std::vector<std::string> ranged;
  for (auto& s : list) {
    ranged.push_back(s);
    if (s == "d") list.RemoveAt(0);
  }
  // c, swapped into the visited slot 0, is not visited.
  EXPECT_EQ(ranged, (std::vector<std::string>{"d", "b"}));
}

TEST(FastListTest, SortsAndSearches) {
  FastList<int> list;
  for (int i : {5, 3, 9, 1, 7}) list.Add(i);
  // The sign of the difference orders the pair. That holds for small numbers like these; for
  // values far apart the subtraction could overflow.
  list.Sort([](const int& a, const int& b) { return a - b; });
  list.ForEach([&](const int&) {});  // no version change from Sort(comparison)
  EXPECT_EQ(list.ToArray(), (std::vector<int>{1, 3, 5, 7, 9}));
  // Binary search relies on ascending order, so these calls have to come before Reverse.
  EXPECT_EQ(list.BinarySearch(7), 3);
  // 4 is missing. The result is the complement of the index where it would go: slot 2 holds 5, the
  // first larger item, and ~2 is -3. A negative result thus means not found and still carries the
  // place.
  EXPECT_EQ(list.BinarySearch(4), ~2);
  list.Reverse();
  EXPECT_EQ(list.ToArray(), (std::vector<int>{9, 7, 5, 3, 1}));
  list.Sort();
  EXPECT_EQ(list.ToArray(), (std::vector<int>{1, 3, 5, 7, 9}));
  // The range would end at 2 + 4 = 6, past the five items.
  EXPECT_THROW(list.Sort(2, 4, nullptr), Net::Rt::ArgumentException);
  // An inconsistent comparison never leaves the list.
  list.Sort([](const int&, const int&) { return 1; });
  EXPECT_EQ(list.Count(), 5);
}

TEST(FastListTest, SearchChecks) {
  FastList<int> list;
  for (int i : {4, 5, 4, 6}) list.Add(i);
  EXPECT_EQ(list.IndexOf(4), 0);
  EXPECT_EQ(list.IndexOf(4, 1), 2);
  // One slot is searched from index 1, and it holds 5, so the 4 in slot 2 is out of reach.
  EXPECT_EQ(list.IndexOf(4, 1, 1), -1);
  EXPECT_EQ(list.LastIndexOf(4), 2);
  // The backward search starts at slot 1 and runs down, which leaves out the 4 in slot 2 and finds
  // the one in slot 0.
  EXPECT_EQ(list.LastIndexOf(4, 1), 0);
  EXPECT_TRUE(list.Contains(6));
  auto even = [](const int& v) { return v % 2 == 0; };
  EXPECT_EQ(list.FindIndex(even), 0);
  EXPECT_EQ(list.FindLastIndex(even), 3);
  EXPECT_EQ(list.FindLast(even), 6);
  EXPECT_EQ(list.FindAll(even).Count(), 3);
  EXPECT_FALSE(list.TrueForAll(even));
  EXPECT_TRUE(list.Exists(even));
  // Each row is a call that must be refused, with the name of the argument to blame. For a
  // backward search the count is limited by the slots at or below the start: from index 1 there
  // are two, so a count of 3 is too large.
  struct Case {
    const char* name;
    void (*call)(const FastList<int>&);
    const char* param;
  } cases[] = {
      {"IndexOf past count", [](const FastList<int>& l) { l.IndexOf(1, 5); }, "index"},
      {"IndexOf count", [](const FastList<int>& l) { l.IndexOf(1, 2, 3); }, "count"},
      {"LastIndexOf index", [](const FastList<int>& l) { l.LastIndexOf(1, 4); }, "index"},
      {"LastIndexOf count", [](const FastList<int>& l) { l.LastIndexOf(1, 1, 3); }, "count"},
      {"FindIndex start",
       [](const FastList<int>& l) { l.FindIndex(5, 0, [](const int&) { return true; }); },
       "startIndex"},
      {"FindIndex count",
       [](const FastList<int>& l) { l.FindIndex(2, 3, [](const int&) { return true; }); }, "count"},
      {"FindLastIndex start",
       [](const FastList<int>& l) { l.FindLastIndex(4, 1, [](const int&) { return true; }); },
       "startIndex"},
      {"FindLastIndex count",
       [](const FastList<int>& l) { l.FindLastIndex(1, 3, [](const int&) { return true; }); },
       "count"},
      {"BinarySearch index", [](const FastList<int>& l) { l.BinarySearch(-1, 1, 0, nullptr); },
       "index"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.call(list);
      // Records the failure and moves on to the next row, where FAIL would leave the whole test.
      ADD_FAILURE() << "no failure";
    } catch (const Net::Rt::ArgumentOutOfRangeException& e) {
      EXPECT_EQ(e.ParamName(), c.param);
    }
  }
  try {
    list.Find(nullptr);
    FAIL();
  } catch (const Net::Rt::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "match");
  }
  FastList<int> empty;
  // Backward searches of an empty list answer -1 instead of rejecting a start index.
  EXPECT_EQ(empty.LastIndexOf(1), -1);
  EXPECT_EQ(empty.FindLastIndex([](const int&) { return true; }), -1);
}

TEST(FastListTest, RemoveAllCompacts) {
  FastList<int> list;
  for (int i = 0; i < 10; ++i) list.Add(i);
  // 0, 3, 6 and 9 go, which makes 4. The rest close up in their old order, unlike after RemoveAt,
  // which moves the last item.
  EXPECT_EQ(list.RemoveAll([](const int& v) { return v % 3 == 0; }), 4);
  EXPECT_EQ(list.ToArray(), (std::vector<int>{1, 2, 4, 5, 7, 8}));
  // Slot 6 is the first one past the new count. It held 6 before, so the 0 shows that freed slots
  // are reset.
  EXPECT_EQ(list.Items()[6], 0);
  EXPECT_EQ(list.RemoveAll([](const int&) { return false; }), 0);
}

TEST(FastListTest, ConversionsAndCopies) {
  FastList<int> list;
  for (int i : {1, 2, 3}) list.Add(i);
  auto texts = list.ConvertAll<std::string>([](const int& v) { return std::to_string(v); });
  EXPECT_EQ(texts.Count(), 3);
  EXPECT_EQ(texts[2], "3");
  std::vector<int> array(5, 0);
  // The second argument is the start in the target; the slots before and after the three items
  // keep their zeros.
  list.CopyTo(array, 1);
  EXPECT_EQ(array, (std::vector<int>{0, 1, 2, 3, 0}));
  // Here the first argument is the start in the list: items 2 and 3 go to slots 0 and 1, and the
  // rest of the array stays.
  list.CopyTo(1, array, 0, 2);
  EXPECT_EQ(array, (std::vector<int>{2, 3, 2, 3, 0}));
  // Index 2 leaves one item in the list, but two are asked for. The next call fails on the target
  // side, since 4 + 3 is more than five slots.
  EXPECT_THROW(list.CopyTo(2, array, 0, 2), Net::Rt::ArgumentException);
  EXPECT_THROW(list.CopyTo(array, 4), Net::Rt::ArgumentException);
  // The view follows the list rather than holding a snapshot, so the item added after it was made
  // is visible.
  auto view = list.AsReadOnly();
  list.Add(4);
  EXPECT_EQ(view.Count(), 4);
  EXPECT_EQ(view[3], 4);
  const std::vector<int> source{7, 8};
  FastList<int> copy(source);
  EXPECT_EQ(copy.ToArray(), source);
  const std::vector<int>* none = nullptr;
  EXPECT_THROW(FastList<int>{none}, Net::Rt::ArgumentNullException);
}

}  // namespace

namespace {

using Net::Rt::Object;

TEST(FastListUntypedTest, WritesCheckNullsAndTypes) {
  FastList<std::int32_t> numbers;
  auto untyped = numbers.Untyped();
  EXPECT_EQ(untyped.Add(Object(5)), 0);
  try {
    // An empty Object stands for null, which an integer list cannot store. The parameter is
    // reported as "item" by Add and as "value" by the indexed write.
    untyped.Add(Object());
    FAIL();
  } catch (const Net::Rt::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "item");
  }
  try {
    untyped.Item(0, Object());
    FAIL();
  } catch (const Net::Rt::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "value");
  }
  try {
    // A boxed string is not converted or parsed; a wrong item type is an ArgumentException.
    untyped.Insert(0, Object(std::string("five")));
    FAIL();
  } catch (const Net::Rt::ArgumentException& e) {
    EXPECT_STREQ(e.what(), "Arg_WrongType");
  }
  // Searches are milder than writes: a wrong type or a null simply is not found.
  EXPECT_FALSE(untyped.Contains(Object(std::string("5"))));
  EXPECT_FALSE(untyped.Contains(Object()));
  EXPECT_EQ(untyped.IndexOf(Object(5)), 0);
  EXPECT_EQ(untyped.Item(0).As<std::int32_t>(), 5);
  EXPECT_EQ(untyped.Item(3).As<std::int32_t>(), 0);  // lenient read past the count

  // A reference item type takes a null.
  FastList<std::shared_ptr<int>> refs;
  EXPECT_EQ(refs.Untyped().Add(Object()), 0);
  EXPECT_EQ(refs.Count(), 1);
  EXPECT_EQ(refs[0], nullptr);
}

TEST(FastListUntypedTest, CopyIntoBoxedArraysAndUntypedCurrent) {
  FastList<std::int32_t> list;
  list.Add(1);
  list.Add(2);
  // The target may be an array of the item type itself or an array of Object, in which case each
  // item is boxed. An array of strings fits neither and is refused.
  Object typed(std::vector<std::int32_t>(2));
  list.Untyped().CopyTo(typed, 0);
  EXPECT_EQ(typed.Ref<std::vector<std::int32_t>>()[1], 2);
  Object objects(std::vector<Object>(3));
  // The copy starts at slot 1, so the second item lands in slot 2.
  list.Untyped().CopyTo(objects, 1);
  EXPECT_EQ(objects.Ref<std::vector<Object>>()[2].As<std::int32_t>(), 2);
  Object texts(std::vector<std::string>(2));
  EXPECT_THROW(list.Untyped().CopyTo(texts, 0), Net::Rt::ArgumentException);
  auto e = list.GetEnumerator();
  EXPECT_THROW(e.UntypedCurrent(), Net::Rt::InvalidOperationException);
  ASSERT_TRUE(e.MoveNext());
  EXPECT_EQ(e.UntypedCurrent().As<std::int32_t>(), 1);
}

}  // namespace
