// The framework's seeded subtractive generator without a lock. Its sequence
// for a seed is part of the wire format (the packet cipher draws from it), so
// the seeding and the draws are bit-exact, with 32-bit wrap-around done in
// unsigned arithmetic.
#pragma once

#include <cstdint>

namespace Net::System::detail {

class SubtractiveGenerator {
 public:
  static constexpr std::int32_t M = 2147483647;
  static constexpr std::int32_t Seed_ = 161803398;

  explicit SubtractiveGenerator(std::int32_t seed);

  // One raw value in [0, M).
  std::int32_t Raw();
  // Raw() / M in double precision.
  double Sample() { return Raw() * (1.0 / M); }

  std::int32_t inext = 0;
  std::int32_t inextp = 0;
  std::int32_t SeedArray[56] = {};
};

}  // namespace Net::System::detail
