// Segment2: a plain cursor over a byte array, the unpooled value-type twin of
// Segment.
//
// Same compact integers, raw bytes and array/list layout as Segment; its
// string records carry a 4-byte length (count byte 4) where Segment's carry
// 2, and its readers accept either form. No pool, no lifetime state, no
// type-driven operations. A value: a copy has its own cursor over the same
// array. One thread at a time.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/stream/SharedBytes.h"
#include "core/stream/internal/Wire.h"
#include "core/stream/internal/WireStream.h"

namespace Net::System {

struct Segment2 : detail::WireStream<Segment2, 4> {
  SharedBytes buffer;
  std::int32_t offset = 0;
  std::int32_t count = 0;
  std::int32_t position = 0;
  std::int32_t length = 0;

  // Over the whole array, with count 0: the content ends at the cursor until
  // Flush says otherwise. A null array throws NullReferenceException.
  explicit Segment2(SharedBytes buffer_);

  // WriteByte, Write of bool, 16-, 32- and 64-bit integers, char16_t,
  // float, double and text, ReadByte, ReadInt16 ... ReadDouble, ReadChar and
  // ReadString come from WireStream (string records with 4 length bytes).
  using WireStream::Write;
  // A byte array as raw bytes, with no count.
  void Write(const std::vector<std::uint8_t>& value);
  void Write(const std::vector<std::uint8_t>& value, std::int32_t index, std::int32_t count_);

  bool ReadBool() { return ReadByte() == 1; }

  // count = max(count, position); then, if resetPos, position = offset.
  void Flush(bool resetPos = true);
  // Flush(true), then a copy of count bytes from offset.
  std::vector<std::uint8_t> ToArray();

 private:
  friend class detail::WireStream<Segment2, 4>;
  detail::Bytes* WireBuffer() { return buffer.get(); }
  std::int32_t& WirePosition() { return position; }
};

}  // namespace Net::System
