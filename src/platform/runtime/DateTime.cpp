/*
 * Turns 100-nanosecond tick counts into calendar dates and back, and formats them as text. Create
 * counts the days up to a date; Split undoes that count for Year, Month, Day, DayOfYear and
 * Custom. The Add methods all end in AddTicks, where Checked refuses a result outside the range
 * that Split can handle. ToString maps a one-letter format to a pattern with StandardPattern, and
 * Custom expands any pattern run by run.
 */
#include "platform/runtime/DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/runtime/Exceptions.h"

namespace Net::Rt {
namespace {

// Days of the year before each month, with a last entry that closes December, so days[m] - days[m
// - 1] is the length of month m: 60 - 31 = 29 for a leap February.
constexpr int kDaysToMonth365[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
constexpr std::int64_t kDaysPer400 = 146097;
constexpr std::int64_t kDaysPer100 = 36524;
constexpr std::int64_t kDaysPer4 = 1461;

constexpr const char* kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};
constexpr const char* kMonthNames[] = {"January",   "February", "March",    "April",
                                       "May",       "June",     "July",     "August",
                                       "September", "October",  "November", "December"};

const char* kBadFormat = "Input string was not in a correct format.";

struct Parts {
  int year, month, day, dayOfYear;
};

// Peels 400-, 100-, 4- and 1-year cycles off the day number, which leaves n as the zero-based day
// of the year. REQUIRES: ticks from 0 to MaxTicks.
Parts Split(std::int64_t ticks) {
  std::int64_t n = ticks / TimeSpan::TicksPerDay;
  const std::int64_t y400 = n / kDaysPer400;
  n -= y400 * kDaysPer400;
  std::int64_t y100 = n / kDaysPer100;
  // The last day of a 400-year cycle divides to a fifth century: 0400-12-31 is day 146096, and
  // 146096 / 36524 is 4. Held at 3, it goes on to give year 400.
  if (y100 == 4) y100 = 3;
  n -= y100 * kDaysPer100;
  const std::int64_t y4 = n / kDaysPer4;
  n -= y4 * kDaysPer4;
  std::int64_t y1 = n / 365;
  // December 31 of a leap year arrives with n = 1460, and 1460 / 365 is 4; held at 3, it leaves n
  // = 365, the 366th day.
  if (y1 == 4) y1 = 3;
  n -= y1 * 365;
  Parts p{};
  p.year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
  p.dayOfYear = static_cast<int>(n) + 1;
  // The fourth year of a group is a leap year unless it closes a century (y4 is 24) other than the
  // last of the 400 years.
  const bool leap = y1 == 3 && (y4 != 24 || y100 == 3);
  const int* days = leap ? kDaysToMonth366 : kDaysToMonth365;
  // Months are shorter than 32 days, so this first guess never overshoots and the loop only moves
  // forward. Day 59 of a common year starts at month 2, finds 59 >= 59 and ends at March 1.
  int m = static_cast<int>(n >> 5) + 1;
  while (n >= days[m]) ++m;
  p.month = m;
  p.day = static_cast<int>(n - days[m - 1]) + 1;
  return p;
}

// Seconds east of UTC of the local zone now.
long LocalOffsetSeconds() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_gmtoff;
}

std::int64_t UtcTicksNow() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  return DateTime::UnixEpochTicks +
         std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

void Pad(std::string& out, std::int64_t value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
  out += digits;
}

std::string_view StandardPattern(char c) {
  switch (c) {
    case 'd':
      return "MM/dd/yyyy";
    case 'D':
      return "dddd, dd MMMM yyyy";
    case 'f':
      return "dddd, dd MMMM yyyy HH:mm";
    case 'F':
      return "dddd, dd MMMM yyyy HH:mm:ss";
    case 'g':
      return "MM/dd/yyyy HH:mm";
    case 'G':
      return "MM/dd/yyyy HH:mm:ss";
    case 'M':
    case 'm':
      return "MMMM dd";
    case 'O':
    case 'o':
      return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
    case 'R':
    case 'r':
      // Unquoted, the M of GMT would be read as the month. The word is plain text: the time is not
      // converted to UTC.
      return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
    case 's':
      return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 't':
      return "HH:mm";
    case 'T':
      return "HH:mm:ss";
    case 'u':
      return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    case 'Y':
    case 'y':
      return "yyyy MMMM";
    default:
      throw FormatException(kBadFormat);
  }
}

// `digits` is the length of the z run: for -12600 seconds, 1 gives "-3", 2 gives "-03" and 3 gives
// "-03:30".
void Offset(std::string& out, long seconds, int digits) {
  out += seconds < 0 ? '-' : '+';
  const long a = seconds < 0 ? -seconds : seconds;
  if (digits == 1) {
    out += std::to_string(a / 3600);
  } else {
    Pad(out, a / 3600, 2);
    if (digits == 3) {
      out += ':';
      Pad(out, a / 60 % 60, 2);
    }
  }
}

// Each turn takes the run of n equal characters at i, whose length picks the form. Cases that
// consume something else set n themselves, since i moves on by n at the end.
std::string Custom(const DateTime& t, std::string_view f) {
  const Parts p = Split(t.Ticks);
  std::string out;
  std::size_t i = 0;
  while (i < f.size()) {
    const char c = f[i];
    std::size_t n = 1;
    while (i + n < f.size() && f[i + n] == c) ++n;
    switch (c) {
      case 'd':
        if (n <= 2)
          Pad(out, p.day, static_cast<int>(n));
        else
          out += n == 3 ? std::string(kDayNames[t.DayOfWeek()]).substr(0, 3)
                        : kDayNames[t.DayOfWeek()];
        break;
      case 'M':
        if (n <= 2)
          Pad(out, p.month, static_cast<int>(n));
        else
          out += n == 3 ? std::string(kMonthNames[p.month - 1]).substr(0, 3)
                        : kMonthNames[p.month - 1];
        break;
      case 'y':
        if (n <= 2)
          Pad(out, p.year % 100, static_cast<int>(n));
        else
          Pad(out, p.year, static_cast<int>(n));
        break;
      case 'h':
        // Noon and midnight both show 12, and 13 shows (13 + 11) % 12 + 1 = 1.
        Pad(out, (t.Hour() + 11) % 12 + 1, n >= 2 ? 2 : 1);
        break;
      case 'H':
        Pad(out, t.Hour(), n >= 2 ? 2 : 1);
        break;
      case 'm':
        Pad(out, t.Minute(), n >= 2 ? 2 : 1);
        break;
      case 's':
        Pad(out, t.Second(), n >= 2 ? 2 : 1);
        break;
      case 'f':
      case 'F': {
        if (n > 7) throw FormatException(kBadFormat);
        std::int64_t fraction = t.Ticks % TimeSpan::TicksPerSecond;
        // The fraction has seven digits; dropping the low ones truncates rather than rounds, so
        // 1234567 ticks under "fff" print 123.
        for (std::size_t k = n; k < 7; ++k) fraction /= 10;
        std::string digits;
        Pad(digits, fraction, static_cast<int>(n));
        if (c == 'F') {
          while (!digits.empty() && digits.back() == '0') digits.pop_back();
          // With no digits left the point before them goes too, so "ss.FFF" gives "05" on a whole
          // second.
          if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
        }
        out += digits;
        break;
      }
      case 't':
        out += n == 1 ? (t.Hour() < 12 ? "A" : "P") : (t.Hour() < 12 ? "AM" : "PM");
        break;
      case 'g':
        out += "A.D.";
        break;
      case 'K':
        if (t.Kind == DateTimeKind::Utc)
          out += 'Z';
        else if (t.Kind == DateTimeKind::Local)
          Offset(out, LocalOffsetSeconds(), 3);
        n = 1;
        break;
      case 'z':
        Offset(out, LocalOffsetSeconds(), n >= 3 ? 3 : static_cast<int>(n));
        break;
      case '\'':
      case '"': {
        const std::size_t end = f.find(c, i + 1);
        if (end == std::string_view::npos) throw FormatException(kBadFormat);
        out += f.substr(i + 1, end - i - 1);
        // Skips the text and both quotes, in place of the run length counted above.
        n = end - i + 1;
        break;
      }
      case '\\':
        if (i + 1 >= f.size()) throw FormatException(kBadFormat);
        out += f[i + 1];
        n = 2;
        break;
      case '%':
        // "%d" is the one-letter custom form of "d".
        if (i + 1 >= f.size() || f[i + 1] == '%') throw FormatException(kBadFormat);
        n = 1;
        break;
      default:
        out.append(n, c);
        break;
    }
    i += n;
  }
  return out;
}

DateTime Checked(std::int64_t ticks, DateTimeKind kind) {
  if (ticks < 0 || ticks > DateTime::MaxTicks)
    throw ArgumentOutOfRangeException(
        "value", "The added or subtracted value results in an un-representable DateTime.");
  return DateTime{ticks, kind};
}

// Adding a half away from zero before the cast truncates gives the nearest millisecond:
// AddMilliseconds(1.5) becomes 2.0 and adds 20,000 ticks.
DateTime AddScaled(const DateTime& t, double value, std::int64_t scale) {
  const double ms = value * static_cast<double>(scale) + (value >= 0 ? 0.5 : -0.5);
  constexpr double kMaxMs = static_cast<double>(DateTime::MaxTicks / TimeSpan::TicksPerMillisecond);
  // Negated so that NaN, which fails both comparisons, is refused too. The bound also keeps the
  // cast and the multiplication below within 64 bits.
  if (!(ms > -kMaxMs && ms < kMaxMs))
    throw ArgumentOutOfRangeException("value", "Value to add was out of range.");
  return t.AddTicks(static_cast<std::int64_t>(ms) * TimeSpan::TicksPerMillisecond);
}

}  // namespace

