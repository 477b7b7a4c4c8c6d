// FieldMask: the mask of present fields that leads every record in the
// binding format. Field i is bit (i mod 8) of mask byte i / 8, which is bit
// number (i mod 8) + 1 of NetConvertBase::SetBit and GetBit. A record of n
// fields has (n - 1) / 8 + 1 mask bytes (one for up to 8 fields, and one
// for a record with none).
//
// Writing takes one pass: Begin reserves the mask bytes at Position, the
// present fields follow, End puts the mask into the reserved place and
// leaves Position behind the fields. Reading takes the mask first. Built-in
// and generated bindings use it; a plain value, used on the thread that owns
// the segment.
#pragma once

#include <array>
#include <cstdint>

#include "core/stream/Segment.h"
#include "platform/runtime/DebugCheck.h"

namespace Net::Serialize {

template <int Fields>
class FieldMask {
 public:
  static constexpr int Size = Fields <= 0 ? 1 : (Fields - 1) / 8 + 1;

  // Reserves the mask bytes (zeros for now) at Position and returns where
  // they start. Past the buffer: the byte stream's failure, nothing written.
  static std::int32_t Begin(System::Segment& stream) {
    const std::int32_t start = stream.Position;
    for (int i = 0; i < Size; ++i) stream.WriteByte(0);
    return start;
  }

  // Writes the mask at start; Position stays behind the fields.
  void End(System::Segment& stream, std::int32_t start) const {
    const std::int32_t end = stream.Position;
    stream.Position = start;
    for (const std::uint8_t b : bytes_) stream.WriteByte(b);
    stream.Position = end;
  }

  // Reads the mask bytes at Position.
  static FieldMask Read(System::Segment& stream) {
    FieldMask mask;
    for (auto& b : mask.bytes_) b = stream.ReadByte();
    return mask;
  }

  // REQUIRES: 0 <= field < Fields.
  void Set(int field) {
    NET_DCHECK(field >= 0 && field < Fields);
    bytes_[field >> 3] |= static_cast<std::uint8_t>(1u << (field & 7));
  }
  bool Has(int field) const {
    NET_DCHECK(field >= 0 && field < Fields);
    return ((bytes_[field >> 3] >> (field & 7)) & 1u) != 0;
  }

  std::uint8_t Byte(int index) const { return bytes_[index]; }

 private:
  std::array<std::uint8_t, Size> bytes_{};
};

}  // namespace Net::Serialize
