/*
 * Builds spans from floating-point units, does overflow-checked arithmetic on them and formats
 * them as text. The fractional factories pass their milliseconds per unit to one shared helper,
 * which rejects NaN and out-of-range input before it converts to ticks. The operators work on raw
 * ticks and throw instead of wrapping. Formatting splits the unsigned magnitude into parts and
 * puts the sign in front.
 */
#include "platform/runtime/TimeSpan.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/runtime/Exceptions.h"

namespace Net::Rt {
namespace {

constexpr const char* kTooLong = "TimeSpan overflowed because the duration is too long.";

// Rounds half away from zero by adding or subtracting 0.5 before the cast truncates:
// FromSeconds(0.0625) gives 62.5 + 0.5 = 63 ms, or 630,000 ticks, and -0.0625 gives -63 ms.
TimeSpan Interval(double value, double millisecondsPerUnit) {
  if (std::isnan(value))
    throw ArgumentException("TimeSpan does not accept floating point Not-a-Number values.");
  const double ms = value * millisecondsPerUnit + (value >= 0 ? 0.5 : -0.5);
  constexpr double kMaxMs =
      static_cast<double>(std::numeric_limits<std::int64_t>::max() / TimeSpan::TicksPerMillisecond);
  // Must come before the cast and the multiplication, which would both be undefined for a value
  // too large. Infinities end here too.
  if (ms > kMaxMs || ms < -kMaxMs) throw OverflowException(kTooLong);
  return TimeSpan{static_cast<std::int64_t>(ms) * TimeSpan::TicksPerMillisecond};
}

std::string Two(std::int64_t v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", static_cast<int>(v));
  return buf;
}

}  // namespace

TimeSpan TimeSpan::FromDays(double value) { return Interval(value, 86'400'000.0); }
TimeSpan TimeSpan::FromHours(double value) { return Interval(value, 3'600'000.0); }
TimeSpan TimeSpan::FromMinutes(double value) { return Interval(value, 60'000.0); }
TimeSpan TimeSpan::FromSeconds(double value) { return Interval(value, 1'000.0); }
TimeSpan TimeSpan::FromMilliseconds(double value) { return Interval(value, 1.0); }

TimeSpan TimeSpan::operator+(TimeSpan other) const {
  std::int64_t r;
  if (__builtin_add_overflow(Ticks, other.Ticks, &r)) throw OverflowException(kTooLong);
  return TimeSpan{r};
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
  std::int64_t r;
  if (__builtin_sub_overflow(Ticks, other.Ticks, &r)) throw OverflowException(kTooLong);
  return TimeSpan{r};
}

TimeSpan TimeSpan::operator-() const {
  // The minimum has no positive counterpart in 64 bits, so negating it would overflow.
  if (Ticks == std::numeric_limits<std::int64_t>::min())
    throw OverflowException("Negating the minimum value of a twos complement number is invalid.");
  return TimeSpan{-Ticks};
}

std::string TimeSpan::ToString(std::string_view format) const {
  const bool constant = format.empty() || format == "c" || format == "t" || format == "T";
  const bool shortForm = format == "g";
  const bool longForm = format == "G";
  if (!constant && !shortForm && !longForm)
    throw FormatException("Input string was not in a correct format.");
  // Work in unsigned magnitude so the minimum value has one too.
  const std::uint64_t magnitude =
      Ticks < 0 ? 0 - static_cast<std::uint64_t>(Ticks) : static_cast<std::uint64_t>(Ticks);
  const std::uint64_t days = magnitude / TicksPerDay;
  const std::uint64_t rest = magnitude % TicksPerDay;
  const std::uint64_t hours = rest / TicksPerHour;
  const std::uint64_t minutes = rest / TicksPerMinute % 60;
  const std::uint64_t seconds = rest / TicksPerSecond % 60;
  const std::uint64_t fraction = rest % TicksPerSecond;

  std::string out = Ticks < 0 ? "-" : "";
  // One day and 2:03:04.5 gives 1.02:03:04.5000000 with "c", 1:2:03:04.5 with "g" and
  // 1:02:03:04.5000000 with "G".
  if (longForm || (shortForm && days != 0)) {
    out += std::to_string(days) + ":";
  } else if (days != 0) {
    out += std::to_string(days) + ".";
  }
  out += shortForm ? std::to_string(hours) : Two(static_cast<std::int64_t>(hours));
  out +=
      ":" + Two(static_cast<std::int64_t>(minutes)) + ":" + Two(static_cast<std::int64_t>(seconds));
  if (fraction != 0 || longForm) {
    char buf[16];
    std::snprintf(buf, sizeof buf, ".%07llu", static_cast<unsigned long long>(fraction));
    std::string f = buf;
    // A "g" fraction is nonzero here, so trimming stops at a digit: .5000000 becomes .5.
    if (shortForm)
      while (f.size() > 1 && f.back() == '0') f.pop_back();
    out += f;
  }
  return out;
}

}  // namespace Net::Rt
