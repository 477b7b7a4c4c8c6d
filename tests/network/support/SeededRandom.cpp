#include "network/support/SeededRandom.h"

namespace Net::Test {

std::uint64_t SeededRandom::Next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

double SeededRandom::NextDouble() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

std::int32_t SeededRandom::Range(std::int32_t low, std::int32_t high) {
  if (high <= low) return low;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low);
  return static_cast<std::int32_t>(low + static_cast<std::int64_t>(Next() % span));
}

}  // namespace Net::Test