DateTime DateTime::FromTicks(std::int64_t ticks, DateTimeKind kind) {
  if (ticks < 0 || ticks > MaxTicks)
    throw ArgumentOutOfRangeException(
        "ticks", "Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
  return DateTime{ticks, kind};
}

bool DateTime::IsLeapYear(int year) {
  if (year < 1 || year > 9999)
    throw ArgumentOutOfRangeException("year", "Year must be between 1 and 9999.");
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::DaysInMonth(int year, int month) {
  if (month < 1 || month > 12)
    throw ArgumentOutOfRangeException("month", "Month must be between one and twelve.");
  const int* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  return days[month] - days[month - 1];
}

DateTime DateTime::Create(int year, int month, int day, int hour, int minute, int second,
                          int millisecond, DateTimeKind kind) {
  // The order matters: DaysInMonth runs only for a year and month already in range, so its own
  // exceptions do not surface here.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month))
    throw ArgumentOutOfRangeException(
        {}, "Year, Month, and Day parameters describe an un-representable DateTime.");
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    throw ArgumentOutOfRangeException(
        {}, "Hour, Minute, and Second parameters describe an un-representable DateTime.");
  if (millisecond < 0 || millisecond > 999)
    throw ArgumentOutOfRangeException("millisecond",
                                      "Valid values are between 0 and 999, inclusive.");
  const int* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  const std::int64_t y = year - 1;
  // Whole days before the date, leap days included. For 1970-01-01, y is 1969 and n = 718685 + 492
  // - 19 + 4 = 719162, which times the ticks of a day is UnixEpochTicks.
  const std::int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
  const std::int64_t ticks = n * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
                             minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
                             millisecond * TimeSpan::TicksPerMillisecond;
  return DateTime{ticks, kind};
}

DateTime DateTime::UtcNow() { return DateTime{UtcTicksNow(), DateTimeKind::Utc}; }

DateTime DateTime::Now() {
  return DateTime{UtcTicksNow() + LocalOffsetSeconds() * TimeSpan::TicksPerSecond,
                  DateTimeKind::Local};
}

int DateTime::Year() const { return Split(Ticks).year; }
int DateTime::Month() const { return Split(Ticks).month; }
int DateTime::Day() const { return Split(Ticks).day; }
int DateTime::DayOfYear() const { return Split(Ticks).dayOfYear; }

DateTime DateTime::Add(TimeSpan value) const { return AddTicks(value.Ticks); }

DateTime DateTime::AddTicks(std::int64_t value) const {
  std::int64_t r;
  // A sum past 64 bits becomes -1, so Checked throws the same exception as for any other result
  // out of range.
  if (__builtin_add_overflow(Ticks, value, &r)) r = -1;
  return Checked(r, Kind);
}

DateTime DateTime::AddMilliseconds(double value) const { return AddScaled(*this, value, 1); }
DateTime DateTime::AddSeconds(double value) const { return AddScaled(*this, value, 1000); }
DateTime DateTime::AddMinutes(double value) const { return AddScaled(*this, value, 60'000); }
DateTime DateTime::AddHours(double value) const { return AddScaled(*this, value, 3'600'000); }
DateTime DateTime::AddDays(double value) const { return AddScaled(*this, value, 86'400'000); }

std::string DateTime::ToString(std::string_view format) const {
  if (format.empty()) return Custom(*this, StandardPattern('G'));
  // A single character is always a standard format: "d" gives the whole date, and "%d" is needed
  // to get the day number from Custom.
  if (format.size() == 1) return Custom(*this, StandardPattern(format[0]));
  return Custom(*this, format);
}

}  // namespace Net::Rt
