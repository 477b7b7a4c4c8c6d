/*
 * Checks QueueSafe from a single thread, where block counts and reference counts can be stated
 * exactly. Items lie in linked blocks of 32 slots, with dequeues moving the head and enqueues the
 * tail, and LiveSegmentCount shows when blocks come and go. The tests also cover snapshots held by
 * enumerators, building from a collection, copying out, and the save and restore steps that go
 * through m_serializationArray. The last test makes a restore fail midway and then uses the queue
 * again.
 */
#include "containers/QueueSafe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime/Exceptions.h"

namespace {

using Net::System::QueueSafe;

// Gives n consecutive numbers beginning at from: Iota(3, 1) is 1, 2, 3.
std::vector<int> Iota(int n, int from = 0) {
  std::vector<int> v;
  for (int i = 0; i < n; ++i) v.push_back(from + i);
  return v;
}

TEST(QueueSafeTest, NewQueueIsEmpty) {
  QueueSafe<int> queue;
  EXPECT_EQ(queue.Count(), 0);
  EXPECT_TRUE(queue.IsEmpty());
  // Starts at 7 so that the reset to the default value on a failed call can be seen.
  int item = 7;
  EXPECT_FALSE(queue.TryDequeue(item));
  EXPECT_EQ(item, 0);
  item = 7;
  EXPECT_FALSE(queue.TryPeek(item));
  EXPECT_EQ(item, 0);
  EXPECT_TRUE(queue.ToArray().empty());
  // Even an empty queue keeps one block.
  EXPECT_EQ(queue.LiveSegmentCount(), 1);
}

TEST(QueueSafeTest, FirstInFirstOutAcrossBlocks) {
  QueueSafe<int> queue;
  for (int i = 0; i < 100; ++i) queue.Enqueue(i);
  EXPECT_EQ(queue.Count(), 100);
  int peeked = -1;
  EXPECT_TRUE(queue.TryPeek(peeked));
  EXPECT_EQ(peeked, 0);
  EXPECT_EQ(queue.ToArray(), Iota(100));
  for (int i = 0; i < 100; ++i) {
    int item = -1;
    ASSERT_TRUE(queue.TryDequeue(item));
    EXPECT_EQ(item, i);
    EXPECT_EQ(queue.Count(), 99 - i);
  }
  EXPECT_TRUE(queue.IsEmpty());
}

TEST(QueueSafeTest, TheThirtySecondItemLinksTheNextBlock) {
  QueueSafe<int> queue;
  for (int i = 0; i < 31; ++i) queue.Enqueue(i);
  EXPECT_EQ(queue.LiveSegmentCount(), 1);
  // Item 31 fills the last slot of the block, and the next block is linked at once, before any
  // item needs it.
  queue.Enqueue(31);
  EXPECT_EQ(queue.LiveSegmentCount(), 2);  // the tail has moved to block 1
  EXPECT_EQ(queue.Count(), 32);
  EXPECT_FALSE(queue.IsEmpty());
  queue.Enqueue(32);
  EXPECT_EQ(queue.LiveSegmentCount(), 2);
  EXPECT_EQ(queue.Count(), 33);
  int item = -1;
  for (int i = 0; i < 32; ++i) ASSERT_TRUE(queue.TryDequeue(item));
  // Taking the 32nd item moved the head on; block 0 is gone.
  EXPECT_EQ(queue.LiveSegmentCount(), 1);
  EXPECT_EQ(queue.Count(), 1);
  ASSERT_TRUE(queue.TryDequeue(item));
  EXPECT_EQ(item, 32);
}

TEST(QueueSafeTest, CountSpansBlocks) {
  // Head in block 2 at low 5, tail in block 4 at high 3: 27 + 32 + 4.
  QueueSafe<int> queue;
  for (int i = 0; i < 4 * 32 + 4; ++i) queue.Enqueue(i);
  int item;
  // 132 items went in and 69 are taken, which leaves 63.
  for (int i = 0; i < 2 * 32 + 5; ++i) queue.TryDequeue(item);
  EXPECT_EQ(queue.Count(), 63);
  EXPECT_EQ(static_cast<int>(queue.ToArray().size()), 63);
}

TEST(QueueSafeTest, EnumeratorWalksTheSnapshotTakenAtTheCall) {
  QueueSafe<std::string> queue;
  queue.Enqueue("A");
  queue.Enqueue("B");
  queue.Enqueue("C");
  // The snapshot is fixed here and not at the first MoveNext: A is still walked although it is
  // dequeued next, and D is not.
  auto e = queue.GetEnumerator();
  std::string taken;
  ASSERT_TRUE(queue.TryDequeue(taken));
  EXPECT_EQ(taken, "A");
  queue.Enqueue("D");
  std::vector<std::string> walked;
  EXPECT_EQ(e.Current(), "");
  while (e.MoveNext()) walked.push_back(e.Current());
  EXPECT_EQ(walked, (std::vector<std::string>{"A", "B", "C"}));
  // After the end, Current keeps the last item; only before the first step is it a default value.
  EXPECT_EQ(e.Current(), "C");
  EXPECT_FALSE(e.MoveNext());
  EXPECT_THROW(e.Reset(), Net::Rt::NotSupportedException);
  std::vector<std::string> ranged;
  // A range loop takes a fresh snapshot, so it sees D and no longer A.
  for (const std::string& s : queue) ranged.push_back(s);
  EXPECT_EQ(ranged, (std::vector<std::string>{"B", "C", "D"}));
}

TEST(QueueSafeTest, TakenSlotsAreClearedUnlessASnapshotIsRegistered) {
  QueueSafe<std::shared_ptr<int>> queue;
  auto first = std::make_shared<int>(1);
  auto second = std::make_shared<int>(2);
  queue.Enqueue(first);
  queue.Enqueue(second);
  std::shared_ptr<int> out;
  ASSERT_TRUE(queue.TryDequeue(out));
  out.reset();
  EXPECT_EQ(first.use_count(), 1);  // the queue no longer refers to it
  {
    // While this enumerator is registered, a dequeue leaves the item in its slot so that the walk
    // can still read it. The count of 2 below is the local pointer plus that slot.
    auto e = queue.GetEnumerator();
    ASSERT_TRUE(queue.TryDequeue(out));
    out.reset();
    EXPECT_EQ(second.use_count(), 2);  // still in its slot for the snapshot
    ASSERT_TRUE(e.MoveNext());
    EXPECT_EQ(e.Current(), second);
  }
  // Disposed before its first step: the registration is given back at once.
  queue.Enqueue(first);
  { auto unused = queue.GetEnumerator(); }
  ASSERT_TRUE(queue.TryDequeue(out));
  out.reset();
  EXPECT_EQ(first.use_count(), 1);
}

TEST(QueueSafeTest, NullItemsAreItems) {
  QueueSafe<std::shared_ptr<int>> queue;
  queue.Enqueue(nullptr);
  EXPECT_EQ(queue.Count(), 1);
  // Starts non-null to show that the stored null overwrites it. The return value alone tells a
  // null item from an empty queue.
  std::shared_ptr<int> out = std::make_shared<int>(3);
  EXPECT_TRUE(queue.TryDequeue(out));
  EXPECT_EQ(out, nullptr);
}

TEST(QueueSafeTest, BuiltFromACollection) {
  // The expected number of blocks is items / 32 + 1, so 31 gives 1, 32 gives 2 and 64 gives 3. A
  // full last block already has its successor linked.
  struct Case {
    int items;
    std::int64_t blocks;
  } cases[] = {{0, 1}, {31, 1}, {32, 2}, {33, 2}, {64, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.items);
    const std::vector<int> items = Iota(c.items);
    QueueSafe<int> queue(items);
    EXPECT_EQ(queue.Count(), c.items);
    EXPECT_EQ(queue.LiveSegmentCount(), c.blocks);
    EXPECT_EQ(queue.ToArray(), items);
    // The tail must be usable after the bulk build; with 32 items this one goes into the second
    // block.
    queue.Enqueue(1000);
    EXPECT_EQ(queue.Count(), c.items + 1);
  }
  // The typed pointer selects the constructor that takes a pointer, which rejects null by
  // parameter name.
  const std::vector<int>* none = nullptr;
  try {
    QueueSafe<int> queue(none);
    FAIL();
  } catch (const Net::Rt::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "collection");
  }
}

