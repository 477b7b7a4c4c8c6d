/*
 * Drives a dictionary through the boxed view that Untyped returns, where keys and values travel as
 * Object while the typed map underneath holds the entries. A write through the view shows at once
 * in the map, and the tests read back from both sides. The cases cover lookups and removals with
 * foreign key types, argument checks on writes, enumeration, and copying into boxed arrays. The
 * last test reaches the same container through its type descriptor, whose collection operations
 * work on a bare address.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "containers/DictionaryEntry.h"
#include "containers/MyDictionary.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/TypeBuilder.h"

namespace {

using Net::Rt::Object;
using Net::System::DictionaryEntry;
using Net::System::MyDictionary;
using Pair = Net::System::KeyValuePair<std::int32_t, std::string>;
using Map = MyDictionary<std::int32_t, std::string>;

TEST(MyDictionaryUntypedTest, ReadsAnswerNullForKeysOfAnotherType) {
  Map map;
  map.Add(1, "one");
  auto untyped = map.Untyped();
  EXPECT_EQ(untyped.Item(Object(1)).As<std::string>(), "one");
  EXPECT_TRUE(untyped.Item(Object(2)).IsNull());
  EXPECT_TRUE(untyped.Item(Object(std::string("1"))).IsNull());
  EXPECT_TRUE(untyped.Contains(Object(1)));
  // A 64-bit 1 is not found although the map holds a 32-bit 1: keys match by exact boxed type,
  // with no numeric conversion.
  EXPECT_FALSE(untyped.Contains(Object(std::int64_t{1})));
  untyped.Remove(Object(std::string("1")));  // another type: nothing
  EXPECT_EQ(map.Count(), 1);
  untyped.Remove(Object(1));
  EXPECT_EQ(map.Count(), 0);
}

TEST(MyDictionaryUntypedTest, WritesCheckNullsAndTypesInOrder) {
  Map map;
  auto untyped = map.Untyped();
  // Each case fills either param or message and leaves the other null. The handlers assert that
  // their own field is set, so a failure of the wrong kind is reported too.
  struct Case {
    const char* name;
    Object key;
    Object value;
    const char* param;    // null-argument failure's parameter, or null
    const char* message;  // argument failure's message, or null
  } cases[] = {
      {"null key", Object(), Object(std::string("v")), "key", nullptr},
      {"key of another type", Object(std::string("k")), Object(std::string("v")), nullptr,
       "Arg_WrongType"},
      {"value of another type", Object(1), Object(5), nullptr, "Arg_WrongType"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Handlers are tried in the order written, so a null-argument failure lands in the first one
    // and is told apart from a plain argument failure.
    try {
      untyped.Add(c.key, c.value);
      ADD_FAILURE() << "no failure";
    } catch (const Net::Rt::ArgumentNullException& e) {
      ASSERT_NE(c.param, nullptr);
      EXPECT_EQ(e.ParamName(), c.param);
    } catch (const Net::Rt::ArgumentException& e) {
      ASSERT_NE(c.message, nullptr);
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // A missing value for a value type that admits no null.
  MyDictionary<std::int32_t, std::int32_t> numbers;
  try {
    // Item with two arguments writes and with one argument reads. The key is valid here, so only
    // the null value can cause the failure.
    numbers.Untyped().Item(Object(1), Object());
    FAIL();
  } catch (const Net::Rt::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "value");
  }
  untyped.Item(Object(3), Object(std::string("three")));
  // Writing an existing key replaces its value. The count of 1 below also shows that the rejected
  // Add calls left nothing behind.
  untyped.Item(Object(3), Object(std::string("drei")));
  EXPECT_EQ(map.Item(3), "drei");
  EXPECT_EQ(map.Count(), 1);
}

TEST(MyDictionaryUntypedTest, EnumeratorCurrentNeverFails) {
  Map map;
  map.Add(7, "seven");
  auto entries = map.Untyped().GetEnumerator();
  // Before the first step: an entry of default key and value.
  auto before = entries.UntypedCurrent().As<DictionaryEntry>();
  EXPECT_EQ(before.Key.As<std::int32_t>(), 0);
  EXPECT_EQ(before.Value.As<std::string>(), "");
  ASSERT_TRUE(entries.MoveNext());
  auto entry = entries.UntypedCurrent().As<DictionaryEntry>();
  EXPECT_EQ(entry.Key.As<std::int32_t>(), 7);
  EXPECT_EQ(entries.Value().As<std::string>(), "seven");
  auto pairs = map.GetEnumerator();
  // The typed enumerator boxes a Pair, while the one from the untyped view boxes a
  // DictionaryEntry.
  EXPECT_EQ(pairs.UntypedCurrent().As<Pair>().Key, 0);
  ASSERT_TRUE(pairs.MoveNext());
  EXPECT_EQ(pairs.UntypedCurrent().As<Pair>().Value, "seven");
  EXPECT_FALSE(pairs.MoveNext());
  // Stepping past the end puts Current back to a default pair; it does not keep "seven".
  EXPECT_EQ(pairs.UntypedCurrent().As<Pair>().Value, "");
}

TEST(MyDictionaryUntypedTest, CopyToBoxedArraysByElementType) {
  Map map;
  map.Add(1, "a");
  map.Add(2, "b");
  auto untyped = map.Untyped();

  Object pairs(std::vector<Pair>(3));
  // Two entries copied from index 1 fill slots 1 and 2, so "b" ends up in the last slot.
  untyped.CopyTo(pairs, 1);
  EXPECT_EQ(pairs.Ref<std::vector<Pair>>()[2].Value, "b");

  Object entries(std::vector<DictionaryEntry>(2));
  untyped.CopyTo(entries, 0);
  EXPECT_EQ(entries.Ref<std::vector<DictionaryEntry>>()[0].Key.As<std::int32_t>(), 1);

  Object objects(std::vector<Object>(2));
  untyped.CopyTo(objects, 0);
  // Elements of type Object receive a boxed Pair, not a DictionaryEntry.
  EXPECT_EQ(objects.Ref<std::vector<Object>>()[1].As<Pair>().Key, 2);

  // Two slots are enough for two entries, so only the element type can make this copy fail.
  Object numbers(std::vector<std::int32_t>(2));
  try {
    untyped.CopyTo(numbers, 0);
    FAIL();
  } catch (const Net::Rt::ArgumentException& e) {
    EXPECT_STREQ(e.what(), "Argument_InvalidArrayType");
  }
  EXPECT_THROW(untyped.CopyTo(Object(), 0), Net::Rt::ArgumentNullException);
  // The element type is wrong here as well, yet the range failure comes out: the index is checked
  // before the type.
  EXPECT_THROW(untyped.CopyTo(numbers, 3), Net::Rt::ArgumentOutOfRangeException);
  // Index 2 of 3 leaves one slot for two entries.
  EXPECT_THROW(untyped.CopyTo(pairs, 2), Net::Rt::ArgumentException);
}

TEST(MyDictionaryUntypedTest, DescribedToTheTypeSystemWithSlotOrderWalks) {
  const Net::Rt::Type* type = Net::Rt::TypeOf<Map>();
  EXPECT_EQ(type->FullName(), "Net.System.MyDictionary`2[System.Int32,System.String]");
  EXPECT_EQ(type->Kind(), Net::Rt::TypeKind::Map);
  ASSERT_EQ(type->GenericArguments().size(), 2u);
  EXPECT_EQ(type->GenericArguments()[0], Net::Rt::TypeOf<std::int32_t>());
  EXPECT_EQ(Net::Rt::TypeOf<Pair>()->FullName(),
            "System.Collections.Generic.KeyValuePair`2[System.Int32,System.String]");

  Map map;
  map.Add(1, "a");
  map.Add(2, "b");
  map.Add(3, "c");
  // Removing key 1 frees its slot and key 4 takes it over, so the walk below yields 4, 2, 3 and
  // not the insertion order 2, 3, 4.
  map.Remove(1);
  map.Add(4, "d");  // slot 0
  const auto* ops = type->Collection();
  ASSERT_NE(ops, nullptr);
  EXPECT_EQ(ops->Count(&map), 3);
  std::vector<std::int32_t> keys;
  ops->ForEachPair(&map,
                   [&](const Object& k, const Object&) { keys.push_back(k.As<std::int32_t>()); });
  EXPECT_EQ(keys, (std::vector<std::int32_t>{4, 2, 3}));

  Object made = ops->Create(0);
  // Address points at the map inside the box, so the pair added here is visible through Ref.
  // Adding key 9 a second time throws and does not overwrite.
  ops->AddPair(made.Address(), Object(9), Object(std::string("nine")));
  EXPECT_EQ(made.Ref<Map>().Item(9), "nine");
  EXPECT_THROW(ops->AddPair(made.Address(), Object(9), Object(std::string("again"))),
               Net::Rt::Exception);
}

}  // namespace
