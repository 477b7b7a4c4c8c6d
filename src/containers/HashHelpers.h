// Sizes the hash tables of the map and the set: a table of 72 primes, the
// search beyond it, the growth rule with its cap, the comparer checks made
// when a chain grows long, random 64-bit values from the system's
// cryptographic source, and the side table of records of containers being
// deserialized.
// Thread-safe: every operation may be called from any thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "containers/EqualityComparer.h"
#include "containers/IEqualityComparer.h"
#include "containers/IWellKnownStringEqualityComparer.h"
#include "containers/SerializationInfoTable.h"

namespace Net::System {

class HashHelpers {
 public:
  HashHelpers() = delete;

  // Chain length above which an inserting table asks for another comparer.
  static constexpr std::int32_t HashCollisionThreshold = 100;
  // Cap of ExpandPrime.
  static constexpr std::int32_t MaxPrimeArrayLength = 0x7FEFFFFD;
  // Random bytes fetched at once by GetEntropy.
  static constexpr std::int32_t bufferSize = 1024;

  static constexpr std::array<std::int32_t, 72> primes = {
      3,       7,       11,      17,      23,      29,      37,      47,      59,
      71,      89,      107,     131,     163,     197,     239,     293,     353,
      431,     521,     631,     761,     919,     1103,    1327,    1597,    1931,
      2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
      12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,
      62851,   75431,   90523,   108631,  130363,  156437,  187751,  225307,  270371,
      324449,  389357,  467237,  560689,  672827,  807403,  968897,  1162687, 1395263,
      1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

  static bool IsPrime(std::int32_t candidate) noexcept;
  // Smallest usable table size of at least min; a negative min is the
  // argument failure "Arg_HTCapacityOverflow".
  static std::int32_t GetPrime(std::int32_t min);
  static std::int32_t GetMinPrime() noexcept { return primes[0]; }
  // The size to grow to from oldSize entries (about twice, capped).
  static std::int32_t ExpandPrime(std::int32_t oldSize);

  // True for a missing comparer, the default comparer of text and any
  // comparer that implements IWellKnownStringEqualityComparer.
  template <typename T>
  static bool IsWellKnownEqualityComparer(const IEqualityComparer<T>* comparer) {
    return comparer == nullptr || IsDefaultTextComparer(comparer) ||
           dynamic_cast<const IWellKnownStringEqualityComparer*>(comparer) != nullptr;
  }

  // What a well-known comparer offers in its place; none for a missing
  // comparer, the default text comparer and every other comparer.
  template <typename T>
  static std::shared_ptr<const UntypedEqualityComparer> GetRandomizedEqualityComparer(
      const IEqualityComparer<T>* comparer) {
    if (comparer == nullptr || IsDefaultTextComparer(comparer)) return nullptr;
    if (auto* known = dynamic_cast<const IWellKnownStringEqualityComparer*>(comparer))
      return known->GetRandomizedEqualityComparer();
    return nullptr;
  }

  // The comparer to store when a table is serialized: the well-known
  // comparer's choice, otherwise the comparer itself (none stays none).
  template <typename T>
  static std::shared_ptr<const IEqualityComparer<T>> GetEqualityComparerForSerialization(
      const std::shared_ptr<const IEqualityComparer<T>>& comparer) {
    if (auto* known = dynamic_cast<const IWellKnownStringEqualityComparer*>(comparer.get()))
      return std::dynamic_pointer_cast<const IEqualityComparer<T>>(
          known->GetEqualityComparerForSerialization());
    return comparer;
  }

  // The next 8 bytes of the cryptographic buffer as a little-endian int64;
  // refills the 1024-byte buffer every 128 calls.
  static std::int64_t GetEntropy();

  static Net::System::SerializationInfoTable& SerializationInfoTable();

  // Test seam: replaces the random source (null restores getrandom) and
  // empties the buffer so that the next GetEntropy refills.
  using RandomSource = void (*)(std::span<std::uint8_t> buffer);
  static void SetRandomSourceForTesting(RandomSource source);

 private:
  template <typename T>
  static bool IsDefaultTextComparer(const IEqualityComparer<T>* comparer) {
    if constexpr (std::is_same_v<T, std::string>)
      return dynamic_cast<const EqualityComparer<std::string>*>(comparer) != nullptr;
    else
      return false;
  }
};

}  // namespace Net::System
