// Common base of the four codecs: the mask bit helpers every serialised
// shape uses (bit index 1 is the least significant bit, 8 the most) and a
// parser from text to a value of a named base or engine math type.
// Stateless and thread safe.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/runtime/Object.h"
#include "platform/runtime/Type.h"

namespace Net::Serialize {

class NetConvertBase {
 public:
  NetConvertBase() = default;

  // index 1..8 names bit index - 1; index 0 changes nothing.
  static void SetBit(std::uint8_t& data, int index, bool flag);
  // Whether bit index - 1 is set; index 0 answers true.
  static bool GetBit(std::uint8_t data, int index);
  // Copies bits index .. count - 1 of data into the result from bitPos on.
  static std::uint8_t GetBitArray(std::uint8_t data, int index, int count, int bitPos);
  // Copies bits index .. count - 1 of value into data from bitPos on.
  static void SetBitArray(std::uint8_t& data, int bitPos, std::uint8_t value, int index, int count);

  // The text as a value of the type: base kinds by the standard conversion
  // (FormatException / OverflowException on bad text), engine math types
  // from their text form, enumerations by name or number; null otherwise.
  static Rt::Object StringToValue(const Rt::Type* type, std::string_view text);
  // The same from the type's full name; no enumeration case.
  static Rt::Object StringToValue(std::string_view typeName, std::string_view text);

  // "(1, 2, 3)"-style text as an engine Vector2/3/4, Quaternion, Rect,
  // Color or Color32, by full name; null when the name or the number of
  // parts does not fit.
  static Rt::Object To_Vector234_Rect_Quaternion_Color(std::string_view typeName,
                                                       std::string_view text);
  static Rt::Object ToVector2_3_4(std::string_view typeName, std::string_view text);
  static Rt::Object ToRect(std::string_view typeName, std::string_view text);
  static Rt::Object ToColor(std::string_view typeName, std::string_view text);
  static Rt::Object ToQuaternion(std::string_view typeName, std::string_view text);
};

}  // namespace Net::Serialize
