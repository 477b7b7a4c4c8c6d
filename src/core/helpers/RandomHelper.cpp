#include "core/helpers/RandomHelper.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <span>

#include "platform/os/SecureRandom.h"

namespace Net::Share {
namespace {

std::mutex& SharedLock() {
  static std::mutex lock;
  return lock;
}

std::shared_ptr<System::RandomSafe>& Shared() {
  static std::shared_ptr<System::RandomSafe> shared;
  return shared;
}

std::int32_t EntropySeed() {
  // The hash of a fresh random 128-bit identifier: four words folded.
  // A failed generator leaves the words zero: a fixed seed, not a failure.
  std::uint32_t words[4] = {};
  try {
    Os::SecureRandom::Fill(std::span(reinterpret_cast<std::uint8_t*>(words), sizeof words));
  } catch (const std::exception&) {
  }
  return static_cast<std::int32_t>(words[0] ^ words[1] ^ words[2] ^ words[3]);
}

std::int32_t Truncate(float v) {
  const double d = std::trunc(static_cast<double>(v));
  if (!(d >= INT32_MIN)) return INT32_MIN;  // also NaN
  if (d > INT32_MAX) return INT32_MAX;
  return static_cast<std::int32_t>(d);
}

// Draws on the 0.0001 grid until the value lies in [lo, hi]. When the grid has
// no point there (or the bounds are not finite) a redraw could never succeed:
// after a bounded number of tries the draw is clamped into the range.
float GridRange(System::RandomSafe& rng, float a, float b) {
  const float lo = std::min(a, b), hi = std::max(a, b);
  const std::int32_t from = Truncate(lo * 10000), to = Truncate(hi * 10000);
  constexpr int kTries = 1000;
  float r = lo;
  for (int i = 0; i < kTries; ++i) {
    r = static_cast<float>(rng.Next(from, to)) * 0.0001f;
    if (lo <= r && r <= hi) return r;
  }
  return std::clamp(r, lo, hi);
}

}  // namespace

std::shared_ptr<System::RandomSafe> RandomHelper::random() {
  std::lock_guard guard(SharedLock());
  if (!Shared()) Shared() = std::make_shared<System::RandomSafe>(EntropySeed());
  return Shared();
}

void RandomHelper::InitSeed(std::int32_t Seed) {
  auto fresh = std::make_shared<System::RandomSafe>(Seed);
  std::lock_guard guard(SharedLock());
  Shared() = std::move(fresh);
}

std::int32_t RandomHelper::Range(std::int32_t minValue, std::int32_t maxValue) {
  return random()->Next(std::min(minValue, maxValue), std::max(minValue, maxValue));
}

float RandomHelper::Range(float minValue, float maxValue) {
  return GridRange(*random(), minValue, maxValue);
}

std::int32_t RandomHelper::Range1(std::int32_t minValue, std::int32_t maxValue) {
  return Next(std::min(minValue, maxValue), std::max(minValue, maxValue));
}

float RandomHelper::Range1(float minValue, float maxValue) {
  return GridRange(*this, minValue, maxValue);
}

}  // namespace Net::Share
