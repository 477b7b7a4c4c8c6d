/*
 * Checks GStack through its results and its capacity: growth, trimming, copying and walking.
 * Copies and walks run from the top down, the reverse of the push order. The enumerator gets the
 * closest look, because it keeps its own position and does not notice changes to the stack.
 */
#include "containers/GStack.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/runtime/Exceptions.h"

namespace {

using Net::System::GStack;

TEST(GStackTest, GrowsByDoubling) {
  // An empty slot array grows to 4 first; after that the size doubles, so 3 slots become 6 at the
  // fourth push.
  struct Case {
    int initial;  // -1: no capacity given
    int pushes;
    std::int32_t slots;
  } cases[] = {{-1, 1, 4}, {-1, 5, 8}, {-1, 9, 16}, {0, 1, 4}, {3, 4, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.initial << " " << c.pushes);
    GStack<int> stack = c.initial < 0 ? GStack<int>() : GStack<int>(c.initial);
    EXPECT_EQ(stack.Count(), 0);
    for (int i = 0; i < c.pushes; ++i) stack.Push(i);
    EXPECT_EQ(stack.Capacity(), c.slots);
  }
  EXPECT_THROW(GStack<int>(-1), Net::Rt::ArgumentOutOfRangeException);
}

TEST(GStackTest, PopOnAnEmptyStackFails) {
  GStack<int> stack;
  try {
    stack.Pop();
    FAIL();
  } catch (const Net::Rt::InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "InvalidOperation_EmptyStack");
  }
  EXPECT_THROW(stack.Peek(), Net::Rt::InvalidOperationException);
  int item = 5;
  // A failed TryPop still writes its argument: the 5 is replaced by the default 0.
  EXPECT_FALSE(stack.TryPop(item));
  EXPECT_EQ(item, 0);
  stack.Push(3);
  EXPECT_EQ(stack.Peek(), 3);
  EXPECT_TRUE(stack.TryPop(item));
  EXPECT_EQ(item, 3);
}

TEST(GStackTest, CopiesGiveTheTopFirst) {
  GStack<int> stack;
  for (int i : {1, 2, 3}) stack.Push(i);
  EXPECT_EQ(stack.ToArray(), (std::vector<int>{3, 2, 1}));
  std::vector<int> four(4, 0);
  stack.CopyTo(four, 1);
  EXPECT_EQ(four, (std::vector<int>{0, 3, 2, 1}));
  std::vector<int> walked;
  for (int v : stack) walked.push_back(v);
  EXPECT_EQ(walked, (std::vector<int>{3, 2, 1}));
  std::vector<int> three(3, 0);
  try {
    // Three items from index 1 do not fit into three slots. Index 4 further down is beyond the
    // array itself and gets a different exception. Both are refused before anything is written, as
    // the zeros at the end show.
    stack.CopyTo(three, 1);
    FAIL();
  } catch (const Net::Rt::ArgumentException& e) {
    EXPECT_STREQ(e.what(), "Argument_InvalidOffLen");
  }
  try {
    stack.CopyTo(three, 4);
    FAIL();
  } catch (const Net::Rt::ArgumentOutOfRangeException& e) {
    EXPECT_EQ(e.ParamName(), "arrayIndex");
  }
  EXPECT_EQ(three, (std::vector<int>{0, 0, 0}));
}

TEST(GStackTest, TrimExcessBelowNinetyPercent) {
  // 9 of 16 slots is about 56 percent and gets trimmed to 9; 15 of 16 is about 94 percent and is
  // left alone.
  struct Case {
    int items;
    std::int32_t slots;
  } cases[] = {{9, 9}, {15, 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.items);
    GStack<int> stack(16);
    for (int i = 0; i < c.items; ++i) stack.Push(i);
    stack.TrimExcess();
    EXPECT_EQ(stack.Capacity(), c.slots);
  }
}

