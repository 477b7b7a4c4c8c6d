/*
 * Picks table sizes for hash containers and hands out random 64-bit values. Sizing tries the fixed
 * table of primes first and falls back to trial division over odd numbers above it; growth runs
 * through the same lookup. Random values are cut from one process-wide buffer behind a mutex,
 * which is refilled from the system source, or from a substituted one, once it is used up.
 */
#include "containers/HashHelpers.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>

#include "platform/os/SecureRandom.h"
#include "platform/runtime/Exceptions.h"

namespace Net::System {
namespace {

// The system source fails as an I/O error, as reading the system's
// generator always did here.
void FillFromSystem(std::span<std::uint8_t> buffer) {
  try {
    Os::SecureRandom::Fill(buffer);
  } catch (const Rt::InvalidOperationException& e) {
    throw Rt::IOException(e.what());
  }
}

struct EntropyState {
  std::mutex lockObj;
  std::array<std::uint8_t, HashHelpers::bufferSize> data{};
  // Starting at the end marks the buffer as used up, so the first GetEntropy fills it.
  std::int32_t currentIndex = HashHelpers::bufferSize;
  HashHelpers::RandomSource rng = nullptr;  // null: the system source
};

EntropyState& Entropy() {
  static EntropyState state;
  return state;
}

}  // namespace

bool HashHelpers::IsPrime(std::int32_t candidate) noexcept {
  if ((candidate & 1) == 0) return candidate == 2;
  // The managed conversion of the NaN root of a negative number gives
  // int.MinValue, so no divisor is tried.
  const double root = std::sqrt(static_cast<double>(candidate));
  const std::int32_t limit =
      std::isnan(root) ? std::numeric_limits<std::int32_t>::min() : static_cast<std::int32_t>(root);
  // The root itself must be tried: 121 is caught only by 11.
  for (std::int32_t divisor = 3; divisor <= limit; divisor += 2)
    if (candidate % divisor == 0) return false;
  return true;
}

std::int32_t HashHelpers::GetPrime(std::int32_t min) {
  if (min < 0) throw Rt::ArgumentException("Arg_HTCapacityOverflow");
  for (const std::int32_t prime : primes)
    if (prime >= min) return prime;
  // Starts at an odd number and passes over primes that are one above a multiple of 101.
  for (std::int32_t i = min | 1; i < std::numeric_limits<std::int32_t>::max(); i += 2)
    if (IsPrime(i) && (i - 1) % 101 != 0) return i;
  return min;
}

std::int32_t HashHelpers::ExpandPrime(std::int32_t oldSize) {
  const auto newSize = static_cast<std::int32_t>(2u * static_cast<std::uint32_t>(oldSize));
  if (newSize > MaxPrimeArrayLength && MaxPrimeArrayLength > oldSize) return MaxPrimeArrayLength;
  // A size of 11 doubles to 22, which becomes the prime 23.
  return GetPrime(newSize);
}

std::int64_t HashHelpers::GetEntropy() {
  EntropyState& state = Entropy();
  std::lock_guard lock(state.lockObj);
  // The index moves by 8 and so lands exactly on the end. If the refill throws, it stays there and
  // the next call tries again.
  if (state.currentIndex == bufferSize) {
    if (state.rng != nullptr)
      state.rng(state.data);
    else
      FillFromSystem(state.data);
    state.currentIndex = 0;
  }
  std::uint64_t value = 0;
  for (int i = 7; i >= 0; --i)
    value = (value << 8) | state.data[static_cast<std::size_t>(state.currentIndex + i)];
  state.currentIndex += 8;
  return static_cast<std::int64_t>(value);
}

Net::System::SerializationInfoTable& HashHelpers::SerializationInfoTable() {
  // A function-local static is made once even when first readers race.
  static Net::System::SerializationInfoTable table;
  return table;
}

void HashHelpers::SetRandomSourceForTesting(RandomSource source) {
  EntropyState& state = Entropy();
  std::lock_guard lock(state.lockObj);
  // The source runs while the lock is held, so it must not call GetEntropy itself.
  state.rng = source;
  state.currentIndex = bufferSize;
}

}  // namespace Net::System
