// The records of the math bindings: a mask, then each number that is not 0
// (floats by floating-point comparison, so -0.0 is left out and a NaN is
// written). Floats and 32-bit integers are compact integers of their bit
// pattern; 8-bit numbers are one raw byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/stream/Segment.h"
#include "serialization/FieldMask.h"
#include "serialization/ISerialize.h"

namespace Net::Serialize::detail {

template <typename T>
concept RecordNumber =
    std::is_same_v<T, float> || std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::uint8_t>;

template <RecordNumber T>
inline void WriteNumber(System::Segment& stream, T value) {
  if constexpr (std::is_same_v<T, std::uint8_t>)
    stream.WriteByte(value);
  else
    stream.Write(value);
}

template <RecordNumber T>
inline T ReadNumber(System::Segment& stream) {
  if constexpr (std::is_same_v<T, std::uint8_t>)
    return stream.ReadByte();
  else if constexpr (std::is_same_v<T, float>)
    return stream.ReadFloat();
  else
    return stream.ReadInt32();
}

template <RecordNumber T, std::size_t N>
inline void WriteNumbers(System::Segment& stream, const std::array<T, N>& fields) {
  FieldMask<static_cast<int>(N)> mask;
  const std::int32_t start = FieldMask<static_cast<int>(N)>::Begin(stream);
  for (std::size_t i = 0; i < N; ++i) {
    if (fields[i] != 0) {
      mask.Set(static_cast<int>(i));
      WriteNumber(stream, fields[i]);
    }
  }
  mask.End(stream, start);
}

template <RecordNumber T, std::size_t N>
inline std::array<T, N> ReadNumbers(System::Segment& stream) {
  const auto mask = FieldMask<static_cast<int>(N)>::Read(stream);
  std::array<T, N> fields{};
  for (std::size_t i = 0; i < N; ++i)
    if (mask.Has(static_cast<int>(i))) fields[i] = ReadNumber<T>(stream);
  return fields;
}

// The element binding of a record of numbers reached as the members given,
// in mask order: the base of the math bindings.
template <typename T, typename Number, auto... Fields>
class NumberRecordBind : public ISerialize<T> {
 public:
  void Write(const T& value, System::Segment& stream) const override {
    WriteNumbers<Number, sizeof...(Fields)>(stream, {(value.*Fields)...});
  }
  T Read(System::Segment& stream) const override {
    const auto numbers = ReadNumbers<Number, sizeof...(Fields)>(stream);
    T value;
    std::size_t i = 0;
    ((value.*Fields = numbers[i++]), ...);
    return value;
  }
};

}  // namespace Net::Serialize::detail