TEST(QueueSafeTest, CopyToAndTheCollectionSurface) {
  QueueSafe<int> queue(Iota(3, 1));
  std::vector<int> array(5, 0);
  queue.CopyTo(array, 2);
  EXPECT_EQ(array, (std::vector<int>{0, 0, 1, 2, 3}));
  // Three items from index 3 would need six slots, and the array has five.
  EXPECT_THROW(queue.CopyTo(array, 3), Net::Rt::ArgumentException);
  EXPECT_THROW(queue.CopyTo(array, -1), Net::Rt::ArgumentOutOfRangeException);
  // Neither failed call has written anything, so the checks come before the first copy.
  EXPECT_EQ(array, (std::vector<int>{0, 0, 1, 2, 3}));
  try {
    queue.SyncRoot();
    FAIL();
  } catch (const Net::Rt::NotSupportedException& e) {
    EXPECT_STREQ(e.what(), "ConcurrentCollection_SyncRoot_NotSupported");
  }
  EXPECT_FALSE(queue.IsSynchronized());
  EXPECT_TRUE(queue.TryAdd(4));
  int item = 0;
  // TryTake gives the oldest item, so 1 comes out and the 4 just added stays behind.
  EXPECT_TRUE(queue.TryTake(item));
  EXPECT_EQ(item, 1);
}

