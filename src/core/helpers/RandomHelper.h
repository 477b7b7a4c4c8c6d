// Range draws on one shared generator (`random`), and the same draws on an
// instance of its own. Thread safe: `InitSeed` swaps the shared generator
// atomically; draws that already hold the old one finish on it.
#pragma once

#include <cstdint>
#include <memory>

#include "core/helpers/RandomSafe.h"

namespace Net::Share {

class RandomHelper : public System::RandomSafe {
 public:
  RandomHelper() = default;
  explicit RandomHelper(std::int32_t seed) : RandomSafe(seed) {}

  // The shared generator, made on first use with a seed from fresh entropy.
  static std::shared_ptr<System::RandomSafe> random();
  static void InitSeed(std::int32_t Seed);

  // random.Next(smaller, larger): the larger bound is excluded.
  static std::int32_t Range(std::int32_t minValue, std::int32_t maxValue);
  // A draw on a 0.0001 grid within [smaller, larger].
  static float Range(float minValue, float maxValue);
  std::int32_t Range1(std::int32_t minValue, std::int32_t maxValue);
  float Range1(float minValue, float maxValue);
};

}  // namespace Net::Share
