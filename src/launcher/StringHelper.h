// A pool of string builders (first in first out; at most 100 wait in it,
// new ones start with room for 256 characters) and number-to-text helpers
// that go through one shared StringFastBuilder.
//
// The pool, the count of builders handed out and the shared builder belong
// to the calling thread, so threads never meet here; the launcher uses them
// on its main thread. Not re-entrant: the text returned by IntToStr,
// UlongToStr and FloatToStr is a new string, but the builder behind them is
// reused by the next call.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "launcher/StringBuilder.h"
#include "launcher/Utf16Text.h"

class StringHelper {
 public:
  static constexpr std::size_t kMaxPooled = 100;
  static constexpr std::int32_t kNewCapacity = 256;

  // The oldest pooled builder, cleared, or a new one; counts it as out.
  static std::unique_ptr<StringBuilder> PoolNew();
  static std::unique_ptr<StringBuilder> PoolNew(const Utf16Text& text);
  // Gives the builder back (dropped when 100 are pooled); the caller's
  // pointer becomes null. Nothing for a null pointer.
  static void PoolDel(std::unique_ptr<StringBuilder>& sb);
  // The builder's text, then PoolDel.
  static std::string PoolRet(std::unique_ptr<StringBuilder>& sb);

  static std::string IntToStr(std::int32_t value);
  static std::string UlongToStr(std::uint64_t value);
  static std::string FloatToStr(float value);

  // Builders handed out by PoolNew and not given back.
  static std::int32_t sbnum();
};