TEST(QueueSafeTest, CallbacksPassThrough) {
  QueueSafe<std::function<void()>> queue;
  int calls = 0;
  // 40 callbacks cross a block boundary, so callables are also taken from a second block.
  for (int i = 0; i < 40; ++i) queue.Enqueue([&calls] { ++calls; });
  const std::int32_t n = queue.Count();
  std::function<void()> work;
  for (int i = 0; i < n; ++i)
    if (queue.TryDequeue(work)) work();
  EXPECT_EQ(calls, 40);
}

TEST(QueueSafeTest, SaveAndRestoreRebuildsTheItems) {
  QueueSafe<int> queue(Iota(40));
  int item;
  queue.TryDequeue(item);
  // Copies the 39 items still queued, 1 to 39, into m_serializationArray; the item already taken
  // is not saved.
  queue.OnSerializing();
  EXPECT_EQ(queue.m_serializationArray, Iota(39, 1));
  QueueSafe<int> restored;
  // This item must disappear: OnDeserialized replaces the contents and does not append to them.
  restored.Enqueue(-1);
  restored.m_serializationArray = queue.m_serializationArray;
  restored.OnDeserialized();
  EXPECT_TRUE(restored.m_serializationArray.empty());
  EXPECT_EQ(restored.ToArray(), Iota(39, 1));
}

TEST(QueueSafeTest, MemoryStaysBoundedOverManyOperations) {
  QueueSafe<int> queue;
  int item;
  // A million items pass through, over 31000 blocks' worth. Since 50 is no multiple of 32, the
  // rounds start at different slots within a block.
  for (int round = 0; round < 20000; ++round) {
    for (int i = 0; i < 50; ++i) queue.Enqueue(i);
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(queue.TryDequeue(item));
  }
  EXPECT_LE(queue.LiveSegmentCount(), 3);
}

}  // namespace

namespace {

TEST(QueueSafeTest, UntypedCopyToBoxedArrays) {
  QueueSafe<int> queue(Iota(3, 1));
  Net::Rt::Object objects(std::vector<Net::Rt::Object>(4));
  queue.CopyTo(objects, 1);
  EXPECT_EQ(objects.Ref<std::vector<Net::Rt::Object>>()[3].As<int>(), 3);
  // Three slots are enough for three items, so the element type is what makes the copy fail.
  Net::Rt::Object texts(std::vector<std::string>(3));
  EXPECT_THROW(queue.CopyTo(texts, 0), Net::Rt::ArgumentException);
  EXPECT_THROW(queue.CopyTo(Net::Rt::Object(), 0), Net::Rt::ArgumentNullException);
}

}  // namespace

namespace {

// Copying the fourth item fails.
struct Fragile {
  int value = 0;
  Fragile() = default;
  explicit Fragile(int v) : value(v) {}
  // Only copy construction throws, and it goes by the value, not by the position. The noexcept
  // move lets a growing vector move its elements, so filling one makes no copies.
  Fragile(const Fragile& other) : value(other.value) {
    if (value == 4) throw std::runtime_error("copy failed");
  }
  Fragile(Fragile&&) noexcept = default;
  Fragile& operator=(const Fragile&) = default;
  Fragile& operator=(Fragile&&) noexcept = default;
};

TEST(QueueSafeTest, AFailedRestoreLeavesAnEmptyUsableQueue) {
  QueueSafe<Fragile> queue;
  queue.m_serializationArray.clear();
  for (int i = 1; i <= 40; ++i) queue.m_serializationArray.emplace_back(i == 4 ? 5 : i);
  // Set in place after filling, so the first copy of a 4 happens inside OnDeserialized.
  queue.m_serializationArray[3].value = 4;  // copying it out of the array throws
  EXPECT_THROW(queue.OnDeserialized(), std::runtime_error);
  // Items 1 to 3 precede the failing one, yet none of them may remain in the queue.
  EXPECT_TRUE(queue.IsEmpty());
  queue.Enqueue(Fragile(1));
  Fragile out;
  EXPECT_TRUE(queue.TryDequeue(out));
  EXPECT_EQ(out.value, 1);
}

}  // namespace
