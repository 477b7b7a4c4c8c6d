#include "platform/runtime/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/runtime/Decimal.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/TimeSpan.h"

namespace {

using namespace Net::Rt;

TEST(DateTimeTest, TicksCountFromYearOne) {
  // The byte stream's golden date: 2001-01-01 travels as these ticks.
  EXPECT_EQ(DateTime::Create(2001, 1, 1).Ticks, 631139040000000000);
  EXPECT_EQ(DateTime::Create(1970, 1, 1).Ticks, DateTime::UnixEpochTicks);
  EXPECT_EQ(DateTime::Create(9999, 12, 31, 23, 59, 59, 999).Ticks + 9999, DateTime::MaxTicks);
  const DateTime t = DateTime::Create(2024, 2, 29, 13, 5, 9, 42);
  EXPECT_EQ(t.Year(), 2024);
  EXPECT_EQ(t.Month(), 2);
  EXPECT_EQ(t.Day(), 29);
  EXPECT_EQ(t.Hour(), 13);
  EXPECT_EQ(t.Minute(), 5);
  EXPECT_EQ(t.Second(), 9);
  EXPECT_EQ(t.Millisecond(), 42);
  EXPECT_EQ(t.DayOfWeek(), 4);  // a Thursday
  EXPECT_EQ(t.DayOfYear(), 60);
  EXPECT_EQ(DateTime::Create(2000, 12, 31).DayOfYear(), 366);
  EXPECT_EQ(DateTime::Create(1900, 3, 1).Day(), 1);
}

TEST(DateTimeTest, OutOfRangeDatesFail) {
  EXPECT_THROW(DateTime::Create(2023, 2, 29), ArgumentOutOfRangeException);
  EXPECT_THROW(DateTime::Create(0, 1, 1), ArgumentOutOfRangeException);
  EXPECT_THROW(DateTime::Create(2023, 1, 1, 24), ArgumentOutOfRangeException);
  EXPECT_THROW(DateTime::FromTicks(-1), ArgumentOutOfRangeException);
  EXPECT_THROW(DateTime::FromTicks(DateTime::MaxTicks + 1), ArgumentOutOfRangeException);
  EXPECT_THROW(DateTime::MaxValue().AddTicks(1), ArgumentOutOfRangeException);
  EXPECT_THROW(DateTime::MinValue().AddSeconds(-1), ArgumentOutOfRangeException);
}

TEST(DateTimeTest, TextInStandardAndCustomFormats) {
  const DateTime t = DateTime::Create(2024, 3, 7, 9, 4, 5, 60, DateTimeKind::Utc).AddTicks(7);
  struct Row {
    const char* format;
    const char* text;
  };
  const Row rows[] = {
      {"yyyy-MM-dd HH:mm:ss", "2024-03-07 09:04:05"},
      {"", "03/07/2024 09:04:05"},
      {"G", "03/07/2024 09:04:05"},
      {"d", "03/07/2024"},
      {"T", "09:04:05"},
      {"s", "2024-03-07T09:04:05"},
      {"o", "2024-03-07T09:04:05.0600007Z"},
      {"u", "2024-03-07 09:04:05Z"},
      {"r", "Thu, 07 Mar 2024 09:04:05 GMT"},
      {"D", "Thursday, 07 March 2024"},
      {"HH:mm:ss.fff", "09:04:05.060"},
      {"h:m:s tt", "9:4:5 AM"},
      {"yy/M/d", "24/3/7"},
      {"ss.FFF", "05.06"},
      {"ss.FFFFFFF", "05.0600007"},
      {"'at' HH\\h", "at 09h"},
      {"%d", "7"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.format);
    EXPECT_EQ(t.ToString(row.format), row.text);
  }
  EXPECT_EQ(DateTime::Create(2024, 3, 7, 9, 4, 5).ToString("ss.FFF"), "05");
  // The composite formatter hands the format over.
  EXPECT_EQ(Format("[{0:yyyy-MM-dd HH:mm:ss}][Log] {1}", t, "x"), "[2024-03-07 09:04:05][Log] x");
  EXPECT_EQ(Format("{0}", TimeSpan::FromSeconds(1)), "00:00:01");
  EXPECT_THROW(t.ToString("Q"), FormatException);
  EXPECT_THROW(t.ToString("ffffffff"), FormatException);
  EXPECT_THROW(t.ToString("'open"), FormatException);
}

TEST(DateTimeTest, NowIsLocalAndUtcNowIsUtc) {
  const DateTime utc = DateTime::UtcNow();
  const DateTime local = DateTime::Now();
  EXPECT_EQ(utc.Kind, DateTimeKind::Utc);
  EXPECT_EQ(local.Kind, DateTimeKind::Local);
  EXPECT_GT(utc.Year(), 2020);
  // No zone is more than 14 hours from UTC.
  EXPECT_LT(std::abs((local - utc).TotalHours()), 14.1);
}

TEST(DateTimeTest, ArithmeticAndComparisonUseTicks) {
  const DateTime a = DateTime::Create(2024, 12, 31, 23, 59, 59);
  const DateTime b = a.AddSeconds(1.0004);
  EXPECT_EQ(b.Year(), 2025);
  EXPECT_EQ(b.Millisecond(), 0);  // fractions round to whole milliseconds
  EXPECT_EQ((b - a).Ticks, TimeSpan::TicksPerSecond);
  EXPECT_LT(a, b);
  EXPECT_EQ(DateTime::FromTicks(5, DateTimeKind::Utc), DateTime::FromTicks(5, DateTimeKind::Local));
}

TEST(TimeSpanTest, FactoriesComponentsAndText) {
  EXPECT_EQ(TimeSpan::FromSeconds(1).Ticks, 10'000'000);
  EXPECT_EQ(TimeSpan::FromMilliseconds(1.5).Ticks, 20'000);  // whole milliseconds
  EXPECT_EQ(TimeSpan::FromDays(1.5).TotalHours(), 36.0);
  const TimeSpan t =
      TimeSpan::FromTicks(TimeSpan::TicksPerDay * 2 + TimeSpan::TicksPerHour * 3 +
                          TimeSpan::TicksPerMinute * 4 + TimeSpan::TicksPerSecond * 5 + 6);
  EXPECT_EQ(t.Days(), 2);
  EXPECT_EQ(t.Hours(), 3);
  EXPECT_EQ(t.Minutes(), 4);
  EXPECT_EQ(t.Seconds(), 5);
  struct Row {
    TimeSpan span;
    const char* format;
    const char* text;
  };
  const Row rows[] = {
      {t, "", "2.03:04:05.0000006"},
      {-t, "c", "-2.03:04:05.0000006"},
      {TimeSpan::FromMinutes(90), "", "01:30:00"},
      {TimeSpan::FromMilliseconds(1500), "g", "0:00:01.5"},
      {TimeSpan::FromMinutes(90), "G", "0:01:30:00.0000000"},
      {TimeSpan{}, "", "00:00:00"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(row.span.ToString(row.format), row.text);
  }
  EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), ArgumentException);
  EXPECT_THROW(TimeSpan::FromDays(1e20), OverflowException);
  EXPECT_THROW(TimeSpan{INT64_MAX} + TimeSpan{1}, OverflowException);
  EXPECT_THROW(t.ToString("x"), FormatException);
}

TEST(DecimalTest, EqualityIsByValue) {
  struct Row {
    const char* a;
    const char* b;
    bool equal;
  };
  const Row rows[] = {
      {"1.0", "1.00", true},
      {"1", "1.000", true},
      {"-0", "0.00", true},
      {"1.5", "-1.5", false},
      {"0.1", "0.10", true},
      {"10", "1", false},
      {"79228162514264337593543950335", "79228162514264337593543950335.0", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.a) + " vs " + row.b);
    const Decimal a = Decimal::Parse(row.a), b = Decimal::Parse(row.b);
    EXPECT_EQ(a == b, row.equal);
    if (row.equal) {
      EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    }
  }
}

