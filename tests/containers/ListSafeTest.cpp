/*
 * Checks ListSafe from one thread: strict reads, removals that ignore bad positions, batch taking,
 * and enumeration that fails after a change. SyncRoot exposes the list's own lock, which the tests
 * take to look at raw storage and to show that a synchronized wrapper waits on it. Many cases
 * start from Letters, which builds a small list of strings so that the order of what remains is
 * easy to read.
 */
#include "containers/ListSafe.h"

#include "UnsizedSequence.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "containers/FastList.h"
#include "platform/runtime/Exceptions.h"

namespace {

using Net::System::ListSafe;

ListSafe<std::string> Letters(std::initializer_list<const char*> letters) {
  ListSafe<std::string> list;
  for (const char* s : letters) list.Add(s);
  return list;
}

TEST(ListSafeTest, ReadingAtTheCountFails) {
  auto list = Letters({"a", "b"});
  try {
    // The index equal to the count is refused with a named argument, while -1 below fails with a
    // different exception type.
    list.Item(2);
    FAIL();
  } catch (const Net::Rt::ArgumentOutOfRangeException& e) {
    EXPECT_EQ(e.ParamName(), "index");
  }
  EXPECT_THROW(list.Item(-1), Net::Rt::IndexOutOfRangeException);
  EXPECT_EQ(list[1], "b");
}

TEST(ListSafeTest, RemovalKeepsOrderAndIgnoresBadPositions) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*act)(ListSafe<std::string>&);
    std::vector<std::string> expected;
  } cases[] = {
      {"RemoveAt(1)", [](ListSafe<std::string>& l) { l.RemoveAt(1); }, {"a", "c", "d"}},
      {"Remove(a)", [](ListSafe<std::string>& l) { EXPECT_TRUE(l.Remove("a")); }, {"b", "c", "d"}},
      {"RemoveAt(-1)", [](ListSafe<std::string>& l) { l.RemoveAt(-1); }, {"a", "b", "c", "d"}},
      {"RemoveAt(Count)", [](ListSafe<std::string>& l) { l.RemoveAt(4); }, {"a", "b", "c", "d"}},
      {"RemoveRange(2, 5)",
       [](ListSafe<std::string>& l) { l.RemoveRange(2, 5); },
       {"a", "b", "c", "d"}},
      {"RemoveRange(-1, 1)",
       [](ListSafe<std::string>& l) { l.RemoveRange(-1, 1); },
       {"a", "b", "c", "d"}},
      {"RemoveRange(1, 2)", [](ListSafe<std::string>& l) { l.RemoveRange(1, 2); }, {"a", "d"}},
  };
  // The list is rebuilt for each row, so no row sees another's removals. A range that does not fit
  // is ignored whole, not cut short: RemoveRange(2, 5) would reach position 7 of 4, so all four
  // letters stay.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto list = Letters({"a", "b", "c", "d"});
    c.act(list);
    EXPECT_EQ(list.ToArray(), c.expected);
  }
}

TEST(ListSafeTest, GetRemoveRangeGivesAnEmptyArrayWhenNothingIsLeft) {
  auto three = Letters({"a", "b", "c"});
  // Unlike RemoveRange, this cuts the request down to what is there: 500 asked, 3 given.
  auto taken = three.GetRemoveRange(0, 500);
  ASSERT_TRUE(taken.has_value());
  EXPECT_EQ(*taken, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(three.Count(), 0);

  // Empty: an empty array, and the version changes.
  auto e = three.GetEnumerator();
  // Taking nothing still counts as a change, so the enumerator obtained just before must fail on
  // its next step.
  auto none = three.GetRemoveRange(0, 500);
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->empty());
  EXPECT_THROW(e.MoveNext(), Net::Rt::InvalidOperationException);

  auto list = Letters({"a", "b", "c"});
  // A negative index or count gives no array at all, which callers can tell from the empty array
  // of an empty list. A start past the count throws instead.
  EXPECT_FALSE(list.GetRemoveRange(-1, 5).has_value());
  EXPECT_FALSE(list.GetRemoveRange(0, -1).has_value());
  EXPECT_THROW(list.GetRemoveRange(5, 1), Net::Rt::OverflowException);
  // None of the three refused calls may have removed anything.
  EXPECT_EQ(list.Count(), 3);
}

