/*
 * Checks composite formatting by comparing finished text with expected text, row by row. The
 * tables cover placeholders, alignment and numeric formats, then exact rounding of fixed-point
 * values, then the shortest text that reads back as the same floating-point number. The last test
 * feeds in broken formats, where Format throws and FormatNoThrow gives the format text back.
 */
#include "platform/runtime/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/runtime/Exceptions.h"

namespace {

using Net::Rt::Format;
using Net::Rt::FormatNoThrow;

// Format accepts a type with a ToString member, and that member may itself call Format.
struct Point {
  int x = 1, y = 2;
  std::string ToString() const { return Format("({0}, {1})", x, y); }
};

// Takes the text after the colon and echoes it, so {0:F1} gives fmt=F1 and shows that the
// specifier reaches the object untouched.
struct Pattern {
  std::string ToString(std::string_view f) const { return "fmt=" + std::string(f); }
};

// Alignment counts characters, not bytes: the two Chinese characters take six bytes in UTF-8 yet
// get two spaces of padding in a field of four. Hexadecimal digits follow the width of the
// argument's type, so -1 gives FFFF as 16 bits and FFFFFFFF as 32. A negative zero keeps its sign
// without a specifier, while -0.2 rounded by F0 loses it.
TEST(FormatTest, FillsPlaceholdersLikeTheManagedRuntime) {
  struct Case {
    std::string expected, actual;
  } cases[] = {
      {"a1b", Format("a{0}b", 1)},
      {"2 1 2", Format("{1} {0} {1}", 1, 2)},
      {"{x}", Format("{{{0}}}", "x")},
      {"True/False", Format("{0}/{1}", true, false)},
      {"[   42]", Format("[{0,5}]", 42)},
      {"[42   ]", Format("[{0,-5}]", 42)},
      {"[中文  ]", Format("[{0,-4}]", "中文")},
      {"0.3", Format("{0:F1}", 0.25)},  // half away from zero
      {"-0.3", Format("{0:F1}", -0.25)},
      {"0.1", Format("{0:F1}", 0.1f)},
      {"1.00", Format("{0:F2}", 1)},
      {"2.50", Format("{0:F}", 2.5)},
      {"0FF", Format("{0:X3}", 255)},
      {"FF", Format("{0:X2}", std::uint8_t{255})},
      {"FFFFFFFF", Format("{0:X}", -1)},
      {"FFFF", Format("{0:X}", std::int16_t{-1})},
      {"ab", Format("{0:x}", 171)},
      {"007", Format("{0:D3}", 7)},
      {"-007", Format("{0:D3}", -7)},
      {"1,234,567.80", Format("{0:N2}", 1234567.8)},
      {"1.50", Format("{0:0.00}", 1.5)},
      {"1.5", Format("{0:0.##}", 1.5)},
      {"2", Format("{0:0.##}", 2.0)},
      {"-0", Format("{0}", -0.0)},
      {"0", Format("{0:F0}", -0.2)},
      {"A", Format("{0}", 'A')},
      {"é", Format("{0}", u'é')},
      {"中文", Format("{0}", u"中文")},
      {"[ab  ]", Format("[{0,-4}]", std::u16string(u"ab"))},
      {"", Format("{0}", nullptr)},
      {"(1, 2)", Format("{0}", Point{})},
      {"fmt=F1", Format("{0:F1}", Pattern{})},
      {"18446744073709551615", Format("{0}", std::numeric_limits<std::uint64_t>::max())},
      {"-9223372036854775808", Format("{0}", std::numeric_limits<std::int64_t>::min())},
  };
  for (const auto& c : cases) {
    // Names the row in a failure message, since the checks of all rows share one line.
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(c.actual, c.expected);
  }
}

// Fixed point on either side of the limits of its integer fast path (15
// decimals, 2^53, 2^-40, a 64-bit integer part): the same exact rounding.
TEST(FormatTest, FixedPointRoundsTheExactValueHalfAwayFromZero) {
  // A tie is judged on the stored binary value: 0.125 is exact and goes up to 0.13, while 0.995 is
  // stored just below the half and stays 0.99. The rows ending in 991.0 and 992.0 sit on either
  // side of 2^53. P2 multiplies by 100 first, so 0.125 becomes 12.50 %.
  struct Case {
    std::string expected, actual;
  } cases[] = {
      {"0.13", Format("{0:F2}", 0.125)},
      {"-0.13", Format("{0:F2}", -0.125)},
      {"0.00", Format("{0:F2}", -0.001)},
      {"12.35", Format("{0:F2}", 12.345)},  // 12.3450000000000006... in binary
      {"3", Format("{0:F0}", 2.5)},
      {"-2", Format("{0:F0}", -1.5)},
      {"0.99", Format("{0:F2}", 0.995)},  // 0.99499999999999999...
      {"0.000000000000001", Format("{0:F15}", 1e-15)},
      {"0.0000000000000010", Format("{0:F16}", 1e-15)},
      {"0.00", Format("{0:F2}", 1e-13)},
      {"0.0000000000001", Format("{0:F13}", 1e-13)},
      {"9007199254740991.0", Format("{0:F1}", 9007199254740991.0)},
      {"9007199254740992.0", Format("{0:F1}", 9007199254740992.0)},
      {"100000000000000000.00", Format("{0:F2}", 1e17)},
      {"184467440737.095520019531250", Format("{0:F15}", 184467440737.09552)},
      {"4,503,599,627,370,495.50", Format("{0:N2}", 4503599627370495.5)},
      {"[ -1.50]", Format("[{0,6:F2}]", -1.5)},
      {"12.50 %", Format("{0:P2}", 0.125)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(c.actual, c.expected);
  }
}

TEST(FormatTest, FloatsUseShortestRoundTripText) {
  // Exponent form starts at 1E+15 for double but already at 1E+07 for float, and below 0.0001 for
  // small values. A float is shortened at its own precision, which is why 0.1f prints as 0.1 and
  // not as the longer digits of its double value. Not-a-number and the infinities print as words,
  // even under F2.
  struct Case {
    std::string expected, actual;
  } cases[] = {
      {"0.1", Format("{0}", 0.1)},
      {"0.1", Format("{0}", 0.1f)},
      {"3.1415927", Format("{0}", 3.14159274f)},
      {"3.141592653589793", Format("{0}", 3.141592653589793)},
      {"1E+15", Format("{0}", 1e15)},
      {"100000000000000", Format("{0}", 1e14)},
      {"1E+07", Format("{0}", 1e7f)},
      {"1234567", Format("{0}", 1234567.0f)},
      {"0.0001", Format("{0}", 0.0001)},
      {"1E-05", Format("{0}", 0.00001)},
      {"1.5E-07", Format("{0}", 1.5e-7)},
      {"NaN", Format("{0}", std::nan(""))},
      {"Infinity", Format("{0}", std::numeric_limits<double>::infinity())},
      {"-Infinity", Format("{0:F2}", -std::numeric_limits<float>::infinity())},
      {"1.2345678901234568E+18", Format("{0}", 1234567890123456789.0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(c.actual, c.expected);
  }
}

TEST(FormatTest, MalformedFormatsThrowButNeverFromNoThrow) {
  // Each row is broken in a different way.
  const char* bad[] = {
      "{",      // unclosed
      "}",      // lone closing brace
      "{x}",    // no index
      "{0,}",   // alignment without digits
      "{0:F1",  // unclosed format
      "{1}",    // index past the arguments
      "{0:Q}",  // unknown standard format
  };
  for (const char* f : bad) {
    SCOPED_TRACE(f);
    // One argument is passed, so {1} fails for its index although its syntax is right.
    EXPECT_THROW(Format(f, 1), Net::Rt::FormatException);
    EXPECT_EQ(FormatNoThrow(f, 1), f);
  }
  // With no arguments even a well-formed placeholder stays in the text as written.
  EXPECT_EQ(FormatNoThrow("no args {0}"), "no args {0}");
}

}  // namespace
