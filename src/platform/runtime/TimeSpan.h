// The managed time span: a signed count of 100-nanosecond ticks.
//
// A plain value: any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Net::Rt {

struct TimeSpan {
  static constexpr std::int64_t TicksPerMillisecond = 10'000;
  static constexpr std::int64_t TicksPerSecond = 10'000'000;
  static constexpr std::int64_t TicksPerMinute = 600'000'000;
  static constexpr std::int64_t TicksPerHour = 36'000'000'000;
  static constexpr std::int64_t TicksPerDay = 864'000'000'000;

  std::int64_t Ticks = 0;

  bool operator==(const TimeSpan&) const = default;
  auto operator<=>(const TimeSpan&) const = default;

  std::string ToString(std::string_view format = {}) const;
};

}  // namespace Net::Rt
