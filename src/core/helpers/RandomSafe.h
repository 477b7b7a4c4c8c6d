// Seeded pseudo-random generator whose every raw draw runs under its own
// lock, so one generator can be shared by threads. Its sequence for a seed is
// the framework's own and bit-exact (the packet cipher relies on it).
// Thread safe; a draw made of two raw draws may interleave with others.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "core/helpers/internal/SubtractiveGenerator.h"

namespace Net::System {

class RandomSafe {
 public:
  // Seeded with the tick count now.
  RandomSafe();
  explicit RandomSafe(std::int32_t Seed);
  virtual ~RandomSafe() = default;
  RandomSafe(const RandomSafe&) = delete;
  RandomSafe& operator=(const RandomSafe&) = delete;

  virtual double Sample();
  virtual std::int32_t Next();
  // [minValue, maxValue); throws ArgumentOutOfRange("minValue") when
  // minValue > maxValue.
  virtual std::int32_t Next(std::int32_t minValue, std::int32_t maxValue);
  // [0, maxValue); throws ArgumentOutOfRange("maxValue") when negative.
  virtual std::int32_t Next(std::int32_t maxValue);
  virtual double NextDouble();
  virtual void NextBytes(std::vector<std::uint8_t>& buffer);

 protected:
  std::int32_t InternalSample();

 private:
  std::mutex lock_;
  detail::SubtractiveGenerator generator_;
};

}  // namespace Net::System
