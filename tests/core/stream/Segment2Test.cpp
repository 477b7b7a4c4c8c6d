/*
 * Pins down the bytes Segment2 writes and how its cursor moves, mostly by writing to a shared
 * array, comparing the bytes and reading them back through a second instance. Many tests run a
 * Segment over an array of its own beside it, because the two share one encoding except for the
 * length field of text. Readers follow the count byte in front of a value, which lets either type
 * read the other's text. Write advances position, and ToArray turns position into count before it
 * copies. The checks at the end settle at compile time which types Write accepts.
 */
#include "core/stream/Segment2.h"

#include <gtest/gtest.h>

#include "core/stream/Segment.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/List.h"
#include "support/Bytes.h"

namespace {

using Net::System::MakeSharedBytes;
using Net::System::Segment;
using Net::System::Segment2;
using Net::System::SharedBytes;
using StreamTest::Head;
using StreamTest::Hex;
using StreamTest::ToHex;
namespace Rt = Net::Rt;

TEST(Segment2Test, ConstructorStartsWithAnEmptyContent) {
  auto bytes = MakeSharedBytes(16);
  Segment2 s(bytes);
  EXPECT_EQ(s.offset, 0);
  // Unlike a Segment built over a whole array, whose Count starts at the array's size, count
  // starts at 0 and grows from what is written.
  EXPECT_EQ(s.count, 0);
  EXPECT_EQ(s.position, 0);
  EXPECT_EQ(s.length, 16);
  EXPECT_THROW(Segment2(SharedBytes{}), Rt::NullReferenceException);
}

TEST(Segment2Test, TextCarriesAFourByteLength) {
  // Other bytes in the buffer do not leak into the record.
  auto bytes = MakeSharedBytes(std::vector<std::uint8_t>(16, 0xEE));
  Segment2 s(bytes);
  s.Write("abc");
  EXPECT_EQ(s.position, 8);
  // The 4 says how many length bytes follow, then comes 3 in little-endian order, then the text: 1
  // + 4 + 3 = 8 bytes.
  EXPECT_EQ(ToHex(Head(*bytes, 8)), "04 03 00 00 00 61 62 63");
  s.Write("");
  // Empty text is a lone zero byte with no length field. The 0xEE fill shows that the zero was
  // really written.
  EXPECT_EQ((*bytes)[8], 0);
  EXPECT_EQ(s.position, 9);
}

TEST(Segment2Test, EitherStreamReadsTheOthersStringRecords) {
  // A two-byte length, as Segment writes it; the record below has the four-byte length of
  // Segment2.
  Segment2 twin(MakeSharedBytes(Hex("02 03 00 61 62 63")));
  EXPECT_EQ(twin.ReadString(), "abc");
  EXPECT_EQ(twin.position, 6);
  Segment segment(MakeSharedBytes(Hex("04 03 00 00 00 61 62 63")), false);
  EXPECT_EQ(segment.ReadString(), "abc");
  EXPECT_EQ(segment.Position, 8);
}

TEST(Segment2Test, ScalarsShareTheCompactEncoding) {
  auto a = MakeSharedBytes(64);
  auto b = MakeSharedBytes(64);
  Segment2 twin(a);
  Segment segment(b, false);
  // Passes the value on with its exact type, since the type chooses the overload and with it the
  // width.
  auto both = [&](auto value) {
    twin.Write(value);
    segment.Write(value);
  };
  both(true);
  both(std::int16_t{-1});
  both(std::uint16_t{300});
  both(char16_t{0x4E2D});
  both(std::int32_t{-1});
  both(std::uint32_t{65536});
  both(1.0f);
  both(std::int64_t{-1});
  both(std::uint64_t{1} << 40);
  both(1.0);
  twin.WriteByte(7);
  segment.WriteByte(7);
  ASSERT_EQ(twin.position, segment.Position);
  // Compares the whole arrays, so a stray byte behind the 50 that were written would show as well.
  EXPECT_EQ(*a, *b);

  // Starts a new cursor at 0 over the same array; the reads must follow the order of the writes,
  // as nothing in the bytes names a type.
  Segment2 in(a);
  EXPECT_TRUE(in.ReadBool());
  EXPECT_EQ(in.ReadInt16(), -1);
  EXPECT_EQ(in.ReadUInt16(), 300);
  EXPECT_EQ(in.ReadChar(), char16_t{0x4E2D});
  EXPECT_EQ(in.ReadInt32(), -1);
  EXPECT_EQ(in.ReadUInt32(), 65536u);
  EXPECT_EQ(in.ReadFloat(), 1.0f);
  EXPECT_EQ(in.ReadInt64(), -1);
  EXPECT_EQ(in.ReadUInt64(), std::uint64_t{1} << 40);
  EXPECT_EQ(in.ReadDouble(), 1.0);
  EXPECT_EQ(in.ReadByte(), 7);
  EXPECT_EQ(in.position, twin.position);
}

TEST(Segment2Test, ByteArraysAreRawBlocks) {
  auto bytes = MakeSharedBytes(16);
  Segment2 s(bytes);
  const std::vector<std::uint8_t> source = {1, 2, 3, 4, 5};
  // Takes three bytes from index 2, which are 3, 4 and 5, and stores them without a count in
  // front.
  s.Write(source, 2, 3);
  EXPECT_EQ(s.position, 3);
  s.Write(std::vector<std::uint8_t>{7, 8});
  EXPECT_EQ(s.position, 5);
  EXPECT_EQ(ToHex(Head(*bytes, 5)), "03 04 05 07 08");
  // Index 4 plus 2 passes the five source bytes. The range is refused before the cursor moves.
  EXPECT_THROW(s.Write(source, 4, 2), Rt::ArgumentOutOfRangeException);
  EXPECT_EQ(s.position, 5);
}

TEST(Segment2Test, ToArrayTakesThePositionAsTheEnd) {
  Segment2 s(MakeSharedBytes(16));
  for (std::uint8_t i = 1; i <= 5; ++i) s.WriteByte(i);
  // Position 5 is above count 0, so count becomes 5 before the copy, and position then goes back
  // to 0.
  EXPECT_EQ(s.ToArray(), Hex("01 02 03 04 05"));
  EXPECT_EQ(s.count, 5);
  EXPECT_EQ(s.position, 0);

  s.position = 2;
  s.Flush(false);  // below count: nothing changes
  EXPECT_EQ(s.count, 5);
  EXPECT_EQ(s.position, 2);
}

TEST(Segment2Test, CopiesHaveTheirOwnCursorOverOneArray) {
  auto bytes = MakeSharedBytes(8);
  Segment2 a(bytes);
  a.Write(std::int32_t{1});
  // Copies the cursor, now at 2, but only shares the array, so b writes behind a's record without
  // moving a.
  Segment2 b = a;
  b.Write(std::int32_t{2});
  EXPECT_EQ(a.position, 2);
  EXPECT_EQ(b.position, 4);
  EXPECT_EQ(b.buffer, a.buffer);
  EXPECT_EQ(ToHex(Head(*bytes, 4)), "01 01 01 02");
}

TEST(Segment2Test, AccessOutsideTheBufferThrows) {
  Segment2 s(MakeSharedBytes(3));
  s.position = 1;
  // -1 takes a count byte and four more, but only two bytes are left from position 1.
  EXPECT_THROW(s.Write(std::int32_t{-1}), Rt::IndexOutOfRangeException);
  EXPECT_THROW(s.Write("ab"), Rt::IndexOutOfRangeException);
  s.position = 3;
  EXPECT_THROW(s.ReadByte(), Rt::IndexOutOfRangeException);
  EXPECT_EQ(s.position, 3);
}

TEST(Segment2Test, DatesAndTimeSpansAreTheirTicks) {
  auto bytes = MakeSharedBytes(32);
  Segment2 s(bytes);
  // Ten million ticks is 0x989680, which needs three bytes: 03 80 96 98.
  s.Write(Rt::TimeSpan{10'000'000});
  s.Write(Rt::DateTime::Create(2001, 1, 1));
  EXPECT_EQ(ToHex(Head(*bytes, static_cast<std::size_t>(s.position))),
            "03 80 96 98 08 00 C0 14 EB 9C 41 C2 08");
  Segment2 in(bytes);
  EXPECT_EQ(in.ReadTimeSpan().Ticks, 10'000'000);
  EXPECT_EQ(in.ReadDateTime().Ticks, 631'139'040'000'000'000);
}

TEST(Segment2Test, ArraysAndListsShareSegmentsLayout) {
  // Everything but text is byte for byte what Segment writes.
  auto a = MakeSharedBytes(128);
  auto b = MakeSharedBytes(128);
  Segment2 twin(a);
  Segment segment(b, false);
  auto both = [&](const auto& value) {
    twin.Write(value);
    segment.Write(value);
  };
  // An element count in compact form comes first, then the elements one after another in their
  // single-value encoding.
  both(std::vector<std::int16_t>{-1, 2});
  both(Rt::List<std::uint16_t>{7});
  both(std::vector<char16_t>{u'x'});
  both(Rt::List<std::int32_t>{1, -1});
  both(std::vector<std::uint32_t>{});
  both(Rt::List<float>{1.0f});
  both(std::vector<std::int64_t>{-1});
  both(Rt::List<std::uint64_t>{1});
  both(std::vector<Rt::DateTime>{Rt::DateTime{}});
  both(Rt::List<Rt::TimeSpan>{Rt::TimeSpan{1}});
  ASSERT_EQ(twin.position, segment.Position);
  EXPECT_EQ(*a, *b);

  Segment2 in(a);
  EXPECT_EQ(in.ReadInt16Array(), (std::vector<std::int16_t>{-1, 2}));
  EXPECT_EQ(in.ReadUInt16List(), (Rt::List<std::uint16_t>{7}));
  // Written as an array and read as a list: both have the same layout, so either reader fits.
  EXPECT_EQ(in.ReadCharList(), (Rt::List<char16_t>{u'x'}));
  EXPECT_EQ(in.ReadInt32Array(), (std::vector<std::int32_t>{1, -1}));
  EXPECT_TRUE(in.ReadUInt32Array().empty());
  EXPECT_EQ(in.ReadFloatArray(), (std::vector<float>{1.0f}));
  EXPECT_EQ(in.ReadInt64List(), (Rt::List<std::int64_t>{-1}));
  EXPECT_EQ(in.ReadUInt64Array(), (std::vector<std::uint64_t>{1}));
  EXPECT_EQ(in.ReadDateTimeList().Count(), 1);
  EXPECT_EQ(in.ReadTimeSpanArray()[0].Ticks, 1);
  EXPECT_EQ(in.position, twin.position);
}

TEST(Segment2Test, TextArraysUseFourByteRecords) {
  auto bytes = MakeSharedBytes(32);
  Segment2 s(bytes);
  s.Write(std::vector<std::string>{"ab", ""});
  s.Write(Rt::List<std::string>{"c"});
  // 01 02 is the count of two; "ab" takes seven bytes and the empty text one. The list that
  // follows starts its own count with 01 01.
  EXPECT_EQ(ToHex(Head(*bytes, static_cast<std::size_t>(s.position))),
            "01 02 04 02 00 00 00 61 62 00 01 01 04 01 00 00 00 63");
  Segment2 in(bytes);
  EXPECT_EQ(in.ReadStringList(), (Rt::List<std::string>{"ab", ""}));
  EXPECT_EQ(in.ReadStringArray(), (std::vector<std::string>{"c"}));
  // Segment reads them too: its reader takes any number of length bytes.
  Segment segment(bytes, false);
  EXPECT_EQ(segment.ReadStringArray(), (std::vector<std::string>{"ab", ""}));
}

TEST(Segment2Test, ReadersThatHaveNoWriterReadSegmentsBytes) {
  auto bytes = MakeSharedBytes(32);
  Segment segment(bytes, false);
  segment.Write(std::vector<double>{1.0});
  segment.Write(Rt::List<std::uint8_t>{7, 8});
  Segment2 in(bytes);
  EXPECT_EQ(in.ReadDoubleArray(), (std::vector<double>{1.0}));
  EXPECT_EQ(in.ReadByteList(), (Rt::List<std::uint8_t>{7, 8}));
  EXPECT_EQ(in.position, segment.Position);

  // Claims 2147483647 strings with one byte left. It has to end as a range error, not as an
  // attempt to build a list of that size.
  Segment2 hostile(MakeSharedBytes(Hex("04 FF FF FF 7F 00")));
  EXPECT_THROW(hostile.ReadStringList(), Rt::IndexOutOfRangeException);
}

// True when Write can be called with a T. A type that would reach a writer only by a silent
// conversion has to come out false.
template <typename T>
concept Writable2 = requires(Segment2& s, T v) {
  s.Write(v);
};
static_assert(Writable2<std::int32_t> && Writable2<std::string> && Writable2<Rt::DateTime>);
static_assert(!Writable2<char> && !Writable2<std::int8_t> && !Writable2<long long>);
// The twin has no signed-byte, decimal, enumeration or boolean-array writer,
// and none for double arrays or byte lists.
static_assert(!Writable2<Rt::Decimal> && !Writable2<std::vector<bool>>);
// The matching readers do exist; the test above feeds them bytes that Segment wrote.
static_assert(!Writable2<std::vector<double>> && !Writable2<Rt::List<std::uint8_t>>);
static_assert(!Writable2<std::vector<std::int8_t>>);

}  // namespace
