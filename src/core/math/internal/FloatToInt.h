// Defined float-to-integer conversions. A plain cast of an out-of-range or
// NaN float is undefined in C++, so every conversion the math and
// extension code makes goes through one of these. Any thread.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace Net::detail {

// Truncates toward zero; values past the int range saturate, NaN gives 0.
inline std::int32_t TruncToInt32(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

// Truncates toward zero into [0, 255]; NaN gives 0.
inline std::uint8_t TruncToByte(double value) {
  if (!(value > 0)) return 0;
  if (value >= 255.0) return 255;
  return static_cast<std::uint8_t>(value);
}

// The engine-side extensions' cut: truncation toward zero to int32 taken
// back as a float. Past the range it saturates, NaN gives 0 and, as the
// extensions define it, +infinity gives the int32 minimum.
inline std::int32_t CutToInt32(float value) {
  if (std::isinf(value) && value > 0) return std::numeric_limits<std::int32_t>::min();
  return TruncToInt32(value);
}
inline float Cut(float value) { return static_cast<float>(CutToInt32(value)); }

}  // namespace Net::detail
