/*
 * Pins down the byte layout of the stream and its behaviour at the edges. Numbers are
 * little-endian, and text is a two-byte count of UTF-8 bytes followed by those bytes. Nothing
 * marks the type of a value, so a reader has to ask for values in the order they were written. The
 * failed reads and writes tested here leave position or content as it was. A stream over given
 * bytes has a fixed size, while a default one grows.
 */
#include "launcher/MMO_MemoryStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/InputLimits.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(MMO_MemoryStreamTest, WritesLittleEndianBytes) {
  struct Case {
    const char* what;
    void (*write)(MMO_MemoryStream&);
    Bytes expected;
  };
  // Low byte first: -2 is FFFFFFFE and comes out as FE FF FF FF. The text é1 has two characters
  // but three bytes, so its count is 3, 0.
  const Case cases[] = {
      {"int 1", [](MMO_MemoryStream& s) { s.WriteInt(1); }, {1, 0, 0, 0}},
      {"int -2", [](MMO_MemoryStream& s) { s.WriteInt(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
      {"short", [](MMO_MemoryStream& s) { s.WriteShort(-32768); }, {0x00, 0x80}},
      {"ushort", [](MMO_MemoryStream& s) { s.WriteUShort(0x1234); }, {0x34, 0x12}},
      {"uint", [](MMO_MemoryStream& s) { s.WriteUInt(0xA1B2C3D4u); }, {0xD4, 0xC3, 0xB2, 0xA1}},
      {"long", [](MMO_MemoryStream& s) { s.WriteLong(-1); }, Bytes(8, 0xFF)},
      {"ulong",
       [](MMO_MemoryStream& s) { s.WriteULong(0x0102030405060708ull); },
       {8, 7, 6, 5, 4, 3, 2, 1}},
      {"float", [](MMO_MemoryStream& s) { s.WriteFloat(1.0f); }, {0, 0, 0x80, 0x3F}},
      {"double", [](MMO_MemoryStream& s) { s.WriteDouble(-2.0); }, {0, 0, 0, 0, 0, 0, 0, 0xC0}},
      {"bools",
       [](MMO_MemoryStream& s) {
         s.WriteBool(true);
         s.WriteBool(false);
       },
       {1, 0}},
      {"empty text", [](MMO_MemoryStream& s) { s.WriteUTF8String(""); }, {0, 0}},
      {"text", [](MMO_MemoryStream& s) { s.WriteUTF8String("é1"); }, {3, 0, 0xC3, 0xA9, '1'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MMO_MemoryStream s;
    c.write(s);
    EXPECT_EQ(s.ToArray(), c.expected);
  }
}

TEST(MMO_MemoryStreamTest, RoundTripsEveryType) {
  MMO_MemoryStream out;
  out.WriteShort(-12345);
  out.WriteUShort(65535);
  out.WriteInt(std::numeric_limits<std::int32_t>::min());
  out.WriteUInt(4000000000u);
  out.WriteLong(std::numeric_limits<std::int64_t>::min());
  out.WriteULong(std::numeric_limits<std::uint64_t>::max());
  out.WriteFloat(-0.1f);
  out.WriteDouble(std::numeric_limits<double>::infinity());
  out.WriteBool(true);
  out.WriteUTF8String("版本 1.0");
  // 65535 bytes is the longest text the two-byte count can express.
  out.WriteUTF8String(std::string(65535, 'x'));

  MMO_MemoryStream in(out.ToArray());
  EXPECT_EQ(in.ReadShort(), -12345);
  EXPECT_EQ(in.ReadUShort(), 65535);
  EXPECT_EQ(in.ReadInt(), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(in.ReadUInt(), 4000000000u);
  EXPECT_EQ(in.ReadLong(), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(in.ReadULong(), std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(in.ReadFloat(), -0.1f);
  EXPECT_EQ(in.ReadDouble(), std::numeric_limits<double>::infinity());
  EXPECT_TRUE(in.ReadBool());
  EXPECT_EQ(in.ReadUTF8String(), "版本 1.0");
  EXPECT_EQ(in.ReadUTF8String(), std::string(65535, 'x'));
  EXPECT_EQ(in.Position(), in.Length());
}

TEST(MMO_MemoryStreamTest, BoolIsTrueOnlyForOne) {
  MMO_MemoryStream in(Bytes{1, 0, 2, 0xFF});
  EXPECT_TRUE(in.ReadBool());
  EXPECT_FALSE(in.ReadBool());
  EXPECT_FALSE(in.ReadBool());
  EXPECT_FALSE(in.ReadBool());
}

TEST(MMO_MemoryStreamTest, BoolAtTheEndReadsFalse) {
  // At the end ReadBool answers false where the other typed reads throw, so its result alone
  // cannot tell a stored false from missing data.
  MMO_MemoryStream in(Bytes{1});
  EXPECT_TRUE(in.ReadBool());
  EXPECT_FALSE(in.ReadBool());
  EXPECT_EQ(in.Position(), 1);
  // Seeked past the end: still false, and nothing moves.
  in.Position(5);
  EXPECT_FALSE(in.ReadBool());
  EXPECT_EQ(in.Position(), 5);
}

TEST(MMO_MemoryStreamTest, ReadPastTheEndThrowsAndKeepsThePosition) {
  struct Case {
    const char* what;
    Bytes bytes;
    void (*read)(MMO_MemoryStream&);
  };
  // The last two fail inside a text. A count of 5 is readable but only two bytes follow, so the
  // position must end up before the count as well.
  const Case cases[] = {
      {"int from 3 bytes", {1, 2, 3}, [](MMO_MemoryStream& s) { s.ReadInt(); }},
      {"long from 7 bytes", Bytes(7, 1), [](MMO_MemoryStream& s) { s.ReadLong(); }},
      {"double from nothing", {}, [](MMO_MemoryStream& s) { s.ReadDouble(); }},
      {"count without bytes", {5, 0, 'a', 'b'}, [](MMO_MemoryStream& s) { s.ReadUTF8String(); }},
      {"half a count", {5}, [](MMO_MemoryStream& s) { s.ReadUTF8String(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MMO_MemoryStream s(c.bytes);
    EXPECT_THROW(c.read(s), Net::Rt::IndexOutOfRangeException);
    EXPECT_EQ(s.Position(), 0);
  }
  // Beyond the end by seeking: still a clean failure.
  MMO_MemoryStream s(Bytes{1, 2, 3, 4});
  // Seeking past the end is allowed; it is the read that fails. ReadByte signals the end with -1,
  // and a negative position is refused at once.
  s.Position(10);
  EXPECT_THROW(s.ReadUShort(), Net::Rt::IndexOutOfRangeException);
  EXPECT_EQ(s.ReadByte(), -1);
  EXPECT_THROW(s.Position(-1), Net::Rt::ArgumentOutOfRangeException);
}

TEST(MMO_MemoryStreamTest, TextPastTheInputLimitFailsAsPastTheEnd) {
  Net::Rt::InputLimits limits;
  limits.MaxTextBytes = 2;
  const Net::Rt::InputLimits::Scope lowered(limits);
  // The first text takes four bytes, two of count and two of letters, so the second starts at 4.
  // Its three letters are all present, yet 3 is above the limit of 2, and the position stays at
  // its count.
  MMO_MemoryStream s(Bytes{2, 0, 'a', 'b', 3, 0, 'a', 'b', 'c'});
  EXPECT_EQ(s.ReadUTF8String(), "ab");
  try {
    s.ReadUTF8String();
    FAIL() << "read past the text limit";
  } catch (const Net::Rt::IndexOutOfRangeException& e) {
    EXPECT_STREQ(e.what(), "Unable to read beyond the end of the stream.");
  }
  EXPECT_EQ(s.Position(), 4);
}

TEST(MMO_MemoryStreamTest, EmptyCountReadsEmptyTextAndInvalidUtf8IsReplaced) {
  // C3 opens a two-byte sequence but 28 cannot continue it, so C3 becomes the replacement
  // character and 28 stays as an opening bracket.
  MMO_MemoryStream in(Bytes{0, 0, 2, 0, 0xC3, 0x28});
  EXPECT_EQ(in.ReadUTF8String(), "");
  EXPECT_EQ(in.ReadUTF8String(), "\xEF\xBF\xBD(");
}

TEST(MMO_MemoryStreamTest, OverlongTextFailsAndWritesNothing) {
  MMO_MemoryStream s;
  s.WriteByte(7);
  try {
    // 65536 cut to a two-byte count would read as 0, so the length has to be checked before the
    // count is written.
    s.WriteUTF8String(std::string(65536, 'x'));
    FAIL() << "no exception";
  } catch (const Net::Rt::ArgumentOutOfRangeException& e) {
    EXPECT_STREQ(e.what(), "字符串超出范围");
  }
  EXPECT_EQ(s.ToArray(), Bytes{7});
  // The limit counts UTF-8 bytes: 21846 three-byte characters are 65538.
  std::string wide;
  for (int i = 0; i < 21846; ++i) wide += "中";
  EXPECT_THROW(s.WriteUTF8String(wide), Net::Rt::ArgumentOutOfRangeException);
  EXPECT_EQ(s.Length(), 1);
}

TEST(MMO_MemoryStreamTest, StreamOverBytesIsFixedGrowableStreamZeroFillsGaps) {
  MMO_MemoryStream fixed(Bytes{0, 0, 0, 0});
  // 258 is 0x0102, hence 2, 1, 0, 0. The position is then at the end of the four bytes, so one
  // more byte is refused.
  fixed.WriteInt(258);
  EXPECT_EQ(fixed.ToArray(), (Bytes{2, 1, 0, 0}));
  EXPECT_THROW(fixed.WriteByte(1), Net::Rt::NotSupportedException);
  fixed.Position(2);
  // Count and letters need four bytes and two are left. The whole size must be checked first, or
  // the count would already have overwritten the tail.
  EXPECT_THROW(fixed.WriteUTF8String("ab"), Net::Rt::NotSupportedException);
  EXPECT_EQ(fixed.ToArray(), (Bytes{2, 1, 0, 0}));

  MMO_MemoryStream grow;
  grow.Position(3);
  grow.WriteByte(9);
  EXPECT_EQ(grow.ToArray(), (Bytes{0, 0, 0, 9}));
  // From 1 to the end at 4 there are three bytes; a read returns what is left, and 0 marks the
  // end.
  grow.Position(1);
  std::uint8_t buf[8];
  EXPECT_EQ(grow.Read(buf), 3u);
  EXPECT_EQ(grow.Read(buf), 0u);
}

}  // namespace
