/*
 * Checks the conversion of boxed values to basic types, including boxed numbers as well as
 * strings. Text that cannot be parsed yields a default (zero, a null character or an empty date)
 * and no exception, so callers cannot tell a failed parse from a real zero. Bool has its own
 * fallback, and a null box is the case that does throw.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "core/math/ObjectConverter.h"
#include "platform/runtime/Exceptions.h"

namespace {

using Net::ObjectConverter;
namespace Rt = Net::Rt;

TEST(ObjectConverterTest, BoolParsesOrFallsBackToNotZero) {
  struct Case {
    Rt::Object in;
    bool out;
  };
  // Letter case and surrounding spaces are ignored. Text that is not a boolean word falls back to
  // a comparison with zero, so "0" gives false while "abc" and the number 2 give true.
  const Case cases[] = {
      {Rt::Object("True"), true}, {Rt::Object(" false "), false}, {Rt::Object("FALSE"), false},
      {Rt::Object("abc"), true},  {Rt::Object("0"), false},       {Rt::Object(""), true},
      {Rt::Object(0), false},     {Rt::Object(true), true},       {Rt::Object(2), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in.ToString());
    EXPECT_EQ(ObjectConverter::AsBool(c.in), c.out);
  }
}

TEST(ObjectConverterTest, IntegersParseOrGiveZero) {
  // The whole text must be a number: the leading 12 is not used. Spaces around it and a leading
  // plus sign are accepted below.
  EXPECT_EQ(ObjectConverter::AsInt(Rt::Object("12x")), 0);
  EXPECT_EQ(ObjectConverter::AsInt(Rt::Object(" -42 ")), -42);
  EXPECT_EQ(ObjectConverter::AsInt(Rt::Object("+7")), 7);
  EXPECT_EQ(ObjectConverter::AsInt(Rt::Object("-2147483648")),
            std::numeric_limits<std::int32_t>::min());
  // One above the largest int gives 0; the value neither saturates nor wraps.
  EXPECT_EQ(ObjectConverter::AsInt(Rt::Object("2147483648")), 0);  // out of range
  EXPECT_EQ(ObjectConverter::AsInt(Rt::Object("1.5")), 0);
  EXPECT_EQ(ObjectConverter::AsInt(Rt::Object(std::int64_t{99})), 99);
  EXPECT_EQ(ObjectConverter::AsByte(Rt::Object("255")), 255);
  // Limits are those of the target type, so 256 and -1 both give 0 for a byte, while 255 is kept.
  EXPECT_EQ(ObjectConverter::AsByte(Rt::Object("256")), 0);
  EXPECT_EQ(ObjectConverter::AsByte(Rt::Object("-1")), 0);
  EXPECT_EQ(ObjectConverter::AsByte(Rt::Object("-0")), 0);
  EXPECT_EQ(ObjectConverter::AsSbyte(Rt::Object("-128")), -128);
  EXPECT_EQ(ObjectConverter::AsShort(Rt::Object("-32769")), 0);
  EXPECT_EQ(ObjectConverter::AsUshort(Rt::Object("65535")), 65535);
  EXPECT_EQ(ObjectConverter::AsUint(Rt::Object("4294967295")), 4294967295u);
  // The extreme values of the 64-bit types must survive exactly, which rules out going through a
  // double. One step beyond them gives 0.
  EXPECT_EQ(ObjectConverter::AsLong(Rt::Object("-9223372036854775808")),
            std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(ObjectConverter::AsLong(Rt::Object("9223372036854775808")), 0);
  EXPECT_EQ(ObjectConverter::AsUlong(Rt::Object("18446744073709551615")),
            std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(ObjectConverter::AsUlong(Rt::Object("18446744073709551616")), 0u);
  EXPECT_EQ(ObjectConverter::AsUlong(Rt::Object("-5")), 0u);
}

TEST(ObjectConverterTest, FloatsCharsDecimalsAndText) {
  EXPECT_EQ(ObjectConverter::AsFloat(Rt::Object("1.5")), 1.5f);
  // Group separators and surrounding spaces are accepted: the comma is dropped and 1234.5 remains.
  EXPECT_EQ(ObjectConverter::AsFloat(Rt::Object(" 1,234.5 ")), 1234.5f);
  EXPECT_EQ(ObjectConverter::AsFloat(Rt::Object("-2e3")), -2000.0f);
  EXPECT_EQ(ObjectConverter::AsFloat(Rt::Object(".5")), 0.5f);
  EXPECT_EQ(ObjectConverter::AsFloat(Rt::Object("abc")), 0);
  // An exponent mark without digits spoils the whole number; the 1 before it is not kept.
  EXPECT_EQ(ObjectConverter::AsFloat(Rt::Object("1e")), 0);
  EXPECT_EQ(ObjectConverter::AsFloat(Rt::Object("0x10")), 0);  // no hex floats
  // Overflow differs from a parse failure: 1e39 is above the largest float, about 3.4e38, and
  // becomes infinity, not 0. A magnitude too small for a double becomes 0.
  EXPECT_TRUE(std::isinf(ObjectConverter::AsFloat(Rt::Object("1e39"))));
  EXPECT_TRUE(std::isinf(ObjectConverter::AsDouble(Rt::Object("-1e400"))));
  EXPECT_EQ(ObjectConverter::AsDouble(Rt::Object("1e-400")), 0);
  EXPECT_TRUE(std::isnan(ObjectConverter::AsDouble(Rt::Object("NaN"))));
  EXPECT_EQ(ObjectConverter::AsDouble(Rt::Object("-Infinity")),
            -std::numeric_limits<double>::infinity());
  EXPECT_EQ(ObjectConverter::AsDouble(Rt::Object(0.1)), 0.1);  // the text form round-trips

  EXPECT_EQ(ObjectConverter::AsChar(Rt::Object("A")), u'A');
  // One UTF-16 unit, although it takes three bytes in UTF-8, so length must be judged in
  // characters and not in bytes.
  EXPECT_EQ(ObjectConverter::AsChar(Rt::Object("中")), u'中');
  // Text must hold exactly one character; with more, the first is not picked out.
  EXPECT_EQ(ObjectConverter::AsChar(Rt::Object("AB")), u'\0');
  EXPECT_EQ(ObjectConverter::AsChar(Rt::Object("")), u'\0');

  // The decimal keeps its scale, so the trailing zero survives the round trip.
  EXPECT_EQ(ObjectConverter::AsDecimal(Rt::Object("1.50")).ToString(), "1.50");
  EXPECT_TRUE(ObjectConverter::AsDecimal(Rt::Object("x")).IsZero());
  EXPECT_EQ(ObjectConverter::AsString(Rt::Object(5)), "5");
  EXPECT_EQ(ObjectConverter::AsString(Rt::Object("text")), "text");
}

TEST(ObjectConverterTest, DatesParseTheInvariantForms) {
  const Rt::DateTime expected = Rt::DateTime::Create(2020, 12, 25, 13, 45, 10);
  // The form with slashes and the year last is read month first, as 25 could not be a month.
  EXPECT_EQ(ObjectConverter::AsDateTime(Rt::Object("12/25/2020 13:45:10")), expected);
  EXPECT_EQ(ObjectConverter::AsDateTime(Rt::Object("2020-12-25 13:45:10")), expected);
  EXPECT_EQ(ObjectConverter::AsDateTime(Rt::Object("2020-12-25T13:45:10")), expected);
  EXPECT_EQ(ObjectConverter::AsDateTime(Rt::Object("2020/12/25")),
            Rt::DateTime::Create(2020, 12, 25));
  // A tick is 100 nanoseconds, so half a second adds 5,000,000 ticks.
  EXPECT_EQ(ObjectConverter::AsDateTime(Rt::Object("2020-12-25 13:45:10.5")).Ticks,
            expected.Ticks + 5'000'000);
  EXPECT_EQ(ObjectConverter::AsDateTime(Rt::Object(expected)), expected);  // its own text form
  // February has no 30th day, and the hours 25 and 24 are out of range. Each of these gives the
  // default date instead of rolling over to the next day or month.
  EXPECT_EQ(ObjectConverter::AsDateTime(Rt::Object("2021-02-30")), Rt::DateTime{});
  EXPECT_EQ(ObjectConverter::AsDateTime(Rt::Object("25:00")), Rt::DateTime{});
  EXPECT_EQ(ObjectConverter::AsDateTime(Rt::Object("2020-12-25 24:00")), Rt::DateTime{});
}

TEST(ObjectConverterTest, NullFailsWithNullReference) {
  // Null is kept apart from bad text: even the string conversion throws and returns no default.
  EXPECT_THROW(ObjectConverter::AsInt(Rt::Object()), Rt::NullReferenceException);
  EXPECT_THROW(ObjectConverter::AsBool(Rt::Object()), Rt::NullReferenceException);
  EXPECT_THROW(ObjectConverter::AsString(Rt::Object()), Rt::NullReferenceException);
}

}  // namespace