TEST(GStackTest, EnumeratorGoesOnFromItsOwnPosition) {
  GStack<int> stack;
  for (int i : {1, 2, 3}) stack.Push(i);
  auto e = stack.GetEnumerator();
  ASSERT_TRUE(e.MoveNext());
  EXPECT_EQ(e.Current(), 3);
  stack.Push(4);  // no failure: the walk goes on below its position
  ASSERT_TRUE(e.MoveNext());
  EXPECT_EQ(e.Current(), 2);
  stack.Pop();
  stack.Pop();
  stack.Pop();  // slots 1 to 3 cleared
  // The enumerator stood at slot 1, so its next step reads slot 0, which the pops did not touch.
  ASSERT_TRUE(e.MoveNext());
  EXPECT_EQ(e.Current(), 1);
  EXPECT_FALSE(e.MoveNext());
  EXPECT_EQ(e.Current(), 0);

  GStack<int> big(8);
  for (int i = 0; i < 6; ++i) big.Push(i);
  auto late = big.GetEnumerator();
  ASSERT_TRUE(late.MoveNext());  // slot 5
  for (int i = 0; i < 5; ++i) big.Pop();
  big.TrimExcess();  // one slot left
  // Slot 4 is beyond the shrunk array: the step fails and changes nothing.
  EXPECT_THROW(late.MoveNext(), Net::Rt::IndexOutOfRangeException);
  // The position did not move with the failed step, so Current still gives the item from slot 5
  // and another try fails in the same way.
  EXPECT_EQ(late.Current(), 5);
  EXPECT_THROW(late.MoveNext(), Net::Rt::IndexOutOfRangeException);
}

TEST(GStackTest, ContainsFindsNulls) {
  GStack<std::shared_ptr<int>> stack;
  EXPECT_FALSE(stack.Contains(nullptr));
  auto one = std::make_shared<int>(1);
  stack.Push(one);
  // The unused slots of the array are not searched; a null is found only once it has been pushed.
  EXPECT_FALSE(stack.Contains(nullptr));
  stack.Push(nullptr);
  EXPECT_TRUE(stack.Contains(nullptr));
  EXPECT_TRUE(stack.Contains(one));
  // Pointers are compared by address, so another pointer to an equal number does not match.
  EXPECT_FALSE(stack.Contains(std::make_shared<int>(1)));
}

TEST(GStackTest, BuiltFromACollection) {
  const std::vector<int> items{1, 2, 3};
  GStack<int> stack(items);
  // Items are pushed in the order of the source, which puts its last one on top. The capacity is
  // exactly the source's size, and Pop does not reduce it.
  EXPECT_EQ(stack.Pop(), 3);
  EXPECT_EQ(stack.Capacity(), 3);
  const std::vector<int>* none = nullptr;
  EXPECT_THROW(GStack<int>{none}, Net::Rt::ArgumentNullException);
}

}  // namespace

namespace {

TEST(GStackTest, UntypedCopyToBoxedArrays) {
  GStack<int> stack;
  for (int i : {1, 2, 3}) stack.Push(i);
  // The target array is boxed. An array of Object takes each item boxed, top first, while an array
  // of strings is refused for its type.
  Net::Rt::Object objects(std::vector<Net::Rt::Object>(3));
  stack.CopyTo(objects, 0);
  EXPECT_EQ(objects.Ref<std::vector<Net::Rt::Object>>()[0].As<int>(), 3);
  Net::Rt::Object texts(std::vector<std::string>(3));
  try {
    stack.CopyTo(texts, 0);
    FAIL();
  } catch (const Net::Rt::ArgumentException& e) {
    EXPECT_STREQ(e.what(), "Argument_InvalidArrayType");
  }
  EXPECT_THROW(stack.CopyTo(Net::Rt::Object(), 0), Net::Rt::ArgumentNullException);
  // The type fits here, but three items from index 1 need four slots.
  EXPECT_THROW(stack.CopyTo(objects, 1), Net::Rt::ArgumentException);
}

}  // namespace
