#include "platform/os/Zlib.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/Exceptions.h"

namespace {

using Net::Os::Zlib;
using Bytes = std::vector<std::uint8_t>;

Bytes Of(std::string_view s) { return Bytes(s.begin(), s.end()); }

TEST(ZlibTest, RoundTripsAtEveryLevel) {
  Bytes big(1 << 20);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>((i * i) >> 7);
  for (const Bytes& input : {Bytes{}, Of("hello"), big}) {
    for (int level : {-1, 0, 1, 9}) {
      SCOPED_TRACE(testing::Message() << input.size() << " bytes, level " << level);
      const Bytes packed = Zlib::Compress(input, level);
      ASSERT_GE(packed.size(), 6u);
      EXPECT_EQ(packed[0], 0x78);  // a zlib header, not raw deflate or gzip
      EXPECT_EQ(Zlib::Decompress(packed), input);
    }
  }
}

TEST(ZlibTest, ReadsStreamsMadeElsewhere) {
  // zlib.compress(b"hello") and zlib.compress(b"") of another implementation.
  const Bytes hello = {0x78, 0x9c, 0xcb, 0x48, 0xcd, 0xc9, 0xc9,
                       0x07, 0x00, 0x06, 0x2c, 0x02, 0x15};
  EXPECT_EQ(Zlib::Decompress(hello), Of("hello"));
  EXPECT_EQ(Zlib::Decompress(Bytes{0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}), Bytes{});
  Bytes trailing = hello;
  trailing.push_back(0xEE);  // bytes after the stream's end are ignored
  EXPECT_EQ(Zlib::Decompress(trailing), Of("hello"));
}

TEST(ZlibTest, DamagedOrTruncatedStreamsThrow) {
  const Bytes good = Zlib::Compress(Of(std::string(5000, 'q') + "tail"));
  Bytes badHeader = good;
  badHeader[0] = 0x00;
  Bytes badChecksum = good;
  badChecksum.back() ^= 0xFF;
  const Bytes truncated(good.begin(), good.end() - 3);
  struct Case {
    const char* what;
    Bytes stream;
  };
  const Case cases[] = {
      {"empty", {}},
      {"bad header", badHeader},
      {"bad checksum", badChecksum},
      {"truncated", truncated},
      {"header only", {0x78, 0x9c}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(Zlib::Decompress(c.stream), Net::Rt::IOException);
  }
}

TEST(ZlibTest, OutputCapStopsABombButAllowsExactFit) {
  const Bytes zeros(1 << 20, 0);
  const Bytes bomb = Zlib::Compress(zeros, 9);
  EXPECT_LT(bomb.size(), 2000u);
  EXPECT_THROW(Zlib::Decompress(bomb, 4096), Net::Rt::IOException);
  EXPECT_THROW(Zlib::Decompress(bomb, zeros.size() - 1), Net::Rt::IOException);
  EXPECT_EQ(Zlib::Decompress(bomb, zeros.size()), zeros);
  EXPECT_EQ(Zlib::Decompress(Zlib::Compress({}), 0), Bytes{});
}

TEST(ZlibTest, LevelOutsideTheRangeIsRejected) {
  EXPECT_THROW(Zlib::Compress(Of("x"), 10), Net::Rt::ArgumentOutOfRangeException);
  EXPECT_THROW(Zlib::Compress(Of("x"), -2), Net::Rt::ArgumentOutOfRangeException);
}

}  // namespace
