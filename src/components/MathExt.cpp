/*
 * Gives the typed Calc overloads two shared bodies, CalcInteger for the integer targets and
 * CalcNumber for float, double and decimal. Each body works on the caller's variable by reference,
 * and a failing operation leaves before that variable is written, so nothing has to be undone.
 * Integer failures are found by comparing a wide result with the target's range, decimal ones by
 * catching what the arithmetic throws. Both kinds end in ReportFailure, which writes the log line.
 */
#include "components/MathExt.h"

#include <cmath>
#include <limits>
#include <string>

#include "core/log/NDebug.h"
#include "platform/runtime/Exceptions.h"

namespace {

using Net::Event::NDebug;
using Wide = __int128;

constexpr const char* kOverflow = "Arithmetic operation resulted in an overflow.";
constexpr const char* kNoSuchOperator = "没有这个操作数";

void ReportFailure(const std::exception& failure) {
  NDebug::LogError("算术溢出:" + Net::Rt::Describe(failure));
}

void ReportOverflow() { ReportFailure(Net::Rt::OverflowException(kOverflow)); }
void ReportNoSuchOperator() { ReportFailure(Net::Rt::Exception(kNoSuchOperator)); }

// Every integer form: the exact result in 128 bits, then a range check
// against T. The operand arrives sign-extended, as the managed promotion
// of the two operands gives it.
template <typename T>
bool CalcInteger(T& target, Wide operand, int code) {
  // 128 bits hold the sum or difference of any two supported integers, so nothing wraps before the
  // check: 250 + 10 on an unsigned 8-bit target is 260 here and fails instead of becoming 4.
  const Wide t = target;
  Wide r = 0;
  switch (code) {
    case 0:
      r = t + operand;
      break;
    case 1:
      r = t - operand;
      break;
    case 2:
      // Only an unsigned 64-bit product can pass 127 bits, and then it
      // cannot fit T either.
      if (__builtin_mul_overflow(t, operand, &r)) {
        ReportOverflow();
        return false;
      }
      break;
    case 3:
      // The size test keeps the exception below to 32-bit and 64-bit targets. A 16-bit -32768 over
      // -1 gives 32768, which the range check refuses.
      if (operand == 0)
        r = 0;
      else if (operand == -1 && std::numeric_limits<T>::is_signed && sizeof(T) >= 4 &&
               t == std::numeric_limits<T>::min())
        r = t;  // the smallest int or long over -1 stays the smallest
      else
        r = t / operand;
      break;
    case 4:
      if (operand == 0)
        r = t;
      else if (operand == -1)
        r = 0;
      else
        r = t % operand;
      break;
    case 5:
      // A negative operand can push an unsigned target out of range: 5 ^ -1 is -6 and counts as an
      // overflow, while 5 & -1 is 5 and passes.
      r = t ^ operand;
      break;
    case 6:
      r = t & operand;
      break;
    default:
      ReportNoSuchOperator();
      return false;
  }
  if (r < static_cast<Wide>(std::numeric_limits<T>::min()) ||
      r > static_cast<Wide>(std::numeric_limits<T>::max())) {
    ReportOverflow();
    return false;
  }
  // Reached only after the range check, so the cast loses no bits.
  target = static_cast<T>(r);
  return true;
}

// C++ has no % for floating-point types; these overloads let CalcNumber spell the remainder one
// way.
float Remainder(float a, float b) { return std::fmod(a, b); }
double Remainder(double a, double b) { return std::fmod(a, b); }
Net::Rt::Decimal Remainder(const Net::Rt::Decimal& a, const Net::Rt::Decimal& b) { return a % b; }

// The float, double and decimal forms: the type's own five operations. An
// operation that throws (only the decimal's do) leaves the target alone.
template <typename F>
bool CalcNumber(F& target, const F& operand, int code) {
  switch (code) {
    case 0:
      target = target + operand;
      return true;
    case 1:
      target = target - operand;
      return true;
    case 2:
      target = target * operand;
      return true;
    case 3:
      target = target / operand;
      return true;
    case 4:
      target = Remainder(target, operand);
      return true;
    default:
      ReportNoSuchOperator();
      return false;
  }
}

}  // namespace

bool MathExt::Calc(std::uint8_t& value, int operand, std::uint8_t code) {
  return CalcInteger(value, operand, code);
}

bool MathExt::Calc(std::int8_t& value, int operand, std::uint8_t code) {
  return CalcInteger(value, operand, code);
}

bool MathExt::Calc(std::int16_t& value, int operand, std::uint8_t code) {
  return CalcInteger(value, operand, code);
}

bool MathExt::Calc(std::uint16_t& value, int operand, std::uint8_t code) {
  return CalcInteger(value, operand, code);
}

int MathExt::Calc(int value, int operand, std::uint8_t code) {
  // The bool can be dropped because value is a local copy, which on failure still holds the
  // argument.
  CalcInteger(value, operand, code);
  return value;
}

int MathExt::CalcRef(int& value, int operand, std::uint8_t code) {
  value = Calc(value, operand, code);
  return value;
}

// An unsigned operand widens to a positive number, so 4294967295 is not taken for -1 when
// dividing.
bool MathExt::Calc(std::uint32_t& value, std::uint32_t operand, std::uint8_t code) {
  return CalcInteger(value, operand, code);
}

bool MathExt::Calc(std::int64_t& value, int operand, int code) {
  return CalcInteger(value, operand, code);
}

bool MathExt::Calc(std::uint64_t& value, std::uint64_t operand, int code) {
  return CalcInteger(value, operand, code);
}

bool MathExt::Calc(float& value, float operand, std::uint8_t code) {
  return CalcNumber(value, operand, code);
}

bool MathExt::Calc(double& value, double operand, int code) {
  return CalcNumber(value, operand, code);
}

bool MathExt::Calc(Net::Rt::Decimal& value, const Net::Rt::Decimal& operand, int code) {
  // An unknown code does not come through the catch: CalcNumber logs it and returns false, so it
  // is logged once.
  try {
    return CalcNumber(value, operand, code);
  } catch (const Net::Rt::Exception& failure) {
    ReportFailure(failure);
    return false;
  }
}
