/*
 * Checks the comparer for boxed keys: how it compares and hashes values, when two instances count
 * as the same, and how the hash helpers and the dictionary treat it. Each instance carries an
 * entropy value that decides its identity but does not alter the hash of a key. The last test
 * grows one long chain and expects the dictionary to replace its comparer by itself.
 */
#include "containers/RandomizedObjectEqualityComparer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "containers/HashHelpers.h"
#include "containers/MyDictionary.h"
#include "platform/runtime/Object.h"

namespace {

using Net::Rt::Object;
using Net::System::HashHelpers;
using Net::System::RandomizedObjectEqualityComparer;

TEST(RandomizedObjectEqualityComparerTest, ComparesBoxedValuesByTheirOwnEquality) {
  RandomizedObjectEqualityComparer comparer;
  EXPECT_TRUE(comparer.Equals(Object(), Object()));
  EXPECT_FALSE(comparer.Equals(Object(), Object(1)));
  EXPECT_FALSE(comparer.Equals(Object(1), Object()));
  EXPECT_TRUE(comparer.Equals(Object(std::string("a")), Object(std::string("a"))));
  // Equal numbers of different boxed types are not equal.
  EXPECT_FALSE(comparer.Equals(Object(1), Object(std::int64_t{1})));
  EXPECT_EQ(comparer.GetHashCode(Object()), 0);
  const Object text(std::string("hero"));
  EXPECT_EQ(comparer.GetHashCode(text), text.GetHashCode());
}

TEST(RandomizedObjectEqualityComparerTest, InstancesAreEqualOnlyWithTheSameEntropy) {
  RandomizedObjectEqualityComparer a;
  RandomizedObjectEqualityComparer b;
  EXPECT_TRUE(a.SameComparerAs(a));
  // Two instances may hold the same entropy, so the test ties the answer to the entropies and does
  // not demand that they differ.
  EXPECT_EQ(a.SameComparerAs(b), a.Entropy() == b.Entropy());
  EXPECT_FALSE(a.SameComparerAs(*Net::System::EqualityComparer<Object>::Default()));
  // Without an argument, GetHashCode hashes the comparer itself. XOR cancels whatever both hashes
  // share and leaves the two entropies with their sign bits masked off.
  EXPECT_EQ(a.GetHashCode() ^ b.GetHashCode(),
            static_cast<std::int32_t>(static_cast<std::uint32_t>(a.Entropy()) & 0x7FFFFFFF) ^
                static_cast<std::int32_t>(static_cast<std::uint32_t>(b.Entropy()) & 0x7FFFFFFF));
}

TEST(RandomizedObjectEqualityComparerTest, IsTheWellKnownComparer) {
  const auto comparer = std::make_shared<const RandomizedObjectEqualityComparer>();
  EXPECT_TRUE(HashHelpers::IsWellKnownEqualityComparer<Object>(comparer.get()));
  auto replacement = HashHelpers::GetRandomizedEqualityComparer<Object>(comparer.get());
  ASSERT_NE(replacement, nullptr);
  EXPECT_NE(replacement.get(), comparer.get());
  // Serialization gets null in place of this comparer.
  EXPECT_EQ(HashHelpers::GetEqualityComparerForSerialization<Object>(comparer), nullptr);
  EXPECT_EQ(HashHelpers::GetRandomizedEqualityComparer<Object>(nullptr), nullptr);
}

// A key whose hash always collides, to grow one chain past the threshold.
struct Colliding {
  int id = 0;
  std::int32_t GetHashCode() const { return 7; }
  bool operator==(const Colliding&) const = default;
};

}  // namespace

NET_TYPE(Colliding, "Tests.Colliding") { b.Struct().Field("id", &Colliding::id); }

namespace {

TEST(RandomizedObjectEqualityComparerTest, ALongChainOfBoxedKeysAdoptsAFreshComparer) {
  const auto first = std::make_shared<const RandomizedObjectEqualityComparer>();
  Net::System::MyDictionary<Object, int> map(first);
  // All 110 keys hash to 7 and differ only by id, so they form a single chain.
  for (int i = 0; i < 110; ++i) map.Add(Object(Colliding{i}), i);
  EXPECT_NE(map.Comparer(), nullptr);
  EXPECT_NE(map.Comparer().get(), first.get());
  EXPECT_NE(dynamic_cast<const RandomizedObjectEqualityComparer*>(map.Comparer().get()), nullptr);
  // Every key must still be found after the comparer was exchanged in the middle of the inserts.
  for (int i = 0; i < 110; ++i) EXPECT_EQ(map.Item(Object(Colliding{i})), i);
  EXPECT_TRUE(map.Remove(Object(Colliding{5})));
  EXPECT_EQ(map.Count(), 109);
}

}  // namespace
