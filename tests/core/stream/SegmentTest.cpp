/*
 * Fixes the wire format of Segment, its bounds checks, its window of Offset, Count and Position,
 * and the lifetime of pool segments. Integers are written as a count byte followed by that many
 * low-order bytes, little-endian, and text puts its byte length in the same form ahead of its
 * UTF-8 bytes. Format tests compare written bytes with expected hex and then read that hex back.
 * Failure tests also check that Position has not moved. The lifetime tests replace the pool by
 * recording hooks, which must be installed before segments are dropped and removed afterwards.
 */
#include "core/stream/Segment.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/stream/Segment2.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/InputLimits.h"
#include "platform/runtime/TimeSpan.h"
#include "support/Bytes.h"

namespace {

using Net::System::ArraySegment;
using Net::System::MakeSharedBytes;
using Net::System::Segment;
using Net::System::SegmentPtr;
using Net::System::SharedBytes;
using StreamTest::Head;
using StreamTest::Hex;
using StreamTest::ToHex;
namespace Rt = Net::Rt;

// Floats compare by bit pattern, so -0.0 and 0.0 stay apart.
template <typename T>
bool Same(const T& a, const T& b) {
  // Decimals compare by all their stored bytes, so equal numbers with different scales count as
  // different.
  if constexpr (std::is_same_v<T, Rt::Decimal>)
    return std::memcmp(&a, &b, sizeof a) == 0;
  else if constexpr (std::is_same_v<T, float>)
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
  else if constexpr (std::is_same_v<T, double>)
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
  else
    return a == b;
}

// Holds one value of the format table. The two closures hide the value's type, so rows of
// different types fit in one vector.
struct Golden {
  std::string name;
  // The complete record, count byte included.
  std::string hex;
  std::function<void(Segment&)> write;
  std::function<void(Segment&)> read;  // reads one value and checks it
};

// reader: a member function of Segment (or of its base) reading one T.
template <typename T, typename Reader>
Golden Case(std::string name, T value, std::string hex, Reader reader) {
  // Both closures own a copy of the value, because they run long after Case has returned.
  return {std::move(name), std::move(hex), [value](Segment& s) { s.Write(value); },
          [value, reader](Segment& s) {
            // The cast brings the reader's result back to the row's own type before the bits are
            // compared.
            const T got = static_cast<T>((s.*reader)());
            EXPECT_TRUE(Same(got, value));
          }};
}

// Writes each row into a fresh buffer and compares the bytes, then reads the
// expected bytes back and checks the value and that every byte was consumed.
void RunGolden(const std::vector<Golden>& rows) {
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto expected = Hex(row.hex);
    auto bytes = MakeSharedBytes(64);
    Segment out(bytes, false);
    row.write(out);
    // Cutting at Position makes a wrong advance visible too, not just wrong bytes.
    EXPECT_EQ(ToHex(Head(*bytes, static_cast<std::size_t>(out.Position))), ToHex(expected));

    // This buffer is exactly as long as the record, so a reader that goes one byte too far throws.
    Segment in(MakeSharedBytes(expected), false);
    row.read(in);
    EXPECT_EQ(in.Position, static_cast<std::int32_t>(expected.size()));
  }
}

