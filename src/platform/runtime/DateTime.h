// The managed date and time: 100-nanosecond ticks since 0001-01-01 00:00
// (0 to 3,155,378,975,999,999,999) and a kind (unspecified, UTC or local).
// Dates compare and equal by their ticks alone, as the managed runtime does.
//
// ToString takes the managed standard formats (d D f F g G M o r s t T u y)
// and custom ones ("yyyy-MM-dd HH:mm:ss", "HH:mm:ss.fff", quoted literals,
// "\\" escapes) in the invariant culture; the default form is "G",
// "MM/dd/yyyy HH:mm:ss".
//
// A plain value: any thread. Now and UtcNow read the system clock.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/TimeSpan.h"

namespace Net::Rt {

enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
  static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;
  // Ticks of 1970-01-01 00:00, the Unix epoch.
  static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

  std::int64_t Ticks = 0;
  DateTimeKind Kind = DateTimeKind::Unspecified;

  // ArgumentOutOfRangeException("ticks") outside 0 to MaxTicks.
  static DateTime FromTicks(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  // ArgumentOutOfRangeException for a date or time that does not exist.
  static DateTime Create(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                         int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);
  static DateTime MinValue() { return DateTime{}; }
  static DateTime MaxValue() { return DateTime{MaxTicks}; }
  // The local and the UTC time now, in ticks.
  static DateTime Now();
  static DateTime UtcNow();
  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>(Ticks / TimeSpan::TicksPerHour % 24); }
  int Minute() const { return static_cast<int>(Ticks / TimeSpan::TicksPerMinute % 60); }
  int Second() const { return static_cast<int>(Ticks / TimeSpan::TicksPerSecond % 60); }
  int Millisecond() const { return static_cast<int>(Ticks / TimeSpan::TicksPerMillisecond % 1000); }
  // 0 Sunday to 6 Saturday.
  int DayOfWeek() const { return static_cast<int>((Ticks / TimeSpan::TicksPerDay + 1) % 7); }
  int DayOfYear() const;
  DateTime Date() const { return DateTime{Ticks - Ticks % TimeSpan::TicksPerDay, Kind}; }
  TimeSpan TimeOfDay() const { return TimeSpan{Ticks % TimeSpan::TicksPerDay}; }

  // ArgumentOutOfRangeException("value") when the result leaves the range;
  // fractional amounts round to the nearest millisecond.
  DateTime Add(TimeSpan value) const;
  DateTime AddTicks(std::int64_t value) const;
  DateTime AddMilliseconds(double value) const;
  DateTime AddSeconds(double value) const;
  DateTime AddMinutes(double value) const;
  DateTime AddHours(double value) const;
  DateTime AddDays(double value) const;

  DateTime operator+(TimeSpan value) const { return Add(value); }
  DateTime operator-(TimeSpan value) const { return Add(-value); }
  TimeSpan operator-(const DateTime& other) const { return TimeSpan{Ticks - other.Ticks}; }
  bool operator==(const DateTime& other) const { return Ticks == other.Ticks; }
  std::strong_ordering operator<=>(const DateTime& other) const { return Ticks <=> other.Ticks; }

  // FormatException for an unknown standard format or a bad custom one.
  std::string ToString(std::string_view format = {}) const;
};

}  // namespace Net::Rt
