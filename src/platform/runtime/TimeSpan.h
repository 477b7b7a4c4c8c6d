// The managed time span: a signed count of 100-nanosecond ticks, with the
// From... factories (whole milliseconds for fractional inputs, as the
// managed runtime rounds them), the components and the Total... values.
//
// A plain value: any thread.
#pragma once

#include <compare>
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

  static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan{ticks}; }
  // Fractional values round to the nearest millisecond; NaN is an
  // ArgumentException, a value past the range an OverflowException.
  static TimeSpan FromDays(double value);
  static TimeSpan FromHours(double value);
  static TimeSpan FromMinutes(double value);
  static TimeSpan FromSeconds(double value);
  static TimeSpan FromMilliseconds(double value);

  int Days() const { return static_cast<int>(Ticks / TicksPerDay); }
  int Hours() const { return static_cast<int>(Ticks / TicksPerHour % 24); }
  int Minutes() const { return static_cast<int>(Ticks / TicksPerMinute % 60); }
  int Seconds() const { return static_cast<int>(Ticks / TicksPerSecond % 60); }
  int Milliseconds() const { return static_cast<int>(Ticks / TicksPerMillisecond % 1000); }

  double TotalDays() const { return static_cast<double>(Ticks) / TicksPerDay; }
  double TotalHours() const { return static_cast<double>(Ticks) / TicksPerHour; }
  double TotalMinutes() const { return static_cast<double>(Ticks) / TicksPerMinute; }
  double TotalSeconds() const { return static_cast<double>(Ticks) / TicksPerSecond; }
  double TotalMilliseconds() const { return static_cast<double>(Ticks) / TicksPerMillisecond; }

  // OverflowException when the result leaves the 64-bit range.
  TimeSpan operator+(TimeSpan other) const;
  TimeSpan operator-(TimeSpan other) const;
  TimeSpan operator-() const;

  bool operator==(const TimeSpan&) const = default;
  auto operator<=>(const TimeSpan&) const = default;

  // "c" and the default: [-][d.]hh:mm:ss[.fffffff]; "g": [-][d:]h:mm:ss[.FFFFFFF];
  // "G": [-]d:hh:mm:ss.fffffff. Other formats are a FormatException.
  std::string ToString(std::string_view format = {}) const;
};

}  // namespace Net::Rt