TEST(SegmentTest, SingleValuesMatchTheWireEncoding) {
  // High zero bytes are dropped: 256 becomes 02 00 01 and 0 becomes a lone 00. Low zero bytes
  // stay, so 1.0f needs all four. -0.0f has its sign bit set and takes five bytes where 0.0f takes
  // one. Bytes, booleans and decimals carry no count byte; a decimal is always 16 bytes.
  RunGolden({
      Case("byte 0xAB", std::uint8_t{0xAB}, "AB", &Segment::ReadByte),
      Case("sbyte -2", std::int8_t{-2}, "FE", &Segment::ReadSByte),
      Case("bool true", true, "01", &Segment::ReadBoolean),
      Case("bool false", false, "00", &Segment::ReadBoolean),
      Case("int16 0", std::int16_t{0}, "00", &Segment::ReadInt16),
      Case("int16 -1", std::int16_t{-1}, "02 FF FF", &Segment::ReadInt16),
      Case("int16 0x1234", std::int16_t{0x1234}, "02 34 12", &Segment::ReadInt16),
      Case("uint16 0xFFFF", std::uint16_t{0xFFFF}, "02 FF FF", &Segment::ReadUInt16),
      Case("char U+00E9", char16_t{0xE9}, "01 E9", &Segment::ReadChar),
      Case("int32 0", std::int32_t{0}, "00", &Segment::ReadInt32),
      Case("int32 1", std::int32_t{1}, "01 01", &Segment::ReadInt32),
      Case("int32 -1", std::int32_t{-1}, "04 FF FF FF FF", &Segment::ReadInt32),
      Case("int32 256", std::int32_t{256}, "02 00 01", &Segment::ReadInt32),
      Case("int32 65536", std::int32_t{65536}, "03 00 00 01", &Segment::ReadInt32),
      Case("int32 min", std::numeric_limits<std::int32_t>::min(), "04 00 00 00 80",
           &Segment::ReadInt32),
      Case("uint32 max", std::uint32_t{0xFFFFFFFF}, "04 FF FF FF FF", &Segment::ReadUInt32),
      Case("int64 0", std::int64_t{0}, "00", &Segment::ReadInt64),
      Case("int64 -1", std::int64_t{-1}, "08 FF FF FF FF FF FF FF FF", &Segment::ReadInt64),
      Case("int64 2^40", std::int64_t{1} << 40, "06 00 00 00 00 00 01", &Segment::ReadInt64),
      Case("uint64 max", std::numeric_limits<std::uint64_t>::max(), "08 FF FF FF FF FF FF FF FF",
           &Segment::ReadUInt64),
      Case("float 1.0", 1.0f, "04 00 00 80 3F", &Segment::ReadFloat),
      Case("float 0.0", 0.0f, "00", &Segment::ReadSingle),
      Case("float -0.0", -0.0f, "04 00 00 00 80", &Segment::ReadFloat),
      Case("double 1.0", 1.0, "08 00 00 00 00 00 00 F0 3F", &Segment::ReadDouble),
      Case("double 0.0", 0.0, "00", &Segment::ReadDouble),
      Case("time span 1 s", Rt::TimeSpan{10'000'000}, "03 80 96 98", &Segment::ReadTimeSpan),
      Case("time span -1 tick", Rt::TimeSpan{-1}, "08 FF FF FF FF FF FF FF FF",
           &Segment::ReadTimeSpan),
      Case("date 2001-01-01", Rt::DateTime::Create(2001, 1, 1), "08 00 C0 14 EB 9C 41 C2 08",
           &Segment::ReadDateTime),
      Case("date min", Rt::DateTime{}, "00", &Segment::ReadDateTime),
      Case("decimal 1.5", Rt::Decimal{0x00010000, 0, 15, 0},
           "00 00 01 00 00 00 00 00 0F 00 00 00 00 00 00 00", &Segment::ReadDecimal),
      Case("decimal -1", Rt::Decimal{Rt::Decimal::SignMask, 0, 1, 0},
           "00 00 00 80 00 00 00 00 01 00 00 00 00 00 00 00", &Segment::ReadDecimal),
      Case("text abc", std::string("abc"), "02 03 00 61 62 63", &Segment::ReadString),
      Case("text e-acute", std::string("\xC3\xA9"), "02 02 00 C3 A9", &Segment::ReadString),
      Case("empty text", std::string(), "00", &Segment::ReadString),
  });
}

TEST(SegmentTest, DatesKeepOnlyTheirTicks) {
  auto bytes = MakeSharedBytes(16);
  Segment s(bytes, false);
  // Five ticks take two bytes, which leaves no place for the kind. The reader therefore reports
  // Unspecified for a date written as Utc.
  s.Write(Rt::DateTime::FromTicks(5, Rt::DateTimeKind::Utc));
  EXPECT_EQ(ToHex(Head(*bytes, 2)), "01 05");
  Segment in(bytes, false);
  const Rt::DateTime back = in.ReadDateTime();
  EXPECT_EQ(back.Ticks, 5);
  EXPECT_EQ(back.Kind, Rt::DateTimeKind::Unspecified);

  // Ticks past the calendar: -1 and MaxTicks + 1.
  for (const char* hex : {"08 FF FF FF FF FF FF FF FF", "08 00 40 37 F4 75 28 CA 2B"}) {
    SCOPED_TRACE(hex);
    Segment bad(MakeSharedBytes(Hex(hex)), false);
    EXPECT_THROW(bad.ReadDateTime(), Rt::ArgumentOutOfRangeException);
    // The ticks are complete in the buffer and only their range is wrong, yet the cursor must stay
    // in front of the record.
    EXPECT_EQ(bad.Position, 0);
  }
  // One tick less than the second rejected row, and the largest value that is accepted.
  Segment max(MakeSharedBytes(Hex("08 FF 3F 37 F4 75 28 CA 2B")), false);
  EXPECT_EQ(max.ReadDateTime().Ticks, Rt::DateTime::MaxTicks);
}

TEST(SegmentTest, DecimalFlagsAreTakenAsTheyCome) {
  // The four 32-bit parts arrive in the order flags, hi, lo, mid. Flags with all bits set are
  // kept, not rejected.
  Segment s(MakeSharedBytes(Hex("FF FF FF FF 01 00 00 00 02 00 00 00 03 00 00 00")), false);
  const Rt::Decimal d = s.ReadDecimal();
  EXPECT_EQ(d.flags, -1);
  EXPECT_EQ(d.hi, 1);
  EXPECT_EQ(d.lo, 2);
  EXPECT_EQ(d.mid, 3);
  EXPECT_EQ(s.Position, 16);
}

TEST(SegmentTest, NullTextAndEmptyTextAreOneByte) {
  auto bytes = MakeSharedBytes(8);
  Segment s(bytes, false);
  // The cast selects the const char* overload; a bare nullptr would not say which pointer type is
  // meant.
  s.Write(static_cast<const char*>(nullptr));
  s.Write("");
  EXPECT_EQ(s.Position, 2);
  EXPECT_EQ(ToHex(Head(*bytes, 2)), "00 00");
}