TEST(ListSafeTest, GetRemoveRangeFromTheMiddleLeavesStaleSlots) {
  auto list = Letters({"a", "b", "c", "d"});
  auto taken = list.GetRemoveRange(1, 2);
  EXPECT_EQ(*taken, (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(list.ToArray(), (std::vector<std::string>{"a", "d"}));
  // Items is the raw storage and reaches beyond the count of 2, so the lock is held while slots 2
  // and 3 are read.
  std::lock_guard lock(list.SyncRoot());
  // The vacated tail is reset, so the list no longer refers to the items.
  EXPECT_EQ(list.Items()[2], "");
  EXPECT_EQ(list.Items()[3], "");
}

TEST(ListSafeTest, BatchesComeOutInOrder) {
  ListSafe<int> list;
  for (int i = 0; i < 1200; ++i) list.Add(i);
  std::vector<int> out;
  // The sizes add up to 1200, so the last batch empties the list. out[500] comes from the front of
  // the second batch and must be 500.
  for (int n : {500, 500, 200}) {
    auto batch = list.GetRemoveRange(0, n);
    ASSERT_EQ(static_cast<int>(batch->size()), n);
    out.insert(out.end(), batch->begin(), batch->end());
  }
  ASSERT_EQ(out.size(), 1200u);
  for (int i = 0; i < 1200; ++i) EXPECT_EQ(out[static_cast<std::size_t>(i)], i);
}

TEST(ListSafeTest, EnumeratorFailsOnceTheListChanged) {
  auto list = Letters({"a", "b"});
  auto e = list.GetEnumerator();
  // There is no current item before the first MoveNext, so the checked read throws.
  EXPECT_THROW(e.CheckedCurrent(), Net::Rt::InvalidOperationException);
  ASSERT_TRUE(e.MoveNext());
  EXPECT_EQ(e.CheckedCurrent(), "a");
  // Any enumerator made before this Add is now outdated; both MoveNext and Reset must refuse, so
  // Reset is no way to revive it.
  list.Add("c");
  try {
    e.MoveNext();
    FAIL();
  } catch (const Net::Rt::InvalidOperationException& ex) {
    EXPECT_STREQ(ex.what(), "InvalidOperation_EnumFailedVersion");
  }
  EXPECT_THROW(e.Reset(), Net::Rt::InvalidOperationException);
  std::vector<std::string> walked;
  for (const auto& s : list) walked.push_back(s);
  EXPECT_EQ(walked, (std::vector<std::string>{"a", "b", "c"}));
  // The range-for checks for changes too: the body adds "x" while at "a", and the step to the next
  // item throws.
  EXPECT_THROW(
      {
        for (const auto& s : list)
          if (s == "a") list.Add("x");
      },
      Net::Rt::InvalidOperationException);
}

TEST(ListSafeTest, InsertRangeOfAPlainSequenceReentersTheLock) {
  ListSafe<int> list;
  list.Add(1);
  // Index 1 equals the count, which is still a valid place to insert. The two items must keep
  // their order, 20 before 30.
  list.InsertRange(1, containers_test::UnsizedSequence<int>{20, 30});
  EXPECT_EQ(list.ToArray(), (std::vector<int>{1, 20, 30}));
  list.AddRange(std::vector<int>{4});
  // The count is 4 here, so index 9 is dropped silently, where a read at that index would throw.
  list.Insert(9, 9);  // past the count: ignored
  EXPECT_EQ(list.ToArray(), (std::vector<int>{1, 20, 30, 4}));
  auto converted = list.ConvertAll<std::string>([](const int& v) { return std::to_string(v); });
  EXPECT_EQ(converted.Item(1), "20");
}

TEST(ListSafeTest, SynchronizedWrapperSharesTheListLock) {
  ListSafe<int> list;
  // The wrapper works on the same list, not a copy: what it adds shows up in list.Count() below.
  auto wrapper = ListSafe<int>::Synchronized(list);
  wrapper.Add(1);
  EXPECT_EQ(wrapper.Count(), 1);
  EXPECT_TRUE(wrapper.Contains(1));
  EXPECT_FALSE(wrapper.IsReadOnly());
  std::unique_lock hold(list.SyncRoot());
  // std::launch::async forces a second thread. A deferred call would not run until waited for and
  // would prove nothing about the lock.
  auto blocked = std::async(std::launch::async, [&] { wrapper.Add(2); });
  EXPECT_EQ(blocked.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  // Must come before the next wait, since the pending Add cannot finish while this thread holds
  // the lock.
  hold.unlock();
  ASSERT_EQ(blocked.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(list.Count(), 2);
  // A wrapper made through FastList also acts on this list: removing position 0 drops the 1 and
  // leaves the 2 in front.
  auto viaFastList = Net::System::FastList<int>::Synchronized(list);
  viaFastList.RemoveAt(0);
  EXPECT_EQ(list.Item(0), 2);
}

}  // namespace

namespace {

TEST(ListSafeTest, UntypedAccessKeepsTheStrictRead) {
  ListSafe<std::int32_t> list;
  // Items pass through this view as Object, so the element type is checked at run time: the string
  // is refused with an ArgumentException.
  auto untyped = list.Untyped();
  untyped.Add(Net::Rt::Object(4));
  EXPECT_EQ(untyped.Item(0).As<std::int32_t>(), 4);
  EXPECT_THROW(untyped.Item(1), Net::Rt::ArgumentOutOfRangeException);
  EXPECT_THROW(untyped.Add(Net::Rt::Object(std::string("x"))), Net::Rt::ArgumentException);
  // A newly boxed 4 matches the stored one, so removal compares values, not boxes.
  untyped.Remove(Net::Rt::Object(4));
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
