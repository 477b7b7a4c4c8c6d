/*
 * Divides a byte count by 1024 until it fits a unit, then appends that unit's letter to the
 * rounded number.
 */
#include "core/stream/ByteHelper.h"

#include <cmath>

#include "platform/runtime/Format.h"

namespace Net::Share {

std::string ByteHelper::ToString(double size) {
  static constexpr const char* kUnits[] = {"B", "K", "M", "G", "T", "P"};
  std::size_t unit = 0;
  // Negative sizes skip the loop and stay in B.
  while (size >= 1024 && unit + 1 < std::size(kUnits)) {
    size *= 1.0 / 1024;
    ++unit;
  }
  // Two decimals, halves to the even neighbour.
  const double rounded = std::nearbyint(size * 100) / 100;
  return Rt::ToText(rounded) + kUnits[unit];
}

}  // namespace Net::Share
