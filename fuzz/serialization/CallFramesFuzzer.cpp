// Arbitrary bytes through each call-frame reader: a broken frame must come
// back flagged, never crash.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "serialization/NetConvert.h"
#include "serialization/NetConvertBinary.h"
#include "serialization/NetConvertFast.h"
#include "serialization/NetConvertFast2.h"

// No catch surrounds the readers, so one that throws instead of flagging a broken frame ends the
// run as a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace Net::Serialize;
  // Byte 0 is read below, so it must exist; an input of one byte still runs, with an empty frame
  // and a count of 0.
  if (size == 0) return 0;
  const auto bytes = Net::System::MakeSharedBytes(std::vector<std::uint8_t>(data + 1, data + size));
  const int count = static_cast<int>(bytes->size());
  const bool recordType = data[0] & 0x10;
  // The same byte picks reader and flags: 0x14 is 20, so remainder 0 takes NetConvert with
  // recordType set. Remainder 3 falls to default.
  switch (data[0] % 5) {
    case 4: {
      Net::System::Segment segment(bytes, 0, count, false);
      NetConvertFast2::DeserializeModel(segment, false);
      break;
    }
    case 0:
      NetConvert::Deserialize(bytes, 0, count, recordType);
      break;
    case 1:
      NetConvertBinary::DeserializeModel(bytes, 0, count, recordType, data[0] & 0x20);
      break;
    case 2:
      NetConvertBinary::Deserialize(bytes, 0, count, recordType, data[0] & 0x20);
      break;
    default:
      NetConvertFast::Deserialize(bytes, 0, count, recordType);
      break;
  }
  return 0;
}