TEST(DecimalTest, LayoutAndText) {
  const Decimal d = Decimal::Parse("-12.50");
  EXPECT_EQ(d.Scale(), 2);
  EXPECT_TRUE(d.IsNegative());
  EXPECT_EQ(d.lo, 1250);
  EXPECT_EQ(d.flags, static_cast<std::int32_t>(0x80020000u));
  EXPECT_EQ(d.ToString(), "-12.50");
  EXPECT_EQ(Decimal::Parse("0.005").ToString(), "0.005");
  EXPECT_EQ(Decimal::FromInt64(INT64_MIN).ToString(), "-9223372036854775808");
  const Decimal big = Decimal::Parse("79228162514264337593543950335");
  EXPECT_EQ(static_cast<std::uint32_t>(big.hi), 0xFFFFFFFFu);
  EXPECT_EQ(static_cast<std::uint32_t>(big.mid), 0xFFFFFFFFu);
  EXPECT_EQ(static_cast<std::uint32_t>(big.lo), 0xFFFFFFFFu);
  EXPECT_EQ(Decimal::Parse("0.12345678901234567890123456789").ToString(),
            "0.1234567890123456789012345679");
  EXPECT_THROW(Decimal::Parse("79228162514264337593543950336"), OverflowException);
  EXPECT_THROW(Decimal::Parse("1e5"), FormatException);
  EXPECT_THROW(Decimal::Parse(""), FormatException);
  Decimal out;
  EXPECT_FALSE(Decimal::TryParse("abc", out));
}

TEST(DecimalTest, ConversionWithDoubles) {
  EXPECT_EQ(Decimal::FromDouble(0.1).ToString(), "0.1");
  EXPECT_EQ(Decimal::FromDouble(1.0 / 3).ToString(), "0.333333333333333");
  EXPECT_EQ(Decimal::FromDouble(-2.5e10).ToString(), "-25000000000");
  EXPECT_EQ(Decimal::FromDouble(1e-30).ToString(), "0");
  EXPECT_EQ(Decimal::FromDouble(123.456).ToDouble(), 123.456);
  EXPECT_EQ(Decimal::Parse("2.345").ToString("F2"), "2.35");
  EXPECT_THROW(Decimal::FromDouble(std::numeric_limits<double>::infinity()), OverflowException);
  EXPECT_THROW(Decimal::FromDouble(1e29), OverflowException);
}

}  // namespace