enum class Small : std::int8_t { MinusOne = -1 };
enum class Wide : std::uint16_t { Top = 0xFFFF };
enum class Signed16 : std::int16_t { MinusOne = -1 };
enum class Plain : std::int32_t { Three = 300, MinusOne = -1 };
// The halves are combined by exclusive or: 1 and 2 give 3, and the two equal halves of -1 give 0.
// Different values can thus share one number on the wire.
enum class Huge : std::int64_t { Both = 0x0000000100000002, MinusOne = -1 };

// The underlying type decides the widening, so the same -1 has three encodings: FFFFFFFF from 8
// and 32 bits, 0000FFFF from 16 bits, and 0 from 64 bits. A change of an enumeration's underlying
// type can therefore change its bytes.
TEST(SegmentTest, EnumerationsWriteTheirNumberMade32BitsWide) {
  struct Row {
    const char* name;
    std::function<void(Segment&)> write;
    const char* hex;
  } rows[] = {
      {"int32 300", [](Segment& s) { s.Write(Plain::Three); }, "02 2C 01"},
      {"int32 -1", [](Segment& s) { s.Write(Plain::MinusOne); }, "04 FF FF FF FF"},
      // A signed 8-bit value is sign-extended...
      {"int8 -1", [](Segment& s) { s.Write(Small::MinusOne); }, "04 FF FF FF FF"},
      // ...but 16-bit values are zero-extended, signed ones too.
      {"uint16 max", [](Segment& s) { s.Write(Wide::Top); }, "02 FF FF"},
      {"int16 -1", [](Segment& s) { s.Write(Signed16::MinusOne); }, "02 FF FF"},
      // 64-bit values fold their halves together.
      {"int64 halves", [](Segment& s) { s.Write(Huge::Both); }, "01 03"},
      {"int64 -1", [](Segment& s) { s.Write(Huge::MinusOne); }, "00"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto bytes = MakeSharedBytes(16);
    Segment s(bytes, false);
    row.write(s);
    EXPECT_EQ(ToHex(Head(*bytes, static_cast<std::size_t>(s.Position))), row.hex);
  }
}

TEST(SegmentTest, CompactWritersTouchOnlyTheirOwnBytes) {
  // A value written into a gap must leave the bytes around it alone, at
  // every length of every width and also right at the end of the buffer;
  // every byte of the value differs, so a byte stored at the wrong place
  // shows.
  for (unsigned width : {2u, 4u, 8u}) {
    for (unsigned length = 0; length <= width; ++length) {
      std::uint64_t value = 0;
      // Builds 0x11, 0x2211, 0x332211 and so on. The top byte is never zero, so the value needs
      // exactly length bytes; length 0 leaves the value 0.
      for (unsigned i = 0; i < length; ++i) value |= std::uint64_t{0x11u * (i + 1)} << (8 * i);
      // Tail 0 puts the value right at the end of the array, 3 leaves less room than an eight-byte
      // store would need, and 12 leaves more.
      for (std::size_t tail : {std::size_t{0}, std::size_t{3}, std::size_t{12}}) {
        SCOPED_TRACE(testing::Message()
                     << "width " << width << ", length " << length << ", tail " << tail);
        // Two guard bytes, the count byte, the value and the tail.
        const std::size_t size = 2 + 1 + length + tail;
        auto bytes = MakeSharedBytes(std::vector<std::uint8_t>(size, 0xEE));
        Segment s(bytes, false);
        s.Position = 2;
        // The cast picks the overload, so one number is written by the writer of the width under
        // test.
        if (width == 2) s.Write(static_cast<std::uint16_t>(value));
        if (width == 4) s.Write(static_cast<std::uint32_t>(value));
        if (width == 8) s.Write(value);
        EXPECT_EQ(s.Position, static_cast<std::int32_t>(3 + length));
        EXPECT_EQ((*bytes)[0], 0xEE);
        EXPECT_EQ((*bytes)[1], 0xEE);
        EXPECT_EQ((*bytes)[2], length);
        for (unsigned i = 0; i < length; ++i) EXPECT_EQ((*bytes)[3 + i], 0x11u * (i + 1)) << i;
        // Bytes behind the value must still hold the fill, even where a wider store would have
        // fitted in the array.
        for (std::size_t i = 3 + length; i < size; ++i)
          EXPECT_EQ((*bytes)[i], 0xEE) << "byte " << i;
        s.Position = 2;
        EXPECT_EQ(width == 2   ? s.ReadUInt16()
                  : width == 4 ? s.ReadUInt32()
                               : s.ReadUInt64(),
                  value);
      }
    }
  }
}

// The writers take exactly their own types: nothing converts silently.
template <typename T>
concept Writable = requires(Segment& s, T v) {
  // Only asks whether the call compiles; nothing runs. It turns false when no overload fits and
  // also when several fit equally well.
  s.Write(v);
};
static_assert(Writable<std::int32_t> && Writable<std::int16_t> && Writable<bool>);
static_assert(Writable<char16_t> && Writable<std::string> && Writable<const char*>);
static_assert(!Writable<char>, "a char must not pick a width");
static_assert(!Writable<long long>, "long long is not int64_t here");
static_assert(!Writable<long double>);
static_assert(!Writable<int*>, "a pointer must not become a bool");
static_assert(!Writable<wchar_t>);

TEST(SegmentTest, StringLiteralIsTextNotABoolean) {
  auto bytes = MakeSharedBytes(8);
  Segment s(bytes, false);
  // A literal decays to a pointer, and the language prefers turning a pointer into bool over
  // building a std::string. Without a const char* overload this would write a boolean.
  s.Write("ab");
  EXPECT_EQ(ToHex(Head(*bytes, 5)), "02 02 00 61 62");
}

// Readers take as many bytes as the count byte says and OR them together at shifts that wrap. For
// int32 the fifth byte lands on the first: 01 02 03 04 gives 0x04030201, and OR with 05 gives
// 0x04030205, which is 67305989. The int16 reader wraps at 32 bits, not at 16, so its third and
// fourth bytes are cut off and the fifth, 0x10, joins 0x0201 to give 0x0211.
TEST(SegmentTest, ReadersAcceptAnyCountByte) {
  struct Row {
    const char* name;
    const char* hex;
    std::function<void(Segment&)> read;
    // Bytes consumed in total, including those that did not affect the value.
    std::int32_t advance;
  } rows[] = {
      // Bytes past the width wrap around onto the low bits.
      {"int32 count 5", "05 01 02 03 04 05", [](Segment& s) { EXPECT_EQ(s.ReadInt32(), 67305989); },
       6},
      {"int16 count 4", "04 01 02 03 04", [](Segment& s) { EXPECT_EQ(s.ReadInt16(), 513); }, 5},
      {"int16 count 5", "05 01 02 03 04 10", [](Segment& s) { EXPECT_EQ(s.ReadInt16(), 0x0211); },
       6},
      {"int64 count 9", "09 01 00 00 00 00 00 00 00 02",
       [](Segment& s) { EXPECT_EQ(s.ReadInt64(), 3); }, 10},
      {"bool 02 is false", "02", [](Segment& s) { EXPECT_FALSE(s.ReadBoolean()); }, 1},
      {"text with a 1-byte length", "01 03 61 62 63",
       [](Segment& s) { EXPECT_EQ(s.ReadString(), "abc"); }, 5},
      {"text with a 4-byte length", "04 03 00 00 00 61 62 63",
       [](Segment& s) { EXPECT_EQ(s.ReadString(), "abc"); }, 8},
      {"text of length 0", "02 00 00", [](Segment& s) { EXPECT_EQ(s.ReadString(), ""); }, 3},
      {"text 00", "00", [](Segment& s) { EXPECT_EQ(s.ReadString(), ""); }, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Segment s(MakeSharedBytes(Hex(row.hex)), false);
    row.read(s);
    // The cursor follows the count byte and not the width of the type, so the next value is still
    // found where it starts.
    EXPECT_EQ(s.Position, row.advance);
  }
}

TEST(SegmentTest, InvalidUtf8BecomesReplacementCharacter) {
  // Reading: a lone continuation byte and a truncated sequence.
  Segment in(MakeSharedBytes(Hex("02 04 00 61 80 E2 82")), false);
  // The lone 80 gives one replacement character, and the cut-off pair E2 82 gives one for both
  // bytes.
  EXPECT_EQ(in.ReadString(), "a\xEF\xBF\xBD\xEF\xBF\xBD");
  // Advances by the bytes on the wire, 3 + 4, not by the nine bytes... of the longer decoded text.
  EXPECT_EQ(in.Position, 7);

  // Writing: an encoded surrogate never reaches the wire as such.
  auto bytes = MakeSharedBytes(16);
  Segment out(bytes, false);
  // These three bytes would encode U+D800, half of a surrogate pair, which is not valid UTF-8.
  out.Write(std::string_view("\xED\xA0\x80"));
  Segment back(bytes, false);
  const std::string text = back.ReadString();
  // The length on the wire has to count the bytes after replacement; otherwise the reader would
  // stop somewhere else than the writer.
  EXPECT_EQ(back.Position, out.Position);
  EXPECT_NE(text.find("\xEF\xBF\xBD"), std::string::npos);
  EXPECT_EQ(text.find("\xED\xA0"), std::string::npos);
}

TEST(SegmentTest, TooLongTextFailsBeforeWriting) {
  // Large enough for either text, so the refusal comes from the two-byte length field and not from
  // lack of room.
  auto bytes = MakeSharedBytes(70000);
  Segment s(bytes, false);
  s.Position = 3;
  EXPECT_THROW(s.Write(std::string(65536, 'x')), Rt::ArgumentOutOfRangeException);
  EXPECT_EQ(s.Position, 3);
  // Not even the count byte may be written before the length is checked.
  EXPECT_EQ((*bytes)[3], 0);
  s.Write(std::string(65535, 'x'));
  // Start position, then three bytes of count and length, then the longest text that two bytes can
  // describe.
  EXPECT_EQ(s.Position, 3 + 3 + 65535);
  EXPECT_EQ(ToHex({(*bytes)[3], (*bytes)[4], (*bytes)[5]}), "02 FF FF");
}

TEST(SegmentTest, AccessOutsideTheBufferThrowsAndTouchesNothing) {
  struct Row {
    const char* name;
    std::size_t size;
    std::int32_t position;
    std::function<void(Segment&)> op;
  } rows[] = {
      {"byte at the end", 4, 4, [](Segment& s) { s.WriteByte(1); }},
      {"int32 needing 5 of 4 bytes", 4, 0, [](Segment& s) { s.Write(std::int32_t{-1}); }},
      {"int16 needing 3 of 2 bytes", 4, 2, [](Segment& s) { s.Write(std::int16_t{-1}); }},
      {"text past the end", 5, 0, [](Segment& s) { s.Write("abc"); }},
      {"negative position", 8, -1, [](Segment& s) { s.Write(std::int32_t{0}); }},
      {"raw block", 4, 2, [](Segment& s) { s.Write("\1\2\3", 3); }},
      {"read at the end", 4, 4, [](Segment& s) { s.ReadByte(); }},
      {"read negative position", 4, -3, [](Segment& s) { s.ReadInt32(); }},
      {"read far position", 4, 0x7FFFFFFF, [](Segment& s) { s.ReadInt64(); }},
      {"block past the end", 4, 1, [](Segment& s) { s.Read(4); }},
      {"view past the end", 4, 1, [](Segment& s) { s.ReadAS(4); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto bytes = MakeSharedBytes(row.size);
    Segment s(bytes, false);
    s.Position = row.position;
    EXPECT_THROW(row.op(s), Rt::IndexOutOfRangeException);
    EXPECT_EQ(s.Position, row.position);
    // A value that only partly fits must not leave its first bytes behind.
    EXPECT_EQ(*bytes, std::vector<std::uint8_t>(row.size, 0));
  }
}

TEST(SegmentTest, HostileCountsFailWithoutReadingPastTheBuffer) {
  // Each row claims more bytes than the buffer holds.
  struct Row {
    const char* hex;
    bool asText;  // read as a string record, else as a compact integer
  } rows[] = {
      {"04 01 02", false},             // 4 bytes claimed, 2 present
      {"FF 01 02 03", false},          // count byte 255
      {"04 01 02", true},              // length bytes missing
      {"02 FF FF 61", true},           // text of 65,535 bytes, 1 present
      {"04 FF FF FF 7F 61 62", true},  // text of 2 GiB
      {"04 FF FF FF FF", true},        // length negative as a 32-bit number
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.hex);
    Segment s(MakeSharedBytes(Hex(row.hex)), false);
    if (row.asText)
      EXPECT_THROW(s.ReadString(), Rt::IndexOutOfRangeException);
    else
      EXPECT_THROW(s.ReadInt32(), Rt::IndexOutOfRangeException);
    // In the 65,535-byte and 2 GiB rows the length itself reads well and only the text is missing.
    // The cursor must still be in front of the whole record.
    EXPECT_EQ(s.Position, 0);
  }
}

TEST(SegmentTest, CountsAndTextsPastTheInputLimitsFailAsPastTheBuffer) {
  Rt::InputLimits limits;
  limits.MaxElements = 3;
  limits.MaxTextBytes = 4;
  // Needs a name: the lowered limits have to hold for all the reads below, Segment2's included.
  const Rt::InputLimits::Scope lowered(limits);
  struct Row {
    const char* hex;
    std::function<void(Segment&)> read;
    // The limits are inclusive: 3 elements and 4 text bytes pass, one more fails. The failing rows
    // hold all the bytes they claim, so only the limit can stop them.
    bool fails;
  } rows[] = {
      {"01 03 61 62 63", [](Segment& s) { s.ReadByteArray(); }, false},
      {"01 04 61 62 63 64", [](Segment& s) { s.ReadByteArray(); }, true},
      {"01 04 00 00 00 00", [](Segment& s) { s.ReadInt32List(); }, true},
      {"01 04 00 00 00 00", [](Segment& s) { s.ReadBooleanArray(); }, true},
      {"01 04 00 00 00 00", [](Segment& s) { s.ReadStringArray(); }, true},
      {"02 04 00 61 62 63 64", [](Segment& s) { s.ReadString(); }, false},
      {"02 05 00 61 62 63 64 65", [](Segment& s) { s.ReadString(); }, true},
      {"01 05 61 62 63 64 65", [](Segment& s) { s.ReadString(); }, true},  // any count byte
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.hex);
    Segment s(MakeSharedBytes(Hex(row.hex)), false);
    if (row.fails) {
      EXPECT_THROW(row.read(s), Rt::IndexOutOfRangeException);
      // A caller sees the same exception and the same untouched cursor as for a record cut short.
      EXPECT_EQ(s.Position, 0);
    } else {
      EXPECT_NO_THROW(row.read(s));
    }
  }
  // Segment2 shares the readers.
  Net::System::Segment2 wide(MakeSharedBytes(Hex("04 05 00 00 00 61 62 63 64 65")));
  // Five bytes of text behind a four-byte length: the limit applies to the length itself, however
  // it was encoded.
  EXPECT_THROW(wide.ReadString(), Rt::IndexOutOfRangeException);
}

TEST(SegmentTest, RawBlocksCopyWithoutAPrefix) {
  auto bytes = MakeSharedBytes(16);
  Segment s(bytes, false);
  const std::vector<std::uint8_t> source = {1, 2, 3, 4, 5};
  s.Write(source, 2, 3);
  EXPECT_EQ(s.Position, 3);
  s.Write(source.data(), 2);
  EXPECT_EQ(s.Position, 5);
  EXPECT_EQ(ToHex(Head(*bytes, 5)), "03 04 05 01 02");

  s.Position = 1;
  // Reads from index 1 across the border of the two writes, since raw blocks leave no mark between
  // them.
  EXPECT_EQ(s.Read(3), (std::vector<std::uint8_t>{4, 5, 1}));
  EXPECT_EQ(s.Position, 4);

  s.Position = 2;
  // Advances the cursor like Read, but returns a window on the same array, starting at index 2.
  ArraySegment view = s.ReadAS(3);
  EXPECT_EQ(s.Position, 5);
  EXPECT_EQ(view.Position(), 2);
  EXPECT_EQ(view.Length(), 3);
  EXPECT_EQ(view[0], 5);
  view[1] = 9;  // no copy: the view writes into the segment's buffer
  EXPECT_EQ((*bytes)[3], 9);
  // The view is bounded by the array, not by its count.
  EXPECT_EQ(view[10], 0);
  // Index 14 of the view is 2 + 14 = 16 in the array, one past its end; -3 gives -1.
  EXPECT_THROW(view[14], Rt::IndexOutOfRangeException);
  EXPECT_THROW(view[-3], Rt::IndexOutOfRangeException);
  EXPECT_EQ(static_cast<const SharedBytes&>(view), bytes);
}

TEST(SegmentTest, RawBlockFailuresLeaveThePositionAlone) {
  auto bytes = MakeSharedBytes(8);
  Segment s(bytes, false);
  s.Position = 2;
  const std::vector<std::uint8_t> source = {1, 2, 3};
  // A negative size for a new block is an overflow, while a bad range of an existing source is an
  // argument error. Callers that catch by type see two different failures.
  EXPECT_THROW(s.Read(-1), Rt::OverflowException);
  // 2 + 2 passes the three source bytes, although the target has room.
  EXPECT_THROW(s.Write(source, 2, 2), Rt::ArgumentOutOfRangeException);
  EXPECT_THROW(s.Write(source, -1, 1), Rt::ArgumentOutOfRangeException);
  EXPECT_THROW(s.Write(source, 0, -1), Rt::ArgumentOutOfRangeException);
  EXPECT_THROW(s.Write(source.data(), -1), Rt::ArgumentOutOfRangeException);
  EXPECT_EQ(s.Position, 2);
  EXPECT_EQ(*bytes, std::vector<std::uint8_t>(8, 0));
}

TEST(SegmentTest, ConstructorsSetTheWindowAndRejectNull) {
  auto bytes = MakeSharedBytes(10);
  Segment window(bytes, 4, 3, false);
  EXPECT_EQ(window.Offset, 4);
  EXPECT_EQ(window.Count, 3);
  // The cursor starts at Offset, not at 0, and Length is the size of the array, not of the window.
  EXPECT_EQ(window.Position, 4);
  EXPECT_EQ(window.Length(), 10);
  // A segment over a caller's array counts as already returned from the start, so dropping it is
  // no loss to the pool.
  EXPECT_TRUE(window.isDespose);
  EXPECT_FALSE(window.isRecovery);
  // The count belongs to handles; a segment on the stack has none.
  EXPECT_EQ(window.referenceCount, 0);

  Segment whole(bytes);
  EXPECT_EQ(whole.Offset, 0);
  EXPECT_EQ(whole.Count, 10);
  EXPECT_EQ(whole.Position, 0);
  EXPECT_EQ(static_cast<const SharedBytes&>(whole), bytes) << "conversion gives the same array";

  EXPECT_THROW(Segment(SharedBytes{}, 0, 0, false), Rt::NullReferenceException);
  EXPECT_THROW(Segment(SharedBytes{}), Rt::NullReferenceException);
}

TEST(SegmentTest, IndexerIgnoresOffset) {
  auto bytes = MakeSharedBytes(Hex("0A 0B 0C 0D 0E 0F"));
  Segment s(bytes, 4, 2, false);
  // The index counts from the start of the array, although the window begins at 4. Limits are
  // those of the array too, so 6 fails and 5 works.
  EXPECT_EQ(s[0], 0x0A);
  s[5] = 0x55;
  EXPECT_EQ((*bytes)[5], 0x55);
  EXPECT_THROW(s[6], Rt::IndexOutOfRangeException);
  EXPECT_THROW(s[-1], Rt::IndexOutOfRangeException);
}

TEST(SegmentTest, FlushAndLengthsMoveCountAndPosition) {
  auto s = Segment::CreatePooled(256);
  // A pool segment starts with Count at its full size. Without this the ten bytes would stay below
  // 256 and Flush would not change Count.
  s->Count = 0;
  for (std::uint8_t i = 0; i < 10; ++i) s->WriteByte(i);
  // Raises Count to Position and, because of the true, moves the cursor back to the start for
  // reading.
  s->Flush(true);
  EXPECT_EQ(s->Count, 10);
  EXPECT_EQ(s->Position, 0);
  s->Position = 4;
  s->Flush(false);  // Position below Count: nothing changes
  EXPECT_EQ(s->Count, 10);
  EXPECT_EQ(s->Position, 4);

  s->Position = 8;
  // Shortening pulls a cursor beyond the new end back to it, here from 8 to 5; a cursor already
  // inside, like the 3 below, stays.
  s->SetLength(5);
  EXPECT_EQ(s->Position, 5);
  EXPECT_EQ(s->Count, 5);
  s->Position = 3;
  s->SetLength(5);
  EXPECT_EQ(s->Position, 3);
  EXPECT_EQ(s->Count, 5);

  // Sets both at once, even though this moves them up.
  s->SetPositionLength(7);
  EXPECT_EQ(s->Position, 7);
  EXPECT_EQ(s->Count, 7);
}

TEST(SegmentTest, ToArrayExtendsCountThenCopiesFromOffset) {
  auto bytes = MakeSharedBytes(Hex("01 02 03 04 05 06 07 08"));
  Segment s(bytes, 0, 2, false);
  s.Position = 5;
  // Position 5 is above Count 2, so Count grows to 5 first. The first argument would dispose the
  // segment, and the second would move the cursor back.
  EXPECT_EQ(s.ToArray(false, false), Hex("01 02 03 04 05"));
  EXPECT_EQ(s.Count, 5);
  EXPECT_EQ(s.Position, 5);
  auto copy = s.ToArray(false, true);
  EXPECT_EQ(s.Position, 0);
  copy[0] = 99;  // a copy, not the buffer
  EXPECT_EQ((*bytes)[0], 1);

  // With Offset above 0 Count is taken as a length from Offset.
  Segment window(bytes, 2, 3, false);
  EXPECT_EQ(window.ToArray(false, true), Hex("03 04 05"));
  // The cursor returns to Offset, not to index 0.
  EXPECT_EQ(window.Position, 2);

  Segment past(bytes, 6, 3, false);
  // Only two bytes remain from index 6, too few for a Count of 3.
  EXPECT_THROW(past.ToArray(), Rt::IndexOutOfRangeException);
}

TEST(SegmentTest, ToStringShowsLengthWindowAndSize) {
  Segment whole(MakeSharedBytes(10));
  EXPECT_EQ(whole.ToString(), "byte[10] index:0 count:10 size:10");
  Segment window(MakeSharedBytes(10), 4, 3, false);
  // The last figure is Count minus Position. Position starts at Offset, so this window gives 3 - 4
  // = -1.
  EXPECT_EQ(window.ToString(), "byte[10] index:4 count:3 size:-1");
  window.Close();
  // A closed segment prints a length of 0 instead of failing on its missing buffer.
  EXPECT_EQ(window.ToString(), "byte[0] index:4 count:3 size:-1");
}

// Pool hooks that record what reached them, for the lifetime tests.
struct HookLog {
  static inline int pushes = 0;
  static inline int losses = 0;
  // Plays the pool's idle list; its handles keep the segments alive after a test has dropped its
  // own.
  static inline std::vector<SegmentPtr> kept;
  static void Push(Segment& s) noexcept {
    ++pushes;
    // Turns away segments that are not the pool's or were already returned, so none is kept twice.
    if (!s.isRecovery || s.isDespose) return;
    // Marks the segment as returned, so that clearing kept later frees it without reporting a
    // loss.
    s.isDespose = true;
    // Takes a new handle from the raw reference. For a segment whose last handle is just going,
    // this is what saves it from being freed.
    kept.emplace_back(&s);
  }
  static void Lost(Segment&) noexcept { ++losses; }
};

// Installs the recording hooks before a test and removes them after it. Hooks and counters are
// static, so whatever is not reset would reach the next test.
class SegmentLifetimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HookLog::pushes = HookLog::losses = 0;
    HookLog::kept.clear();
    Segment::SetPoolHooks({&HookLog::Push, &HookLog::Lost});
  }
  void TearDown() override {
    // Hooks go first, so nothing is recorded while the kept segments are let go.
    Segment::SetPoolHooks({});
    HookLog::kept.clear();
  }
};

