// The managed decimal: a 96-bit integer (hi, mid, lo), a scale of 0 to 28
// and a sign, in the 16-byte layout flags, hi, lo, mid.
//
// A plain value: any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Net::Rt {

struct Decimal {
  std::int32_t flags = 0;  // bits 16-23 the scale, bit 31 the sign
  std::int32_t hi = 0;
  std::int32_t lo = 0;
  std::int32_t mid = 0;

  // Value equality: 1.0 equals 1.00, and -0 equals 0.
  bool operator==(const Decimal& other) const;
  std::int32_t GetHashCode() const;

  std::string ToString(std::string_view format = {}) const;
};

}  // namespace Net::Rt
