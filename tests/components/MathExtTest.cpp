/*
 * Tables of start value, operand and operation code drive MathExt::Calc and CalcRef over integer,
 * floating and decimal targets, checking the result, the success flag and the log. Codes 0 to 6
 * act as add, subtract, multiply, divide, remainder, exclusive or and bitwise and; floating and
 * decimal targets accept only 0 to 4. A failure leaves the target as it was and logs one line per
 * call. Each row or case therefore gets its own LogRecorder, so that lines from one can't be
 * counted in another.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "components/MathExt.h"
#include "core/support/LogRecorder.h"
#include "platform/runtime/Decimal.h"

namespace {

using Net::Rt::Decimal;
using Net::Test::LogRecorder;

// Log lines are compared whole, so a change to the prefix, the exception name or the message
// breaks these tests.
constexpr const char* kOverflowLine =
    "算术溢出:System.OverflowException: Arithmetic operation resulted in an overflow.";
constexpr const char* kNoOperatorLine = "算术溢出:System.Exception: 没有这个操作数";

template <typename T, typename O, typename C>
struct Row {
  T start;
  O operand;
  // The narrow and 32-bit tables pass the code as a byte, the 64-bit ones as an int, which makes
  // room for a code of -1.
  C code;
  bool ok;
  T expected;                  // the target after the call (ignored on failure)
  const char* line = nullptr;  // the failure's line; null: the overflow line
};

// Each row starts from its own target: a failure leaves it unchanged and
// logs exactly one line.
template <typename T, typename O, typename C>
void Check(const std::vector<Row<T, O, C>>& rows) {
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.start) + " code " + std::to_string(int(row.code)) + " " +
                 std::to_string(row.operand));
    LogRecorder log;
    T value = row.start;
    EXPECT_EQ(MathExt::Calc(value, row.operand, row.code), row.ok);
    EXPECT_EQ(value, row.ok ? row.expected : row.start);
    if (row.ok)
      EXPECT_TRUE(log.Texts().empty());
    else
      EXPECT_EQ(log.Texts(), std::vector<std::string>{row.line ? row.line : kOverflowLine});
  }
}

TEST(MathExtTest, SmallTargetsFailOutsideTheirRangeOnBothSides) {
  // The exact result must lie in 0 to 255: 200 + 55 = 255 passes and 200 + 100 = 300 fails. The
  // operand itself may be out of range, as in 0xF0 & -1 = 0xF0, while 3 ^ -1 = -4 fails. The
  // remainder takes the dividend's sign, so 200 % -7 is 4.
  Check<std::uint8_t, int, std::uint8_t>({
      {200, 100, 0, false, 0},
      {3, 5, 1, false, 0},  // below the minimum fails too
      {200, 55, 0, true, 255},
      {100, 3, 2, false, 0},
      {85, 3, 2, true, 255},
      {200, -1, 3, false, 0},  // -200
      {200, 7, 4, true, 4},
      {200, -7, 4, true, 4},
      {3, -1, 5, false, 0},  // -4 does not fit a byte
      {0xF0, 0x3C, 5, true, 0xCC},
      {0xF0, 0x3C, 6, true, 0x30},
      {0xF0, -1, 6, true, 0xF0},
      {1, 1, 7, false, 0, kNoOperatorLine},
  });
  // -128 / -1 is 128, one past the maximum, and fails, but its remainder 0 fits. 127 + -255 = -128
  // passes although the operand alone would not fit. Division truncates toward zero: -7 / 2 is -3
  // with remainder -1.
  Check<std::int8_t, int, std::uint8_t>({
      {-128, -1, 3, false, 0},
      {-128, -1, 4, true, 0},
      {-128, 1, 1, false, 0},
      {127, -255, 0, true, -128},
      {-7, 2, 4, true, -1},
      {-7, 2, 3, true, -3},
  });
  Check<std::int16_t, int, std::uint8_t>({
      {-32768, -1, 3, false, 0},
      {32767, 1, 0, false, 0},
      {-400, 100, 2, false, 0},
      {-300, 100, 0, true, -200},
  });
  // A zero divisor is no failure for integers: division gives 0 and the remainder is the start
  // value. 0xFFFF ^ 0x10000 is 0x1FFFF, which needs 17 bits and fails.
  Check<std::uint16_t, int, std::uint8_t>({
      {65535, 1, 0, false, 0},
      {0, 1, 1, false, 0},
      {65535, 0, 3, true, 0},
      {65535, 0, 4, true, 65535},
      {0xFFFF, 0x10000, 5, false, 0},
  });
}

TEST(MathExtTest, WideTargetsDetectOverflowAndDivideWithoutFailing) {
  constexpr auto kLongMin = std::numeric_limits<std::int64_t>::min();
  constexpr auto kLongMax = std::numeric_limits<std::int64_t>::max();
  constexpr auto kULongMax = std::numeric_limits<std::uint64_t>::max();
  Check<std::uint32_t, std::uint32_t, std::uint8_t>({
      {0, 1, 1, false, 0},
      {0xFFFFFFFFu, 1, 0, false, 0},
      {0x10000u, 0x10000u, 2, false, 0},
      {5, 0, 3, true, 0},
      {5, 0, 4, true, 5},
      {0xF0F0F0F0u, 0xFFFFFFFFu, 5, true, 0x0F0F0F0Fu},
  });
  // The minimum divided by -1 has no 64-bit answer. Unlike the narrow types, this succeeds and
  // keeps the minimum, with remainder 0. Plain C++ division is undefined for that pair, so it
  // needs separate handling.
  Check<std::int64_t, int, int>({
      {kLongMin, -1, 3, true, kLongMin},
      {kLongMin, -1, 4, true, 0},
      {kLongMax, 2, 2, false, 0},
      {kLongMax, 1, 0, false, 0},
      {kLongMin, 1, 1, false, 0},
      {-1, -1, 6, true, -1},  // the operand is sign-extended
      {7, 0, 3, true, 0},
      {kLongMax, 0, 4, true, kLongMax},
      {1, 1, -1, false, 0, kNoOperatorLine},
  });
  // 2^32 * 2^31 = 2^63 still fits, while 2^63 * 2 = 2^64 is the first value past the range.
  Check<std::uint64_t, std::uint64_t, int>({
      {kULongMax, 1, 0, false, 0},
      {kULongMax, kULongMax, 2, false, 0},  // past 127 bits
      {1ull << 63, 2, 2, false, 0},
      {1ull << 32, 1ull << 31, 2, true, 1ull << 63},
      {0, 1, 1, false, 0},
      {kULongMax, 0, 3, true, 0},
  });
}

TEST(MathExtTest, IntFormReturnsTheResultOrTheUnchangedTarget) {
  constexpr int kMin = std::numeric_limits<int>::min();
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case {
    int start, operand;
    std::uint8_t code;
    int expected;
    int logged;
  };
  // The returned value alone doesn't tell success from failure: kMin / -1 yields kMin with no log
  // line, while kMin * 2 yields kMin with one.
  const Case cases[] = {
      {7, 0, 3, 0, 0},  {7, 0, 4, 7, 0},        {kMin, -1, 3, kMin, 0}, {kMin, -1, 4, 0, 0},
      {7, -2, 4, 1, 0}, {-7, 2, 4, -1, 0},      {kMax, 1, 0, kMax, 1},  {kMin, 2, 2, kMin, 1},
      {6, 3, 5, 5, 0},  {-1, kMin, 6, kMin, 0}, {5, 5, 9, 5, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " code " + std::to_string(c.code));
    LogRecorder log;
    EXPECT_EQ(MathExt::Calc(c.start, c.operand, c.code), c.expected);
    int target = c.start;
    EXPECT_EQ(MathExt::CalcRef(target, c.operand, c.code), c.expected);
    EXPECT_EQ(target, c.expected);
    // Both forms ran against one recorder, so a failing case leaves two lines.
    EXPECT_EQ(static_cast<int>(log.Texts().size()), 2 * c.logged);
  }
}

TEST(MathExtTest, FloatingFormsTakeTheFirstFiveCodesOnly) {
  struct Case {
    double start, operand;
    int code;
    bool ok;
    double expected;
  };
  // Division by zero follows floating-point rules and gives infinity, and the remainder keeps the
  // dividend's sign: -5.5 % 2 is -1.5. The finite expected values are exact in float and double,
  // so they can be compared for equality.
  const Case cases[] = {
      {1.5, 2, 0, true, 3.5},    {1.5, 2, 1, true, -0.5}, {1.5, 2, 2, true, 3},
      {1, 0, 3, true, INFINITY}, {5.5, 2, 4, true, 1.5},  {-5.5, 2, 4, true, -1.5},
      {5, 1, 5, false, 0},       {5, 1, 6, false, 0},     {5, 1, 200, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " code " + std::to_string(c.code));
    LogRecorder log;
    float f = static_cast<float>(c.start);
    double d = c.start;
    EXPECT_EQ(MathExt::Calc(f, static_cast<float>(c.operand), static_cast<std::uint8_t>(c.code)),
              c.ok);
    EXPECT_EQ(MathExt::Calc(d, c.operand, c.code), c.ok);
    EXPECT_EQ(f, static_cast<float>(c.ok ? c.expected : c.start));
    EXPECT_EQ(d, c.ok ? c.expected : c.start);
    const auto expectedLines = c.ok ? std::vector<std::string>{}
                                    : std::vector<std::string>{kNoOperatorLine, kNoOperatorLine};
    EXPECT_EQ(log.Texts(), expectedLines);
  }
  // 0 / 0 is not a number, not a failure.
  double nan = 0;
  EXPECT_TRUE(MathExt::Calc(nan, 0.0, 3));
  EXPECT_TRUE(std::isnan(nan));
}

TEST(MathExtTest, DecimalFormReportsTheDecimalsOwnFailures) {
  struct Case {
    const char* start;
    const char* operand;
    int code;
    const char* expected;  // null: fails with `line`
    const char* line;
  };
  // Unlike the integer forms, a zero divisor fails here, for the remainder as well as for
  // division. The 29-digit start value is the largest decimal, so adding 1 overflows, and the
  // logged message is the decimal's own rather than kOverflowLine.
  const Case cases[] = {
      {"10", "3", 4, "1", nullptr},
      {"1", "3", 3, "0.3333333333333333333333333333", nullptr},
      {"1.5", "2.5", 2, "3.75", nullptr},
      {"1", "0", 3, nullptr, "算术溢出:System.DivideByZeroException: Attempted to divide by zero."},
      {"1", "0", 4, nullptr, "算术溢出:System.DivideByZeroException: Attempted to divide by zero."},
      {"79228162514264337593543950335", "1", 0, nullptr,
       "算术溢出:System.OverflowException: Value was either too large or too small for a Decimal."},
      {"6", "3", 5, nullptr, kNoOperatorLine},
      {"6", "3", 6, nullptr, kNoOperatorLine},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " code " + std::to_string(c.code));
    LogRecorder log;
    Decimal value = Decimal::Parse(c.start);
    EXPECT_EQ(MathExt::Calc(value, Decimal::Parse(c.operand), c.code), c.expected != nullptr);
    // Comparing text also catches a changed scale, such as 1.50 in place of 1.5.
    EXPECT_EQ(value.ToString(), c.expected ? c.expected : c.start);
    EXPECT_EQ(log.Texts(), c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
  }
}

}  // namespace