TEST_F(SegmentLifetimeTest, PooledSegmentStartsInUse) {
  auto s = Segment::CreatePooled(512);
  EXPECT_TRUE(s->isRecovery);
  EXPECT_FALSE(s->isDespose);
  EXPECT_EQ(s->Length(), 512);
  // Count covers the whole array at first, so a writer that relies on Flush or ToArray has to set
  // it to 0 beforehand.
  EXPECT_EQ(s->Count, 512);
  EXPECT_EQ(s->Offset, 0);
  EXPECT_EQ(s->Position, 0);
  EXPECT_EQ(*s->Buffer, std::vector<std::uint8_t>(512, 0));
  EXPECT_THROW(Segment::CreatePooled(-1), Rt::ArgumentOutOfRangeException);
}

TEST_F(SegmentLifetimeTest, DisposeHandsOnlyPoolSegmentsToThePool) {
  auto pooled = Segment::CreatePooled(256);
  pooled->Dispose();
  EXPECT_EQ(HookLog::pushes, 1);
  ASSERT_EQ(HookLog::kept.size(), 1u);
  EXPECT_EQ(HookLog::kept[0].Get(), pooled.Get());

  // A caller's array never joins the pool, whichever constructor made it.
  auto bytes = MakeSharedBytes(1024);
  // Even a true recovery argument does not make the array the pool's; isRecovery stays false for
  // all three constructors.
  Segment one(bytes);
  Segment two(bytes, true);
  Segment four(bytes, 0, 1024, true);
  for (Segment* s : {&one, &two, &four}) {
    EXPECT_FALSE(s->isRecovery);
    EXPECT_TRUE(s->isDespose);
    s->Dispose();
    // The true asks for disposal after the copy, which is another path to the hook that must stay
    // shut here.
    s->ToArray(true, false);
  }
  EXPECT_EQ(HookLog::pushes, 1);
}

