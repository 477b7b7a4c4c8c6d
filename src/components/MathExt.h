// Arithmetic on a game variable chosen by an operator code, with overflow
// reported to the log instead of thrown: 0 add, 1 subtract, 2 multiply,
// 3 divide, 4 remainder, 5 exclusive or, 6 and (the float, double and
// decimal forms take 0 to 4 only).
//
// The integer forms are exact: a result outside the target's range fails.
// Dividing by 0 gives 0, the remainder by 0 leaves the target as it is,
// the remainder by -1 is 0, and the smallest int or long divided by -1 is
// itself. A failure logs "算术溢出:" and the failure as "Kind: message"
// through NDebug::LogError and leaves the target unchanged; the bool forms
// then return false. Nothing is thrown.
//
// Stateless; any thread.
#pragma once

#include <cstdint>

#include "platform/runtime/Decimal.h"

class MathExt {
 public:
  static bool Calc(std::uint8_t& value, int operand, std::uint8_t code);
  static bool Calc(std::int8_t& value, int operand, std::uint8_t code);
  static bool Calc(std::int16_t& value, int operand, std::uint8_t code);
  static bool Calc(std::uint16_t& value, int operand, std::uint8_t code);
  // The result, or value itself on failure.
  static int Calc(int value, int operand, std::uint8_t code);
  // Stores and returns what Calc(value, operand, code) returns.
  static int CalcRef(int& value, int operand, std::uint8_t code);
  static bool Calc(std::uint32_t& value, std::uint32_t operand, std::uint8_t code);
  static bool Calc(std::int64_t& value, int operand, int code);
  static bool Calc(std::uint64_t& value, std::uint64_t operand, int code);
  // No overflow is detected: division by zero gives an infinity or NaN.
  static bool Calc(float& value, float operand, std::uint8_t code);
  static bool Calc(double& value, double operand, int code);
  // The decimal's own overflow and division by zero are failures.
  static bool Calc(Net::Rt::Decimal& value, const Net::Rt::Decimal& operand, int code);
};
