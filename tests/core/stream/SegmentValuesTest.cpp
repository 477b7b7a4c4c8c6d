// Arrays, lists and the operations that choose an encoding at run time.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/stream/Segment.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Object.h"
#include "support/Bytes.h"

namespace StreamTest {
// The values cover different encodings: 300 needs two bytes, 200 lies above the signed-byte limit
// of 127, -1 must be widened to 32 bits, and -2 has set bits in both of its 32-bit halves.
enum class Level : std::int32_t { None = 0, High = 300 };
enum class Flag : std::uint8_t { Off = 0, On = 5, Top = 200 };
enum class Tiny : std::int8_t { MinusOne = -1 };
enum class Big : std::int64_t { Minus = -2 };
}  // namespace StreamTest

NET_TYPE(StreamTest::Level, "StreamTest.Level") {}
NET_TYPE(StreamTest::Flag, "StreamTest.Flag") {}
NET_TYPE(StreamTest::Tiny, "StreamTest.Tiny") {}
NET_TYPE(StreamTest::Big, "StreamTest.Big") {}

namespace {

using Net::System::MakeSharedBytes;
using Net::System::Segment;
using StreamTest::Big;
using StreamTest::Flag;
using StreamTest::Head;
using StreamTest::Hex;
using StreamTest::Level;
using StreamTest::Tiny;
using StreamTest::ToHex;
namespace Rt = Net::Rt;

// A segment over a fresh zeroed buffer, and the bytes written so far.
struct Out {
  // Declared before s, because members are initialised in declaration order and s is built from
  // this buffer. Tests open further segments over the same buffer to read it from the start.
  Net::System::SharedBytes bytes = MakeSharedBytes(256);
  Segment s{bytes, false};
  // Cuts the buffer at s.Position, so the zeroes behind the written part stay out of the
  // comparison. Before the first write the result is an empty string.
  std::string Hex() const { return ToHex(Head(*bytes, static_cast<std::size_t>(s.Position))); }
};

// The buffer ends with the last byte of the text, so a test controls exactly how many bytes a
// reader finds after a count.
Segment Over(const char* hex) { return Segment(MakeSharedBytes(StreamTest::Hex(hex)), false); }

// An integer travels as one byte that gives the number of bytes to follow, then those bytes,
// lowest first, with high zero bytes dropped; zero is a lone 00. Array counts use the same form.
// The time span row shows it for elements: 10,000,000 is 0x989680, hence 03 80 96 98.
TEST(SegmentValuesTest, ArraysAndListsMatchTheWireEncoding) {
  struct Row {
    const char* name;
    std::function<void(Segment&)> write;
    const char* hex;
  } rows[] = {
      {"int32 {1, -1}",
       [](Segment& s) {
         // Count 2 is 01 02 and element 1 is 01 01, but -1 has no zero bytes to drop and takes the
         // full 04 FF FF FF FF.
         s.Write(std::vector<std::int32_t>{1, -1});
       },
       "01 02 01 01 04 FF FF FF FF"},
      {"bool {true, false, true}",
       [](Segment& s) {
         // Booleans are stored as one bare byte each, without a length byte, so three of them take
         // three bytes after the count.
         s.Write(std::vector<bool>{true, false, true});
       },
       "01 03 01 00 01"},
      {"bool via WriteArray",
       [](Segment& s) {
         s.WriteArray(std::vector<bool>{true, false, true});
       },
       "01 03 01 00 01"},
      {"empty bool", [](Segment& s) { s.Write(std::vector<bool>{}); }, "00"},
      {"empty bool via WriteArray", [](Segment& s) { s.WriteArray(std::vector<bool>{}); }, "00"},
      {"bytes with count",
       [](Segment& s) {
         s.Write(std::vector<std::uint8_t>{7, 8}, true);
       },
       "01 02 07 08"},
      {"bytes without count",
       [](Segment& s) {
         // With false only the raw elements are written, so a reader has to know the length from
         // elsewhere. The row above passes true and gets 01 02 in front.
         s.Write(std::vector<std::uint8_t>{7, 8}, false);
       },
       "07 08"},
      {"sbytes with count",
       [](Segment& s) {
         s.Write(std::vector<std::int8_t>{-1, 2});
       },
       "01 02 FF 02"},
      {"text {null, empty, abc}",
       [](Segment& s) {
         // A std::string has no null state, so the first two elements are equal and both become a
         // single 00. For "abc" the length 3 is held in two bytes after the marker 02, followed by
         // the characters.
         s.Write(std::vector<std::string>{std::string(), "", "abc"});
       },
       "01 03 00 00 02 03 00 61 62 63"},
      {"double list", [](Segment& s) { s.Write(Rt::List<double>{1.0}); },
       "01 01 08 00 00 00 00 00 00 F0 3F"},
      {"decimal list",
       [](Segment& s) {
         // A decimal takes a fixed 16 bytes with no length byte, so its zero bytes are kept.
         s.Write(Rt::List<Rt::Decimal>{Rt::Decimal{0, 0, 1, 0}});
       },
       "01 01 00 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00"},
      {"time span array", [](Segment& s) { s.Write(std::vector<Rt::TimeSpan>{{10'000'000}}); },
       "01 01 03 80 96 98"},
      {"byte list",
       [](Segment& s) {
         s.Write(Rt::List<std::uint8_t>{7, 8});
       },
       "01 02 07 08"},
      {"int16 list via WriteList", [](Segment& s) { s.WriteList(Rt::List<std::int16_t>{-1}); },
       "01 01 02 FF FF"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Out out;
    row.write(out.s);
    EXPECT_EQ(out.Hex(), row.hex);
  }
}

// Writes values as an array into a buffer with `spare` bytes after the widest
// form, prefilled with 0xEE, and checks that every byte after the array's
// end is untouched and that the array reads back.
template <typename T>
void CheckArrayStaysInside(const std::vector<T>& values, std::size_t spare) {
  // An upper bound on the encoded size: a length byte plus the full width for each element, and
  // six bytes for the count. Two int32 values give 1 + 5 + 2 * 5 = 16. With spare at 0 the buffer
  // is exactly this long.
  const std::size_t widest = 1 + 5 + values.size() * (1 + sizeof(T));
  auto bytes = MakeSharedBytes(std::vector<std::uint8_t>(widest + spare, 0xEE));
  Segment s(bytes, false);
  s.Write(values);
  // Starts at the writer's final position, so even a store that spills over by one byte changes an
  // 0xEE and is caught.
  for (std::size_t i = static_cast<std::size_t>(s.Position); i < bytes->size(); ++i)
    ASSERT_EQ((*bytes)[i], 0xEE) << "byte " << i << " of " << bytes->size();
  Segment in(bytes, false);
  EXPECT_EQ(in.template ReadArray<T>(), values);
  // Equal positions show that the reader consumed exactly what the writer produced, with the 0xEE
  // filler behind it ignored.
  EXPECT_EQ(in.Position, s.Position);
}

TEST(SegmentValuesTest, ArrayWritersTouchNothingPastTheirEnd) {
  // Every mix of lengths in the last elements, where the fast path stores
  // whole words and relies on the elements after them.
  std::uint64_t seed = 7;
  // A fixed seed makes each run produce the same values. The top three bits of the state choose a
  // byte length and the mask cuts the value to it: length 2 gives ~0 >> 48, or 0xFFFF. Length 0 is
  // handled apart, because shifting a 64-bit value by 64 is undefined.
  auto next = [&seed] {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    const unsigned bytes = static_cast<unsigned>(seed >> 61);  // 0 to 7
    return (seed >> 3) & (bytes == 0 ? 0 : (~0ull >> (64 - 8 * bytes)));
  };
  for (std::size_t n = 0; n <= 20; ++n) {
    // With no spare bytes the array may fill the buffer to its end; with nine there is room for a
    // wide store to go too far and show up in the filler.
    for (std::size_t spare : {std::size_t{0}, std::size_t{9}}) {
      SCOPED_TRACE(testing::Message() << n << " elements, " << spare << " spare");
      std::vector<std::int16_t> a;
      std::vector<std::uint32_t> b;
      std::vector<std::int64_t> c;
      std::vector<double> d;
      for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t v = next();
        a.push_back(static_cast<std::int16_t>(v));
        b.push_back(static_cast<std::uint32_t>(v));
        // next() returns at most seven bytes, so the top bit is set on every third element to
        // bring in negative values that need all eight.
        c.push_back(static_cast<std::int64_t>(v | (i % 3 == 0 ? 0x8000000000000000ull : 0)));
        d.push_back(static_cast<double>(v));
      }
      CheckArrayStaysInside(a, spare);
      CheckArrayStaysInside(b, spare);
      CheckArrayStaysInside(c, spare);
      CheckArrayStaysInside(d, spare);
    }
  }
  // A buffer too small for the widest form takes the checked way and fails
  // without writing past its end.
  auto tight = MakeSharedBytes(std::vector<std::uint8_t>(4, 0xEE));
  Segment s(tight, false);
  // The encoding 01 02 01 01 01 02 needs six bytes and the buffer has four.
  EXPECT_THROW(s.Write(std::vector<std::int32_t>{1, 2}), Rt::IndexOutOfRangeException);
  Segment fits(tight, false);
  // The same four-byte buffer is enough for two zeroes, since each takes one byte: 2 for the count
  // + 2 = 4. An exact fit must succeed, and it overwrites whatever the failed attempt left.
  fits.Write(std::vector<std::int32_t>{0, 0});
  EXPECT_EQ(ToHex(*tight), "01 02 00 00");
}

// A count of zero is itself encoded as the single byte 00, and no elements follow, so the element
// type leaves no trace in the output.
TEST(SegmentValuesTest, EmptyArrayOfEveryElementTypeIsOneZero) {
  std::vector<std::function<void(Segment&)>> writers = {
      [](Segment& s) { s.Write(std::vector<std::uint8_t>{}); },
      [](Segment& s) { s.Write(std::vector<std::int8_t>{}); },
      [](Segment& s) { s.Write(std::vector<bool>{}); },
      [](Segment& s) { s.Write(std::vector<std::int16_t>{}); },
      [](Segment& s) { s.Write(std::vector<std::uint16_t>{}); },
      [](Segment& s) { s.Write(std::vector<char16_t>{}); },
      [](Segment& s) { s.Write(std::vector<std::int32_t>{}); },
      [](Segment& s) { s.Write(std::vector<std::uint32_t>{}); },
      [](Segment& s) { s.Write(std::vector<float>{}); },
      [](Segment& s) { s.Write(std::vector<std::int64_t>{}); },
      [](Segment& s) { s.Write(std::vector<std::uint64_t>{}); },
      [](Segment& s) { s.Write(std::vector<double>{}); },
      [](Segment& s) { s.Write(std::vector<Rt::DateTime>{}); },
      [](Segment& s) { s.Write(std::vector<Rt::TimeSpan>{}); },
      [](Segment& s) { s.Write(std::vector<Rt::Decimal>{}); },
      [](Segment& s) { s.Write(std::vector<std::string>{}); },
  };
  for (std::size_t i = 0; i < writers.size(); ++i) {
    SCOPED_TRACE(i);
    Out out;
    writers[i](out.s);
    EXPECT_EQ(out.Hex(), "00");
  }
  auto in = Over("00");
  // Decimals have a fixed width, yet an empty array of them still reads only the count byte.
  EXPECT_TRUE(in.ReadDecimalArray().empty());
  EXPECT_EQ(in.Position, 1);
}

TEST(SegmentValuesTest, ReadersGiveBackWhatTheBytesSay) {
  // Count 3, then 01 05, 01 06 and a lone 00 for zero: 2 + 2 + 2 + 1 = 7 bytes.
  auto ints = Over("01 03 01 05 01 06 00");
  EXPECT_EQ(ints.ReadInt32List(), (Rt::List<std::int32_t>{5, 6, 0}));
  EXPECT_EQ(ints.Position, 7);
  auto bytes = Over("01 02 07 08");
  EXPECT_EQ(bytes.ReadByteList(), (Rt::List<std::uint8_t>{7, 8}));
  // The second element byte is 02 and reads as false, so a nonzero byte is not enough to make a
  // boolean true.
  auto bools = Over("01 02 01 02");
  EXPECT_EQ(bools.ReadBooleanList(), (Rt::List<bool>{true, false}));
  auto texts = Over("01 03 00 00 02 03 00 61 62 63");
  EXPECT_EQ(texts.ReadStringArray(), (std::vector<std::string>{"", "", "abc"}));
  EXPECT_EQ(texts.Position, 10);
  // Any count byte, as for single integers.
  auto lenient = Over("04 02 00 00 00 07 08");
  EXPECT_EQ(lenient.ReadByteArray(), (std::vector<std::uint8_t>{7, 8}));
}

// Lists and arrays share one wire form, so either reader accepts what the other's writer produced.
// The four values lie back to back without any type marker, which means they must be read in the
// order they were written.
TEST(SegmentValuesTest, ListsAndArraysReadBackAsEachOther) {
  Out out;
  out.s.Write(Rt::List<float>{1.5f, -2.0f});
  out.s.Write(std::vector<std::string>{"a", "bc"});
  out.s.Write(Rt::List<Rt::DateTime>{Rt::DateTime::Create(2001, 1, 1)});
  out.s.Write(std::vector<std::uint64_t>{0, ~0ull});
  Segment in(out.bytes, false);
  EXPECT_EQ(in.ReadSingleArray(), (std::vector<float>{1.5f, -2.0f}));
  EXPECT_EQ(in.ReadStringList(), (Rt::List<std::string>{"a", "bc"}));
  const auto dates = in.ReadDateTimeArray();
  ASSERT_EQ(dates.size(), 1u);
  // Ticks count 100-nanosecond steps from the start of year 1, so this is midnight on 1 January
  // 2001.
  EXPECT_EQ(dates[0].Ticks, 631'139'040'000'000'000);
  EXPECT_EQ(in.ReadUInt64List(), (Rt::List<std::uint64_t>{0, ~0ull}));
  EXPECT_EQ(in.Position, out.s.Position);
}

// Each row claims more elements than the remaining bytes could hold even at the smallest element
// size. The boolean row claims 0x100000, or 1,048,576, with one byte left; a string needs at least
// one byte, so a single 00 cannot satisfy the string rows either.
TEST(SegmentValuesTest, HostileCountsFailBeforeAllocating) {
  struct Row {
    const char* name;
    const char* hex;
    std::function<void(Segment&)> read;
  } rows[] = {
      // 2^31 - 1 elements claimed by four bytes: refused at once.
      {"int32 array", "04 FF FF FF 7F", [](Segment& s) { s.ReadInt32Array(); }},
      {"string array", "04 FF FF FF 7F 00", [](Segment& s) { s.ReadStringArray(); }},
      {"string list", "04 FF FF FF 7F 00", [](Segment& s) { s.ReadStringList(); }},
      {"byte array", "04 FF FF FF 7F 01", [](Segment& s) { s.ReadByteArray(); }},
      {"bool list", "03 00 00 10 01", [](Segment& s) { s.ReadBooleanList(); }},
      // Decimals take 16 bytes each: two claimed, one present.
      {"decimal array", "01 02 00 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00",
       [](Segment& s) { s.ReadDecimalArray(); }},
      {"by type code", "04 FF FF FF 7F", [](Segment& s) { s.ReadArray(Rt::TypeCode::Double); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row gets its own segment, because a failed read may already have moved the position.
    auto s = Over(row.hex);
    EXPECT_THROW(row.read(s), Rt::IndexOutOfRangeException);
  }
}

// The bytes 04 FF FF FF FF are a count of -1. The array reader throws and the list reader returns
// an empty list, but both stop at position 5, after the count and before the trailing 01.
TEST(SegmentValuesTest, NegativeCountFailsForArraysAndEmptiesLists) {
  auto array = Over("04 FF FF FF FF 01");
  EXPECT_THROW(array.ReadInt32Array(), Rt::OverflowException);
  EXPECT_EQ(array.Position, 5) << "the count was consumed";
  auto list = Over("04 FF FF FF FF 01");
  EXPECT_TRUE(list.ReadInt32List().Items().empty());
  EXPECT_EQ(list.Position, 5);
  // The type-driven list goes through the array reader.
  auto typed = Over("04 FF FF FF FF 01");
  EXPECT_THROW(typed.ReadList(Rt::TypeOf<std::int32_t>()), Rt::OverflowException);
}

TEST(SegmentValuesTest, DateElementsOutOfRangeFail) {
  // One element whose eight FF bytes are all ones, that is -1 as a signed tick count, which lies
  // before the earliest date.
  auto s = Over("01 01 08 FF FF FF FF FF FF FF FF");
  EXPECT_THROW(s.ReadDateTimeArray(), Rt::ArgumentOutOfRangeException);
}

// Every base kind through the type-erased writer and the code reader.
TEST(SegmentValuesTest, WriteValueAndReadValueRoundTripEveryBaseKind) {
  // The unsigned values lie above the signed maximum of their width, such as 250 over 127 and
  // 65000 over 32767, so a mix-up of signed and unsigned kinds would change the value.
  const std::vector<Rt::Object> values = {
      Rt::Object(true),
      Rt::Object(char16_t{0x4E2D}),
      Rt::Object(std::int8_t{-5}),
      Rt::Object(std::uint8_t{250}),
      Rt::Object(std::int16_t{-300}),
      Rt::Object(std::uint16_t{65000}),
      Rt::Object(std::int32_t{-70000}),
      Rt::Object(std::uint32_t{4000000000u}),
      Rt::Object(std::int64_t{-1} << 40),
      Rt::Object(std::uint64_t{1} << 63),
      Rt::Object(3.25f),
      Rt::Object(-0.125),
      Rt::Object(Rt::Decimal{0x00010000, 0, 15, 0}),
      Rt::Object(Rt::DateTime::Create(2001, 1, 1)),
      Rt::Object(std::string("中文")),
  };
  for (const auto& value : values) {
    SCOPED_TRACE(value.Type()->FullName());
    Out out;
    out.s.WriteValue(value);
    Segment in(out.bytes, false);
    const Rt::Object back = in.ReadValue(value.Type());
    // The type is compared as well as the value, so that a number read back in a different width
    // does not pass.
    EXPECT_EQ(back.Type(), value.Type());
    EXPECT_TRUE(back.Equals(value)) << back.ToString() << " vs " << value.ToString();
    EXPECT_EQ(in.Position, out.s.Position);

    // A second segment starts again at position 0, so the reader by type code sees the same bytes
    // as the reader by descriptor.
    Segment byCode(out.bytes, false);
    EXPECT_TRUE(byCode.ReadValue(value.Type()->Code()).Equals(value));
  }
}

// Run-time writing supports fewer types than the overloads of Write: an array of time spans can be
// written there, but a single one is refused here. The message ends with the value's own text,
// 00:00:01 for 10,000,000 ticks, and with nothing for a null object.
TEST(SegmentValuesTest, WriteValueRefusesOtherTypesAndWritesNothing) {
  Out out;
  try {
    out.s.WriteValue(Rt::TimeSpan{10'000'000});
    FAIL() << "a time span has no run-time writer";
  } catch (const Rt::Exception& e) {
    EXPECT_EQ(std::string(e.what()), "错误!基类不能序列化这个类:00:00:01");
    // The handler also catches derived exceptions, so the kind name is what pins down the exact
    // one.
    EXPECT_STREQ(e.KindName(), "System.Exception");
  }
  try {
    out.s.WriteValue(Rt::Object());
    FAIL();
  } catch (const Rt::Exception& e) {
    EXPECT_EQ(std::string(e.what()), "错误!基类不能序列化这个类:");
  }
  EXPECT_THROW(out.s.WriteValue(Rt::Object(std::vector<std::int32_t>{1})), Rt::Exception);
  // All three refusals come before any output, which leaves the segment usable for further writes.
  EXPECT_EQ(out.s.Position, 0);
}

TEST(SegmentValuesTest, EnumerationsTravelAsTheirNumber) {
  Out out;
  out.s.WriteValue(Level::High);
  // 300 is 0x012C, so two bytes follow the length byte: 2C, then 01. The boxed value below must
  // add the same three bytes.
  EXPECT_EQ(out.Hex(), "02 2C 01");
  out.s.WriteValue(Rt::Object(Level::High));
  EXPECT_EQ(out.Hex(), "02 2C 01 02 2C 01");

  // By descriptor: the underlying integer, not the enumeration.
  Segment in(out.bytes, false);
  const Rt::Object number = in.ReadValue(Rt::TypeOf<Level>());
  EXPECT_TRUE(number.Is<std::int32_t>());
  EXPECT_EQ(number.As<std::int32_t>(), 300);
  // ReadEnum and ReadValue<T> give the enumeration value.
  Segment again(out.bytes, false);
  // This takes the first three bytes and the typed read after it takes the next three, which gives
  // the final position of 6.
  const Rt::Object value = again.ReadEnum(Rt::TypeOf<Level>());
  EXPECT_EQ(value.Type(), Rt::TypeOf<Level>());
  EXPECT_EQ(value.As<Level>(), Level::High);
  EXPECT_EQ(again.ReadValue<Level>(), Level::High);
  EXPECT_EQ(again.Position, 6);
}

TEST(SegmentValuesTest, NarrowAndWideEnumerationsRoundTrip) {
  // Written as width-32 numbers, so they are read as such, whatever the
  // underlying width.
  Out out;
  // Flag::Top is 01 C8, two bytes; -1 is widened to 32 bits and takes five. The two typed reads
  // therefore end at 7, before the bytes of Big.
  out.s.WriteValue(Flag::Top);
  out.s.WriteValue(Tiny::MinusOne);
  out.s.WriteValue(Big::Minus);
  EXPECT_EQ(out.Hex(), "01 C8 04 FF FF FF FF 01 01");  // -2 folds to 1
  Segment in(out.bytes, false);
  EXPECT_EQ(in.ReadValue<Flag>(), Flag::Top);
  EXPECT_EQ(in.ReadValue<Tiny>(), Tiny::MinusOne);
  EXPECT_EQ(in.Position, 7);

  Segment erased(out.bytes, false);
  EXPECT_EQ(erased.ReadValue(Rt::TypeOf<Flag>()).As<std::uint8_t>(), 200);
  EXPECT_EQ(erased.ReadEnum(Rt::TypeOf<Tiny>()).As<Tiny>(), Tiny::MinusOne);
  EXPECT_EQ(erased.Position, 7);

  // A 64-bit enumeration keeps only the folded halves: -2 folds to 1.
  Out wide;
  // Folding XORs the two 32-bit halves: 5 ^ 1 = 4. For -2 it is 0xFFFFFFFE ^ 0xFFFFFFFF = 1. The
  // original cannot be recovered from this, so Big values are checked only as bytes and not read
  // back.
  wide.s.Write(static_cast<Big>(0x100000005));
  EXPECT_EQ(wide.Hex(), "01 04");
}

// ReadValue answers a type it has no reader for with a null object and leaves the position alone,
// so the caller can't tell from an exception. Asking for a TimeSpan directly throws, since a null
// object can't become one, while asking for an Object returns the null itself.
TEST(SegmentValuesTest, ReadValueOfAnUnhandledCodeReadsNothing) {
  auto s = Over("05 01 02 03 04 05");
  EXPECT_TRUE(s.ReadValue(Rt::TypeCode::Object).IsNull());
  EXPECT_TRUE(s.ReadValue(Rt::TypeOf<Rt::TimeSpan>()).IsNull());
  EXPECT_TRUE(s.ReadValue(static_cast<Rt::TypeCode>(17)).IsNull());
  EXPECT_EQ(s.Position, 0);
  EXPECT_THROW(s.ReadValue<Rt::TimeSpan>(), Rt::NullReferenceException);
  EXPECT_TRUE(s.ReadValue<Rt::Object>().IsNull());
  EXPECT_EQ(s.Position, 0);
}

TEST(SegmentValuesTest, ReadArrayByCodeChoosesTheElementType) {
  auto s = Over("01 02 01 00");
  const Rt::Object array = s.ReadArray(Rt::TypeCode::Boolean);
  ASSERT_TRUE(array.Is<std::vector<bool>>()) << array.Type()->FullName();
  EXPECT_EQ(array.As<std::vector<bool>>(), (std::vector<bool>{true, false}));
  auto l = Over("01 02 01 00");
  const Rt::Object list = l.ReadList(Rt::TypeOf<bool>());
  ASSERT_TRUE(list.Is<Rt::List<bool>>()) << list.Type()->FullName();
  EXPECT_EQ(list.As<Rt::List<bool>>(), (Rt::List<bool>{true, false}));
  EXPECT_EQ(l.Position, 4);

  auto empty = Over("00");
  // An empty result still carries its element type, so it can be cast like a filled one.
  EXPECT_TRUE(empty.ReadArray(Rt::TypeOf<std::string>()).Is<std::vector<std::string>>());
}

// Unlike ReadValue, which returns null for such types, the array and list readers throw. The type
// is checked ahead of the count, so the position stays at 0.
TEST(SegmentValuesTest, ReadArrayOfAnUnhandledCodeFailsBeforeReading) {
  struct Row {
    const char* name;
    std::function<void(Segment&)> read;
  } rows[] = {
      {"code 1", [](Segment& s) { s.ReadArray(Rt::TypeCode::Object); }},
      {"code 17", [](Segment& s) { s.ReadArray(static_cast<Rt::TypeCode>(17)); }},
      {"time span type", [](Segment& s) { s.ReadArray(Rt::TypeOf<Rt::TimeSpan>()); }},
      {"list of objects", [](Segment& s) { s.ReadList(Rt::TypeOf<Rt::Object>()); }},
      {"typed time span", [](Segment& s) { s.ReadArray<Rt::TimeSpan>(); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto s = Over("01 01 01");
    try {
      row.read(s);
      FAIL();
    } catch (const Rt::Exception& e) {
      EXPECT_EQ(std::string(e.what()), "错误!");
    }
    EXPECT_EQ(s.Position, 0);
  }
}

// The writer picks the element encoding from the type held in the object. Byte arrays take the
// counted form, 01 02 07 08, which lets ReadArray restore them from the element type alone. A
// default date has zero ticks and shrinks to a single 00.
TEST(SegmentValuesTest, WriteArrayDispatchesOnTheElementType) {
  struct Row {
    const char* name;
    Rt::Object value;
    const char* hex;
  } rows[] = {
      {"bytes get their count", Rt::Object(std::vector<std::uint8_t>{7, 8}), "01 02 07 08"},
      {"sbytes", Rt::Object(std::vector<std::int8_t>{-1}), "01 01 FF"},
      {"chars", Rt::Object(std::vector<char16_t>{u'a'}), "01 01 01 61"},
      {"int64", Rt::Object(std::vector<std::int64_t>{-1}), "01 01 08 FF FF FF FF FF FF FF FF"},
      {"text", Rt::Object(std::vector<std::string>{"abc"}), "01 01 02 03 00 61 62 63"},
      {"dates", Rt::Object(std::vector<Rt::DateTime>{Rt::DateTime{}}), "01 01 00"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Out out;
    out.s.WriteArray(row.value);
    EXPECT_EQ(out.Hex(), row.hex);
    Segment in(out.bytes, false);
    EXPECT_TRUE(in.ReadArray(row.value.Type()->ElementType()).Equals(row.value));
  }
}

TEST(SegmentValuesTest, WriteArrayAndWriteListRefuseWhatTheyCannotWrite) {
  Out out;
  // Returns the message, or "no failure" if nothing was thrown, so that an unexpected success
  // fails the comparison too.
  const auto cannot = [](const std::function<void()>& f) {
    try {
      f();
      return std::string("no failure");
    } catch (const Rt::Exception& e) {
      return std::string(e.what());
    }
  };
  const std::string prefix = "错误!基类不能序列化这个类:";
  EXPECT_EQ(cannot([&] { out.s.WriteArray(Rt::Object()); }), prefix);
  // rfind with start 0 can match only at the beginning, so a result of 0 means the message starts
  // with the prefix; the type text after it is left open.
  EXPECT_EQ(
      cannot([&] { out.s.WriteArray(Rt::Object(std::vector<Rt::TimeSpan>{{}})); }).rfind(prefix, 0),
      0u);
  EXPECT_EQ(cannot([&] { out.s.WriteArray(std::vector<Rt::TimeSpan>{}); }).rfind(prefix, 0), 0u);
  EXPECT_EQ(cannot([&] { out.s.WriteArray(Rt::Object(std::int32_t{5})); }).rfind(prefix, 0), 0u);
  // A single Level can be written as its number, but an array of them is refused.
  EXPECT_EQ(cannot([&] {
              out.s.WriteArray(Rt::Object(std::vector<Level>{Level::High}));
            }).rfind(prefix, 0),
            0u);
  // The message names an array although a list was passed: WriteList reports the array type of the
  // elements.
  EXPECT_EQ(cannot([&] { out.s.WriteList(Rt::Object(Rt::List<Rt::TimeSpan>{})); }),
            prefix + "System.TimeSpan[]");
  EXPECT_EQ(out.s.Position, 0);

  // A null object, or an array in place of a list, fails differently from a list with an
  // unsupported element type.
  EXPECT_THROW(out.s.WriteList(Rt::Object()), Rt::NullReferenceException);
  EXPECT_THROW(out.s.WriteList(Rt::Object(std::vector<std::int32_t>{1})),
               Rt::NullReferenceException);
  EXPECT_EQ(out.s.Position, 0);

  out.s.WriteList(Rt::Object(Rt::List<std::int32_t>{1, -1}));
  EXPECT_EQ(out.Hex(), "01 02 01 01 04 FF FF FF FF");
}

TEST(SegmentValuesTest, TypedRuntimeReadersCheckTheAskedType) {
  auto s = Over("01 01 02 2C 01");
  // The element type is checked before anything is read, so the same segment can then be read
  // correctly as int32.
  EXPECT_THROW(s.ReadArray<Level>(), Rt::InvalidCastException);
  EXPECT_EQ(s.Position, 0);
  EXPECT_EQ(s.ReadArray<std::int32_t>(), (std::vector<std::int32_t>{300}));
  auto e = Over("02 2C 01");
  // Types that are not enumerations, and a null type, are refused with the position still at 0,
  // which the last read of this segment depends on.
  EXPECT_THROW(e.ReadEnum(Rt::TypeOf<std::int32_t>()), Rt::ArgumentException);
  EXPECT_THROW(e.ReadEnum<std::int32_t>(), Rt::ArgumentException);
  EXPECT_THROW(e.ReadEnum(nullptr), Rt::ArgumentNullException);
  EXPECT_EQ(e.Position, 0);
  EXPECT_EQ(e.ReadEnum<Level>(), Level::High);

  auto l = Over("01 02 01 05 01 06");
  EXPECT_EQ(l.ReadList<std::int32_t>(), (Rt::List<std::int32_t>{5, 6}));
  auto v = Over("01 05");
  EXPECT_EQ(v.ReadValue<std::int32_t>(), 5);
}

// Tests at compile time whether overload resolution finds a usable Write for a vector of T.
template <typename T>
concept ArrayWritable = requires(Segment& s, const std::vector<T>& v) {
  s.Write(v);
};
static_assert(ArrayWritable<std::int32_t> && ArrayWritable<bool> && ArrayWritable<Rt::Decimal>);
// The long long check holds only where std::int64_t is another type, such as long, because arrays
// of std::int64_t are writable.
static_assert(!ArrayWritable<long long> && !ArrayWritable<char> && !ArrayWritable<Level>);

}  // namespace
