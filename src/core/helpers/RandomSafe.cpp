#include "core/helpers/RandomSafe.h"

#include <chrono>

#include "platform/runtime/Exceptions.h"

namespace Net::System {
namespace {

std::int32_t TickSeed() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count();
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
}

}  // namespace

RandomSafe::RandomSafe() : generator_(TickSeed()) {}
RandomSafe::RandomSafe(std::int32_t Seed) : generator_(Seed) {}

std::int32_t RandomSafe::InternalSample() {
  std::lock_guard guard(lock_);
  return generator_.Raw();
}

double RandomSafe::Sample() { return InternalSample() * (1.0 / detail::SubtractiveGenerator::M); }

std::int32_t RandomSafe::Next() { return InternalSample(); }

std::int32_t RandomSafe::Next(std::int32_t minValue, std::int32_t maxValue) {
  if (minValue > maxValue) throw Rt::ArgumentOutOfRangeException("minValue", "");
  const std::int64_t range = std::int64_t{maxValue} - minValue;
  if (range <= INT32_MAX) return static_cast<std::int32_t>(Sample() * range) + minValue;
  // Ranges wider than 31 bits take two raw draws for their extra bit.
  std::int32_t r = InternalSample();
  if (InternalSample() % 2 == 0) r = -r;
  double d = r;
  d += INT32_MAX - 1;
  d /= 2.0 * INT32_MAX - 1;
  return static_cast<std::int32_t>(static_cast<std::int64_t>(d * static_cast<double>(range)) +
                                   minValue);
}

std::int32_t RandomSafe::Next(std::int32_t maxValue) {
  if (maxValue < 0) throw Rt::ArgumentOutOfRangeException("maxValue", "");
  return static_cast<std::int32_t>(Sample() * maxValue);
}

double RandomSafe::NextDouble() { return Sample(); }

void RandomSafe::NextBytes(std::vector<std::uint8_t>& buffer) {
  for (auto& b : buffer) b = static_cast<std::uint8_t>(InternalSample() % 256);
}

}  // namespace Net::System
