#include "core/helpers/internal/SubtractiveGenerator.h"

namespace Net::System::detail {
namespace {

std::int32_t Wrap(std::int64_t v) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

}  // namespace

SubtractiveGenerator::SubtractiveGenerator(std::int32_t seed) {
  const std::int32_t s = seed == INT32_MIN ? M : (seed < 0 ? -seed : seed);
  std::int32_t a = Wrap(std::int64_t{Seed_} - s);
  SeedArray[55] = a;
  std::int32_t b = 1;
  for (int i = 1; i < 55; ++i) {
    const int k = (21 * i) % 55;
    SeedArray[k] = b;
    b = Wrap(std::int64_t{a} - b);
    if (b < 0) b = Wrap(std::int64_t{b} + M);
    a = SeedArray[k];
  }
  for (int round = 0; round < 4; ++round) {
    for (int i = 1; i < 56; ++i) {
      SeedArray[i] = Wrap(std::int64_t{SeedArray[i]} - SeedArray[1 + (i + 30) % 55]);
      if (SeedArray[i] < 0) SeedArray[i] = Wrap(std::int64_t{SeedArray[i]} + M);
    }
  }
  inext = 0;
  inextp = 21;
}

std::int32_t SubtractiveGenerator::Raw() {
  if (++inext >= 56) inext = 1;
  if (++inextp >= 56) inextp = 1;
  std::int32_t r = Wrap(std::int64_t{SeedArray[inext]} - SeedArray[inextp]);
  if (r == M) r = M - 1;
  if (r < 0) r = Wrap(std::int64_t{r} + M);
  SeedArray[inext] = r;
  return r;
}

}  // namespace Net::System::detail
