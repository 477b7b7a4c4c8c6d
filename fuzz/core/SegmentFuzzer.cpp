// Feeds arbitrary bytes through every reader of Segment and Segment2: the
// scalars, strings, raw blocks, arrays, lists and the run-time typed values.
// A reader may refuse its input with one of the runtime's exceptions; it
// must never touch memory outside the buffer, allocate what the input only
// claims, or hand back text that is not UTF-8.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/stream/Segment.h"
#include "core/stream/Segment2.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Object.h"

namespace FuzzStream {
// An enum with a fixed underlying type can hold any value of that type, so whatever byte is read
// is a valid Small even though no enumerators are named.
enum class Small : std::uint8_t {};
enum class Wide : std::int64_t {};
}  // namespace FuzzStream

NET_TYPE(FuzzStream::Small, "FuzzStream.Small") {}
NET_TYPE(FuzzStream::Wide, "FuzzStream.Wide") {}

namespace {

using Net::System::Segment;
using Net::System::Segment2;
namespace Rt = Net::Rt;

// abort is not an exception, so the catch blocks in the entry point can't swallow a failed check
// and the fuzzer reports it as a crash.
void CheckText(const std::string& text) {
  if (!Net::System::detail::IsValidUtf8(text)) std::abort();
}

template <typename Seq>
void CheckTexts(const Seq& texts) {
  for (const auto& t : texts) CheckText(t);
}

// The remainder maps any byte to a reader: op 45 gives case 5, ReadChar, and 39 falls to default.
// Cases 0 to 15 are reached by seven op values, the others by six. Results are dropped except for
// text, which is checked.
void ReadOne(Segment& s, std::uint8_t op, std::int32_t count) {
  switch (op % 40) {
    case 0:
      s.ReadByte();
      break;
    case 1:
      s.ReadSByte();
      break;
    case 2:
      s.ReadBoolean();
      break;
    case 3:
      s.ReadInt16();
      break;
    case 4:
      s.ReadUInt16();
      break;
    case 5:
      s.ReadChar();
      break;
    case 6:
      s.ReadInt32();
      break;
    case 7:
      s.ReadUInt32();
      break;
    case 8:
      s.ReadFloat();
      break;
    case 9:
      s.ReadInt64();
      break;
    case 10:
      s.ReadUInt64();
      break;
    case 11:
      s.ReadDouble();
      break;
    case 12:
      s.ReadDateTime();
      break;
    case 13:
      s.ReadTimeSpan();
      break;
    case 14:
      s.ReadDecimal();
      break;
    case 15:
      CheckText(s.ReadString());
      break;
    case 16:
      // count is passed raw, so negative and huge lengths reach the reader too.
      s.Read(count);
      break;
    case 17: {
      const auto view = s.ReadAS(count);
      // Touching the last element makes a view that reaches past its buffer show up under a memory
      // checker; an empty view has no element to touch.
      if (view.Length() > 0) (void)view[view.Length() - 1];
      break;
    }
    case 18:
      s.ReadByteArray();
      break;
    case 19:
      s.ReadSByteArray();
      break;
    case 20:
      s.ReadBooleanArray();
      break;
    case 21:
      s.ReadInt16Array();
      break;
    case 22:
      s.ReadCharList();
      break;
    case 23:
      s.ReadInt32List();
      break;
    case 24:
      s.ReadUInt32Array();
      break;
    case 25:
      s.ReadSingleList();
      break;
    case 26:
      s.ReadInt64Array();
      break;
    case 27:
      s.ReadUInt64List();
      break;
    case 28:
      s.ReadDoubleArray();
      break;
    case 29:
      s.ReadDateTimeList();
      break;
    case 30:
      s.ReadTimeSpanArray();
      break;
    case 31:
      s.ReadDecimalList();
      break;
    case 32:
      CheckTexts(s.ReadStringArray());
      break;
    case 33:
      CheckTexts(s.ReadStringList());
      break;
    case 34:
      // The mask keeps the code within 0 to 31 for any count: 100 becomes 4 and -1 becomes 31.
      s.ReadValue(static_cast<Rt::TypeCode>(count & 0x1F));
      break;
    case 35:
      s.ReadArray(static_cast<Rt::TypeCode>(count & 0x1F));
      break;
    case 36:
      s.ReadList(Rt::TypeOf<std::string>());
      break;
    case 37:
      s.ReadEnum(Rt::TypeOf<FuzzStream::Small>());
      break;
    case 38:
      s.ReadValue(Rt::TypeOf<FuzzStream::Wide>());
      break;
    default:
      // The compile-time typed form, in contrast to the cases above that pass a run-time type.
      s.ReadValue<FuzzStream::Small>();
      break;
  }
}

// The same op byte usually picks a different reader here: op 15 is ReadString on Segment but 15 %
// 12 = 3, ReadDouble, on Segment2.
void ReadOne(Segment2& s, std::uint8_t op) {
  switch (op % 12) {
    case 0:
      s.ReadBool();
      break;
    case 1:
      s.ReadChar();
      break;
    case 2:
      s.ReadInt32();
      break;
    case 3:
      s.ReadDouble();
      break;
    case 4:
      CheckText(s.ReadString());
      break;
    case 5:
      s.ReadByteArray();
      break;
    case 6:
      s.ReadDateTimeArray();
      break;
    case 7:
      CheckTexts(s.ReadStringList());
      break;
    case 8:
      s.ReadTimeSpanList();
      break;
    case 9:
      s.ReadUInt16Array();
      break;
    case 10:
      s.ReadFloatList();
      break;
    default:
      s.ReadInt64();
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  // Yields 1 to 16 ops, or fewer when the input runs short, possibly none. These draws must
  // precede ConsumeRemainingBytes, which leaves nothing behind.
  const auto ops = input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange<int>(1, 16));
  const auto count = input.ConsumeIntegral<std::int32_t>();
  const bool window = input.ConsumeBool();
  auto bytes = Net::System::MakeSharedBytes(input.ConsumeRemainingBytes<std::uint8_t>());
  const auto length = static_cast<std::int32_t>(bytes->size());

  // Over the whole array, or over a window as received records are read.
  Segment s(bytes, window ? length / 3 : 0, window ? length - length / 3 : length, false);
  // Reads the same shared array from its start with a position of its own, so a refusal by one
  // reader doesn't move the other.
  Segment2 twin(bytes);
  for (std::uint8_t op : ops) {
    const std::int32_t before = s.Position;
    try {
      // Only the runtime's exceptions count as a refusal; any other kind, such as std::bad_alloc,
      // escapes and ends the run as a failure. The next op carries on from wherever this one left
      // the position.
      ReadOne(s, op, count);
    } catch (const Rt::Exception&) {
      // Refused: the caller drops the record.
    }
    // Checked after a refusal as well: a reader may stop partway, but may not step back or pass
    // the end.
    if (s.Position < before || s.Position > length) std::abort();
    try {
      ReadOne(twin, op);
    } catch (const Rt::Exception&) {
    }
    // Here the position is held to the array's bounds alone; it isn't compared with its value
    // before the read.
    if (twin.position < 0 || twin.position > length) std::abort();
  }
  return 0;
}