TEST_F(SegmentLifetimeTest, ToArrayWithRecoveryDisposesAfterCopying) {
  auto s = Segment::CreatePooled(256);
  // Lets ToArray take Count from the cursor and return the three written bytes instead of all 256.
  s->Count = 0;
  s->Write(std::int32_t{256});
  // The copy has to be finished before the segment goes back, because the pool may then give its
  // buffer to another user.
  const auto bytes = s->ToArray(true, false);
  EXPECT_EQ(ToHex(bytes), "02 00 01");
  EXPECT_EQ(HookLog::pushes, 1);
}

TEST_F(SegmentLifetimeTest, DroppedPoolSegmentInUseGoesBackToThePool) {
  Segment* raw;
  {
    auto s = Segment::CreatePooled(256);
    // A plain pointer does not keep the segment alive. It may be used after the block only because
    // the hook kept a handle.
    raw = s.Get();
    auto copy = s;  // two handles: dropping one is not the last
  }
  // The last of the two handles reports one loss, and the segment then goes through Push like a
  // normal return.
  EXPECT_EQ(HookLog::losses, 1);
  EXPECT_EQ(HookLog::pushes, 1);
  ASSERT_EQ(HookLog::kept.size(), 1u);
  EXPECT_EQ(HookLog::kept[0].Get(), raw);
  EXPECT_TRUE(raw->isDespose);

  // Dropped again by the pool after Close: freed, never reported.
  raw->Close();
  HookLog::kept.clear();
  EXPECT_EQ(HookLog::losses, 1);
  EXPECT_EQ(HookLog::pushes, 1);
}

