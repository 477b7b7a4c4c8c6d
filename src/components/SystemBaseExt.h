// Number texts for the game's interface: coins with a thousands suffix
// ("1.12K", "1.5M") and amounts with Chinese units ("1.5千", "1.23亿").
// Stateless; any thread.
#pragma once

#include <cstdint>
#include <string>

class SystemBaseExt {
 public:
  // Divided by 1000 while 1000 or more, rounded to two places (a midpoint
  // to even), in its shortest text and followed by the suffix B, K, M, G,
  // T or P. Values from 10^18 on stay at "P" ("1000P" and up). Values
  // below 1000, negative ones included, are written whole with "B".
  static std::string FormatCoin(std::int32_t value) { return FormatCoin(std::int64_t{value}); }
  static std::string FormatCoin(std::int64_t value);

  // Below 1000 the whole number without a unit; otherwise the value over
  // the unit's divisor with at most two places: 千 up to 9,999, 万 up to
  // 99,999,999, 亿 up to 999,999,999,999, then 兆 below 10^16 and 京.
  static std::string FormatRMB(std::int32_t value) { return FormatRMB(std::int64_t{value}); }
  static std::string FormatRMB(std::int64_t value);
};
