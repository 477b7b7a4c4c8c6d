// Reads arbitrary bytes through MMO_MemoryStream's typed readers, steered by
// the input itself, the way a packed version file is read. A read past the
// end must throw IndexOutOfRangeException and leave the position alone
// (ReadBool reads false there instead); nothing else may fail.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "launcher/MMO_MemoryStream.h"
#include "platform/runtime/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the readers; the rest is the stream.
  const std::uint8_t plan = data[0];
  MMO_MemoryStream s(std::span<const std::uint8_t>(data + 1, size - 1));
  for (int step = 0; step < 4096; ++step) {
    const std::int64_t before = s.Position();
    try {
      switch ((plan + step * 7 + (before & 0xFF)) % 11) {
        case 0:
          s.ReadShort();
          break;
        case 1:
          s.ReadUShort();
          break;
        case 2:
          s.ReadInt();
          break;
        case 3:
          s.ReadUInt();
          break;
        case 4:
          s.ReadLong();
          break;
        case 5:
          s.ReadULong();
          break;
        case 6:
          s.ReadFloat();
          break;
        case 7:
          s.ReadDouble();
          break;
        case 8:
          // At the end ReadBool reads false and moves nothing.
          if (before >= s.Length()) {
            if (s.ReadBool() || s.Position() != before) std::abort();
            return 0;
          }
          s.ReadBool();
          break;
        case 9:
        case 10:
          s.ReadUTF8String();
          break;
      }
    } catch (const Net::Rt::IndexOutOfRangeException&) {
      if (s.Position() != before) std::abort();
      return 0;
    }
    if (s.Position() <= before || s.Position() > s.Length()) std::abort();
  }
  return 0;
}