TEST_F(SegmentLifetimeTest, ReturnedOrForeignSegmentsAreFreedSilently) {
  {
    auto pooled = Segment::CreatePooled(256);
    // Stands for a finished return, so the dropped handle finds nothing to report.
    pooled->isDespose = true;  // as after Push
  }
  { auto foreign = Segment::Create(MakeSharedBytes(256)); }
  {
    auto closed = Segment::CreatePooled(256);
    closed->Close();
  }
  EXPECT_EQ(HookLog::losses, 0);
  EXPECT_EQ(HookLog::pushes, 0);
}

TEST_F(SegmentLifetimeTest, PushHookThatKeepsNothingStillFreesTheSegment) {
  // With no Push hook nobody takes a new handle, so the release has to cope with the null entry
  // and free the segment itself.
  Segment::SetPoolHooks({nullptr, &HookLog::Lost});
  { auto s = Segment::CreatePooled(256); }
  EXPECT_EQ(HookLog::losses, 1);
  // AddressSanitizer reports the segment if it leaked.
}

TEST_F(SegmentLifetimeTest, CloseDropsTheBufferForGood) {
  auto s = Segment::CreatePooled(256);
  s->Close();
  EXPECT_FALSE(s->isRecovery);
  EXPECT_TRUE(s->isDespose);
  EXPECT_EQ(s->Buffer, nullptr);
  // Close has already cleared isRecovery, so disposing afterwards does not offer the pool a
  // segment without a buffer.
  s->Dispose();
  EXPECT_EQ(HookLog::pushes, 0);
  // A missing buffer is reported as a null reference, ahead of any range error.
  EXPECT_THROW(s->WriteByte(1), Rt::NullReferenceException);
  EXPECT_THROW(s->ReadInt32(), Rt::NullReferenceException);
}

TEST_F(SegmentLifetimeTest, HandlesOnlyTakeHeapSegments) {
  Segment local(MakeSharedBytes(4), false);
  // The last handle deletes its segment, which must never happen to an object on the stack, so the
  // handle refuses it at once.
  EXPECT_THROW(SegmentPtr{&local}, Rt::InvalidOperationException);
  auto heap = Segment::Create(MakeSharedBytes(4), 1, 2, false);
  // The count lives inside the segment, so a handle made from the plain pointer joins the existing
  // ones instead of starting a second count.
  SegmentPtr again(heap.Get());
  EXPECT_EQ(again, heap);
  EXPECT_EQ(heap->Offset, 1);
  heap.Reset();
  EXPECT_FALSE(heap);
  EXPECT_EQ(again->Count, 2) << "the other handle keeps it alive";
}

}  // namespace
