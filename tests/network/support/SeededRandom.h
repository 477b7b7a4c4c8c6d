// SeededRandom: a small deterministic generator (splitmix64) for tests and
// benchmarks that must make the same choices on every run and machine, such
// as which datagrams a simulated link loses. One thread at a time.
#pragma once

#include <cstdint>

namespace Net::Test {

class SeededRandom {
 public:
  explicit SeededRandom(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next();
  // Uniform in [0, 1).
  double NextDouble();
  // Uniform in [low, high); low when the range is empty.
  std::int32_t Range(std::int32_t low, std::int32_t high);
  // True with the given probability.
  bool Chance(double probability) { return NextDouble() < probability; }

 private:
  std::uint64_t state_;
};

}  // namespace Net::Test
