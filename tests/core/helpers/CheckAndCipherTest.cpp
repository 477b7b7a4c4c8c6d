/*
 * Checks the byte-level helpers: CRC8, the password cipher, AES text encryption, MD5, gzip packing
 * and size formatting. Results are compared with fixed values, with a plain reference loop, or
 * with the openssl and gzip command line tools, which therefore have to be on the path. The cipher
 * and CRC8 both take ranges, but the cipher takes a start and a count while CRC8 takes a start and
 * an end.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "core/helpers/CRCHelper.h"
#include "core/helpers/EncryptHelper.h"
#include "core/helpers/UnZipHelper.h"
#include "core/stream/ByteHelper.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/InputLimits.h"

namespace {

using Net::Helper::CRCHelper;
using Net::Helper::EncryptHelper;
using Net::Share::ByteHelper;
using Net::Share::UnZipHelper;
using Bytes = std::vector<std::uint8_t>;

Bytes Of(std::string_view s) { return Bytes(s.begin(), s.end()); }

TEST(CRCHelperTest, GivesTheFixedTableChecksums) {
  EXPECT_EQ(CRCHelper::CRC8(Bytes{}), 0x00);
  // With crc starting at 0, a single zero byte looks up index 0 ^ 0 = 0, so this value is the
  // first table entry.
  EXPECT_EQ(CRCHelper::CRC8(Bytes{0x00}), 0x2D);
  EXPECT_EQ(CRCHelper::CRC8(Of("abc")), 0x9A);
  const Bytes data = Of("hello world");
  EXPECT_EQ(CRCHelper::CRC8(data), CRCHelper::CRC8(data, 0, static_cast<int>(data.size())));
  EXPECT_EQ(CRCHelper::CRC8(data, 5, 5), 0);  // end position, not a count
  // Start 1 and end 4 cover the bytes at 1, 2 and 3 of "hello world", which are "ell".
  EXPECT_EQ(CRCHelper::CRC8(data, 1, 4), CRCHelper::CRC8(Of("ell")));
  // The text has 11 bytes, so an end of 12 is one past the largest allowed.
  EXPECT_THROW(CRCHelper::CRC8(data, 0, 12), Net::Rt::IndexOutOfRangeException);
  // The table is a permutation of 0..255.
  std::array<int, 256> seen{};
  // Together with the loop below this proves that no value is repeated: 256 slots, each hit
  // exactly once.
  for (auto b : CRCHelper::CRCCode) ++seen[b];
  for (int n : seen) EXPECT_EQ(n, 1);
}

TEST(CRCHelperTest, MatchesTheTableStepOnEveryLength) {
  // The fast loop must equal crc ^= CRCCode[crc ^ byte] byte by byte.
  Bytes data(300);
  std::uint32_t seed = 7;
  // A fixed seed gives the same data on each run, so a failure can be repeated. The shift takes
  // higher bits because the low bits of such a generator repeat after few steps.
  for (auto& b : data) b = static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
  // Three start offsets and each possible end, the empty range included, exercise unaligned starts
  // and leftover tails of the fast loop.
  for (int off = 0; off < 3; ++off) {
    for (int end = off; end <= static_cast<int>(data.size()); ++end) {
      std::uint8_t crc = 0;
      for (int i = off; i < end; ++i) crc ^= CRCHelper::CRCCode[crc ^ data[i]];
      ASSERT_EQ(CRCHelper::CRC8(data, off, end), crc) << off << ".." << end;
    }
  }
}

TEST(EncryptHelperTest, CipherRoundTripsAndIsDeterministic) {
  Bytes original(64);
  std::iota(original.begin(), original.end(), 0);
  Bytes a = original, b = original;
  EncryptHelper::ToEncrypt(123456789, a);
  EncryptHelper::ToEncrypt(123456789, b);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, original);
  EXPECT_EQ(&EncryptHelper::ToDecrypt(123456789, a), &a);  // in place, same array
  EXPECT_EQ(a, original);

  // The first draws of the generator seeded with 10000000 decide these bytes;
  // a peer must scramble zeros to exactly the same values.
  Bytes zeros(4, 0), again(4, 0);
  EncryptHelper::ToEncrypt(10000000, zeros);
  EncryptHelper::ToEncrypt(10000000, again);
  EXPECT_EQ(zeros, again);
}

TEST(EncryptHelperTest, CipherRangesAndPasswordChecks) {
  Bytes data(32, 7);
  // Start 4 and count 16 cover the bytes 4 to 19; the loop checks that those before 4 and from 20
  // on keep their value.
  EncryptHelper::ToEncrypt(20000000, data, 4, 16);
  for (int i = 0; i < 32; ++i) {
    if (i < 4 || i >= 20) {
      EXPECT_EQ(data[i], 7) << i;
    }
  }

  Bytes untouched(8, 1);
  try {
    // One below the smallest accepted password, 10000000. The buffer has to be unchanged after the
    // exception.
    EncryptHelper::ToEncrypt(9999999, untouched);
    FAIL() << "a short password must fail";
  } catch (const Net::Rt::ArgumentException& e) {
    EXPECT_STREQ(e.what(), "密码值不能小于10000000");
  }
  EXPECT_EQ(untouched, Bytes(8, 1));
  // An empty range is allowed and changes nothing.
  EXPECT_NO_THROW(EncryptHelper::ToEncrypt(10000000, untouched, 0, 0));
  EXPECT_EQ(untouched, Bytes(8, 1));
  // Start 4 plus count 5 is 9, one more than the 8 bytes there are.
  EXPECT_THROW(EncryptHelper::ToEncrypt(10000000, untouched, 4, 5),
               Net::Rt::IndexOutOfRangeException);
  EXPECT_EQ(untouched, Bytes(8, 1));  // a bad range changes nothing
}

// Returns what the command writes to standard output, or an empty text if it cannot be started.
// The exit status is not looked at, so a failing tool shows up as output that does not match.
std::string RunCommand(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

std::string TempPath(const char* name) { return std::string(::testing::TempDir()) + "/" + name; }

TEST(EncryptHelperTest, AesMatchesTheOpensslTool) {
  // Sixteen characters, the key length of AES-128. DESEncrypt and DESDecrypt work with AES in
  // spite of their names, as the comparison with the tool shows.
  const std::string key = "0123456789abcdef";
  EXPECT_EQ(EncryptHelper::DESEncrypt(key, ""), "");
  EXPECT_EQ(EncryptHelper::DESDecrypt(key, "x"), "");
  const std::string secret = "玩家数据 player data";
  const std::string cipher = EncryptHelper::DESEncrypt(key, secret);
  EXPECT_EQ(EncryptHelper::DESDecrypt(key, cipher), secret);

  const std::string plainFile = TempPath("aes_plain.txt");
  std::ofstream(plainFile, std::ios::binary) << secret;
  // The same key written as hex, which openssl expects after -K: the character "0" is 30 and "a"
  // is 61.
  const std::string hexKey = "30313233343536373839616263646566";
  const std::string tool =
      RunCommand("openssl enc -aes-128-ecb -base64 -A -K " + hexKey + " -in " + plainFile);
  EXPECT_EQ(tool, cipher);

  EXPECT_THROW(EncryptHelper::DESEncrypt("short", "text"), Net::Rt::ArgumentException);
  EXPECT_THROW(EncryptHelper::DESDecrypt(key, "not base64!"), Net::Rt::FormatException);
  // This text is valid base64, so the failure comes after decoding and has another exception type
  // than the line above.
  EXPECT_THROW(EncryptHelper::DESDecrypt(key, "AAAAAAAAAAAAAAAAAAAAAA=="),
               Net::Rt::SerializationException);
}

TEST(EncryptHelperTest, Md5IsLowerCaseHex) {
  EXPECT_EQ(EncryptHelper::GetMD5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(EncryptHelper::GetMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(UnZipHelperTest, GzipRoundTripsAndIsReadableByGzip) {
  for (const Bytes& input : {Bytes{}, Of("a"), Bytes(100000, 'z')}) {
    SCOPED_TRACE(input.size());
    const Bytes packed = UnZipHelper::Compress(input);
    // A gzip stream has a header of at least 10 bytes and a trailer of 8, so even empty input
    // cannot pack into fewer than 18.
    ASSERT_GE(packed.size(), 18u);
    // 0x1F 0x8B is the signature at the start of a gzip stream.
    EXPECT_EQ(packed[0], 0x1F);
    EXPECT_EQ(packed[1], 0x8B);
    EXPECT_EQ(UnZipHelper::Decompress(packed, 0, static_cast<int>(packed.size())), input);
  }
  const Bytes text = Of("sent through the real gzip tool");
  const Bytes packed = UnZipHelper::Compress(text);
  const std::string file = TempPath("unzip_helper.gz");
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(packed.data()),
             static_cast<std::streamsize>(packed.size()));
  EXPECT_EQ(RunCommand("gzip -dc " + file), "sent through the real gzip tool");
}

TEST(UnZipHelperTest, RejectsDamagedOrOversizedData) {
  const Bytes packed = UnZipHelper::Compress(Bytes(10000, 'q'));
  // Three foreign bytes in front check that Decompress begins at the given index and takes the
  // next argument as a count.
  Bytes framed(3, 0xEE);
  framed.insert(framed.end(), packed.begin(), packed.end());
  EXPECT_EQ(UnZipHelper::Decompress(framed, 3, static_cast<int>(packed.size())), Bytes(10000, 'q'));
  EXPECT_THROW(UnZipHelper::Decompress(Of("not gzip at all"), 0, 15), Net::Rt::IOException);
  EXPECT_THROW(UnZipHelper::Decompress(packed, 0, static_cast<int>(packed.size()) / 2),
               Net::Rt::IOException);  // truncated
  EXPECT_THROW(UnZipHelper::Decompress(packed, 0, static_cast<int>(packed.size()), 1000),
               Net::Rt::IOException);  // past the cap
  // Starting at 2 with the full count would read 2 bytes past the end, which is refused as a bad
  // argument and not as damaged data.
  EXPECT_THROW(UnZipHelper::Decompress(packed, 2, static_cast<int>(packed.size())),
               Net::Rt::ArgumentOutOfRangeException);
}

TEST(UnZipHelperTest, InflationWithoutACapStillStopsAtTheInputLimit) {
  const Bytes packed = UnZipHelper::Compress(Bytes(10000, 'q'));
  // The limits are kept and put back by hand before the checks, so that later tests run with the
  // usual ones.
  const Net::Rt::InputLimits saved = Net::Rt::InputLimits::Current();
  Net::Rt::InputLimits lowered = saved;
  lowered.MaxInflatedBytes = 9999;
  Net::Rt::InputLimits::SetCurrent(lowered);
  std::string message;
  try {
    UnZipHelper::Decompress(packed, 0, static_cast<int>(packed.size()));
  } catch (const Net::Rt::IOException& e) {
    message = e.what();
  }
  // The data inflates to 10000 bytes: a limit of 9999 fails and 10000 passes, so the limit itself
  // is still allowed.
  lowered.MaxInflatedBytes = 10000;
  Net::Rt::InputLimits::SetCurrent(lowered);
  const Bytes exact = UnZipHelper::Decompress(packed, 0, static_cast<int>(packed.size()));
  Net::Rt::InputLimits::SetCurrent(saved);
  EXPECT_EQ(message, "gzip data expands past the allowed size");
  EXPECT_EQ(exact, Bytes(10000, 'q'));
}

TEST(ByteHelperTest, FormatsSizesWithUnits) {
  // Each step divides by 1024 and at most two decimals are kept: 1536 / 1024 is 1.5, and 1234567 /
  // 1048576 is about 1.177, shown as 1.18. The last case stays at 2048P because there is no larger
  // unit to move to.
  struct Case {
    double size;
    const char* text;
  } cases[] = {
      {0, "0B"},
      {512, "512B"},
      {1536, "1.5K"},
      {1048576, "1M"},
      {1234567, "1.18M"},
      {1024.0 * 1024 * 1024 * 1024 * 1024 * 2048, "2048P"},  // the unit table ends at P
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ByteHelper::ToString(c.size), c.text);
  }
}

}  // namespace
