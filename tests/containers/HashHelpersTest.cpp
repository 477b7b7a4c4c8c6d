/*
 * Checks the helpers a hash table uses to pick its size, to draw random numbers and to recognise
 * comparers. Sizes come from a fixed table of primes first and from a search above it. Entropy is
 * read in pieces from a buffer that a replaceable source fills, which lets one test count the
 * refills.
 */
#include "containers/HashHelpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "containers/EqualityComparer.h"
#include "platform/runtime/Exceptions.h"

namespace {

using Net::System::HashHelpers;

TEST(HashHelpersTest, IsPrimeCases) {
  // 1 is reported as prime, unlike in arithmetic. 9, 25 and 49 are squares of primes, so a divisor
  // search that stops short of the root would miss them.
  struct Case {
    std::int32_t candidate;
    bool prime;
  } cases[] = {{2, true},       {3, true},   {4, false}, {9, false}, {25, false},
               {7199369, true}, {49, false}, {1, true},  {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.candidate);
    EXPECT_EQ(HashHelpers::IsPrime(c.candidate), c.prime);
  }
}

TEST(HashHelpersTest, GetPrimeWalksTheTableThenSearches) {
  // 4 gives 7 and not 5, because the table goes from 3 to 7; in the same way 100 gives 107. The
  // last row is a table entry that is returned unchanged.
  struct Case {
    std::int32_t min;
    std::int32_t expected;
  } cases[] = {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 7}, {100, 107}, {7199369, 7199369}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.min);
    EXPECT_EQ(HashHelpers::GetPrime(c.min), c.expected);
  }
  // Beyond the table: the first odd prime whose predecessor is not a
  // multiple of 101.
  const std::int32_t above = HashHelpers::GetPrime(7199370);
  EXPECT_GT(above, 7199369);
  EXPECT_TRUE(HashHelpers::IsPrime(above));
  EXPECT_NE((above - 1) % 101, 0);
  // Walks the odd numbers below the result and makes sure none of them would have qualified
  // earlier.
  for (std::int32_t i = 7199371; i < above; i += 2)
    EXPECT_FALSE(HashHelpers::IsPrime(i) && (i - 1) % 101 != 0) << i;
}

TEST(HashHelpersTest, GetPrimeSkipsPrimesWhosePredecessorIsAMultipleOf101) {
  // Find a prime p above the table with (p - 1) % 101 == 0 and ask for it.
  std::int32_t p = 7199370 + 1;
  while (!(HashHelpers::IsPrime(p) && (p - 1) % 101 == 0)) p += 2;
  // p is prime, so only the rule about its predecessor can push the result beyond it.
  const std::int32_t got = HashHelpers::GetPrime(p);
  EXPECT_GT(got, p);
  EXPECT_TRUE(HashHelpers::IsPrime(got));
}

TEST(HashHelpersTest, NegativeMinimumOverflows) {
  try {
    HashHelpers::GetPrime(-1);
    FAIL();
  } catch (const Net::Rt::ArgumentException& e) {
    EXPECT_STREQ(e.what(), "Arg_HTCapacityOverflow");
  }
}

TEST(HashHelpersTest, ExpandPrimeCases) {
  // The old size is doubled and the next prime size taken: 7 gives 14, then 17. In the last row
  // the doubled size, 2146435070, still fits 32 bits but is held at the maximum.
  struct Case {
    std::int32_t oldSize;
    std::int32_t expected;
  } cases[] = {{1, 3}, {3, 7}, {7, 17}, {101, 239}, {1073217535, HashHelpers::MaxPrimeArrayLength}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.oldSize);
    EXPECT_EQ(HashHelpers::ExpandPrime(c.oldSize), c.expected);
  }
  EXPECT_EQ(HashHelpers::ExpandPrime(7199369), HashHelpers::GetPrime(2 * 7199369));
  EXPECT_GE(HashHelpers::ExpandPrime(7199369), 2 * 7199369);
  // Twice 2^30 does not fit into a signed 32-bit number, so no size can be given.
  EXPECT_THROW(HashHelpers::ExpandPrime(1 << 30), Net::Rt::ArgumentException);
}

// Counts the calls of the source below. It lives at namespace scope because the source is a plain
// function, and the test resets it before use.
std::int32_t refills = 0;
void CountingSource(std::span<std::uint8_t> buffer) {
  ++refills;
  for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<std::uint8_t>(i);
}

TEST(HashHelpersTest, EntropyRefillsEvery128Calls) {
  refills = 0;
  HashHelpers::SetRandomSourceForTesting(&CountingSource);
  // Bytes 0..7 read little-endian.
  EXPECT_EQ(HashHelpers::GetEntropy(), 0x0706050403020100);
  // With the call above, this makes 128 draws of 8 bytes, or 1024 bytes from one fill. The next
  // draw needs a second one.
  for (int i = 1; i < 128; ++i) HashHelpers::GetEntropy();
  EXPECT_EQ(refills, 1);
  HashHelpers::GetEntropy();
  EXPECT_EQ(refills, 2);
  // The source is shared static state, so it must be taken out again before other tests draw
  // entropy.
  HashHelpers::SetRandomSourceForTesting(nullptr);
}

TEST(HashHelpersTest, SystemEntropyVaries) {
  std::set<std::int64_t> seen;
  for (int i = 0; i < 300; ++i) seen.insert(HashHelpers::GetEntropy());
  // 300 draws span more than two buffers of 128 values. A few equal values are tolerated.
  EXPECT_GT(seen.size(), 290u);
}

TEST(HashHelpersTest, WellKnownComparers) {
  // No comparer at all counts as well known, as does the default one for strings, but not the
  // default one for int.
  EXPECT_TRUE(HashHelpers::IsWellKnownEqualityComparer<int>(nullptr));
  EXPECT_TRUE(HashHelpers::IsWellKnownEqualityComparer(
      Net::System::EqualityComparer<std::string>::Default().get()));
  EXPECT_FALSE(HashHelpers::IsWellKnownEqualityComparer(
      Net::System::EqualityComparer<int>::Default().get()));
  EXPECT_EQ(HashHelpers::GetRandomizedEqualityComparer(
                Net::System::EqualityComparer<std::string>::Default().get()),
            nullptr);
  const auto& intDefault = Net::System::EqualityComparer<int>::Default();
  EXPECT_EQ(HashHelpers::GetEqualityComparerForSerialization(intDefault), intDefault);
}

TEST(HashHelpersTest, SideTableIsOneTable) {
  EXPECT_EQ(&HashHelpers::SerializationInfoTable(), &HashHelpers::SerializationInfoTable());
}

}  // namespace
