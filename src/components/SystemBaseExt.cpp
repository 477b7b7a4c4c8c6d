/*
 * Turns whole numbers into short texts by choosing a unit from the size, dividing, and appending
 * the unit. FormatCoin finds it by repeated division, FormatRMB by comparing the undivided integer
 * with fixed bounds.
 */
#include "components/SystemBaseExt.h"

#include <cmath>

#include "platform/runtime/Format.h"

namespace {

constexpr const char* kCoinSuffixes[] = {"B", "K", "M", "G", "T", "P"};
// Index of the table's last entry; it bounds the loop in FormatCoin, so change both together.
constexpr int kLastSuffix = 5;

// The managed rounding to two places: scale, round the midpoint to even,
// scale back.
double RoundTwoPlacesToEven(double value) {
  const double scaled = value * 100.0;
  double rounded = std::floor(scaled);
  const double fraction = scaled - rounded;
  // 1.125 scales to 112.5 and stays at 112, which is even; 1.375 scales to 137.5 and goes up to
  // 138.
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0.0)) rounded += 1.0;
  return rounded / 100.0;
}

}  // namespace

std::string SystemBaseExt::FormatCoin(std::int64_t value) {
  double d = static_cast<double>(value);
  int i = 0;
  if (value >= 1000) {
    // The suffix table ends at "P": larger values keep counting thousands.
    while (d >= 1000 && i < kLastSuffix) {
      d /= 1000;
      ++i;
    }
  }
  // Rounding follows the suffix choice, so 999999 becomes 999.999 and prints as "1000K".
  return Net::Rt::ToText(RoundTwoPlacesToEven(d)) + kCoinSuffixes[i];
}

std::string SystemBaseExt::FormatRMB(std::int64_t value) {
  // Negative amounts of any size also leave here, without a unit.
  if (value < 1000) return Net::Rt::Format("{0:f0}", value);
  const char* unit;
  double divisor;
  if (value <= 9'999) {
    unit = "千";
    divisor = 1e3;
  } else if (value <= 99'999'999) {
    unit = "万";
    divisor = 1e4;
  } else if (value <= 999'999'999'999) {
    unit = "亿";
    divisor = 1e8;
  } else if (value < 10'000'000'000'000'000) {
    unit = "兆";
    divisor = 1e12;
  } else {
    unit = "京";
    divisor = 1e16;
  }
  return Net::Rt::Format("{0:0.##}", static_cast<double>(value) / divisor) + unit;
}
