#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/runtime/Decimal.h"
#include "platform/runtime/Exceptions.h"

namespace {

using Net::Rt::Decimal;

Decimal D(const char* text) { return Decimal::Parse(text); }

constexpr const char* kMax = "79228162514264337593543950335";

struct Case {
  const char* a;
  char op;
  const char* b;
  const char* expected;  // exact text, scale included
};

Decimal Apply(const Decimal& a, char op, const Decimal& b) {
  switch (op) {
    case '+':
      return a + b;
    case '-':
      return a - b;
    case '*':
      return a * b;
    case '/':
      return a / b;
    default:
      return a % b;
  }
}

TEST(DecimalArithmeticTest, ResultsKeepTheirScaleAndRoundHalfToEven) {
  const Case cases[] = {
      {"1.5", '+', "1.5", "3.0"},
      {"1", '+', "0.001", "1.001"},
      {"0.1", '+', "0.2", "0.3"},
      {"1", '-', "1.5", "-0.5"},
      {"1.0", '-', "1.0", "0.0"},
      {"-2", '-', "-2", "0"},
      {kMax, '-', kMax, "0"},
      {"1.5", '*', "2.0", "3.00"},
      {"-1.5", '*', "2", "-3.0"},
      {kMax, '*', "0.1", "7922816251426433759354395033.5"},
      // The exact product has 56 places: rounded back to 28.
      {"1.0000000000000000000000000001", '*', "1.0000000000000000000000000001",
       "1.0000000000000000000000000002"},
      // 1.5e-28 and 2.5e-28 are midpoints at the 28th place: to even.
      {"0.0000000000000000000000000003", '*', "0.5", "0.0000000000000000000000000002"},
      {"0.0000000000000000000000000005", '*', "0.5", "0.0000000000000000000000000002"},
      {"0.0000000000000000000000000001", '*', "0.1", "0.0000000000000000000000000000"},
      // A sum past 96 bits gives up a decimal place, rounding to even.
      {"7922816251426433759354395033.5", '+', "0.1", "7922816251426433759354395034"},
      {"1", '/', "3", "0.3333333333333333333333333333"},
      {"2", '/', "3", "0.6666666666666666666666666667"},
      {"10", '/', "3", "3.3333333333333333333333333333"},
      {"1", '/', "8", "0.125"},
      {"10", '/', "4", "2.5"},
      {"2.00", '/', "1", "2.00"},
      {"1", '/', "0.5", "2"},
      {"-7", '/', "2", "-3.5"},
      {"0", '/', "5", "0"},
      {kMax, '/', "1", kMax},
      {"5.5", '%', "2", "1.5"},
      {"-5", '%', "3", "-2"},
      {"5", '%', "-3", "2"},
      {"10", '%', "0.3", "0.1"},
      {"0.3", '%', kMax, "0.3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.op + " " + c.b);
    EXPECT_EQ(Apply(D(c.a), c.op, D(c.b)).ToString(), c.expected);
  }
}

TEST(DecimalArithmeticTest, ResultsPastTheRangeOverflow) {
  const Case cases[] = {
      {kMax, '+', "1", nullptr},
      {kMax, '+', "0.5", nullptr},  // the midpoint rounds to even: up, past the range
      {"-79228162514264337593543950335", '-', "1", nullptr},
      {kMax, '*', "1.1", nullptr},
      {kMax, '/', "0.5", nullptr},
      {"79228162514264", '*', "79228162514264337593543950335", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.op + " " + c.b);
    try {
      Apply(D(c.a), c.op, D(c.b));
      ADD_FAILURE() << "no overflow";
    } catch (const Net::Rt::OverflowException& e) {
      EXPECT_STREQ(e.what(), "Value was either too large or too small for a Decimal.");
    }
  }
  // Just inside the range still fits.
  EXPECT_EQ((D(kMax) + D("0.4")).ToString(), kMax);
}

TEST(DecimalArithmeticTest, DivisionAndRemainderByZeroThrow) {
  for (char op : {'/', '%'}) {
    SCOPED_TRACE(op);
    try {
      Apply(D("1.5"), op, D("0.00"));
      ADD_FAILURE() << "no failure";
    } catch (const Net::Rt::DivideByZeroException& e) {
      EXPECT_STREQ(e.what(), "Attempted to divide by zero.");
      EXPECT_STREQ(e.KindName(), "System.DivideByZeroException");
    }
  }
}

TEST(DecimalArithmeticTest, NegationFlipsTheSignOnly) {
  EXPECT_EQ((-D("1.50")).ToString(), "-1.50");
  EXPECT_EQ((-D("-2")).ToString(), "2");
  EXPECT_EQ(-D("0"), D("0"));
}

}  // namespace
