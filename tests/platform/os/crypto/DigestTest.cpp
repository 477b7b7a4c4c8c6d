/*
 * Compares MD5 and SHA-256 results with known digests, then checks that hashing in pieces or from
 * a file agrees with hashing in one call.
 */
#include "platform/os/Md5.h"
#include "platform/os/Sha256.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/runtime/Exceptions.h"

namespace {

using Net::Os::Md5;
using Net::Os::Sha256;

TEST(DigestTest, KnownVectors) {
  struct Case {
    std::string input;
    const char* md5;
    const char* sha256;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e",
       "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72",
       "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6",
       "d7a8fbb307d7809469ca9abcb0082e4f8d5651e46d3cdb762d02d0bf37c9e592"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(Md5::ToHex(Md5::Hash(c.input), false), c.md5);
    EXPECT_EQ(Sha256::ToHex(Sha256::Hash(c.input), false), c.sha256);
  }
  // The flag selects upper-case digits.
  EXPECT_EQ(Md5::ToHex(Md5::Hash("abc"), true), "900150983CD24FB0D6963F7D28E17F72");
}

TEST(DigestTest, IncrementalEqualsOneShotAndStartsOver) {
  std::vector<std::uint8_t> data(200000);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 31 + 7);
  Md5 md5;
  // 12345 is 57 bytes past a multiple of MD5's 64-byte block (192 * 64 = 12288), so the second
  // call has to continue a partly filled block.
  md5.Update(std::span(data).first(12345));
  md5.Update(std::span(data).subspan(12345));
  EXPECT_EQ(md5.Final(), Md5::Hash(data));
  // The same object is used again without a reset: Final must leave it ready for a new message.
  md5.Update("abc");
  EXPECT_EQ(md5.Final(), Md5::Hash("abc"));
}

TEST(DigestTest, HashFileReadsTheWholeFileAndFailsForAMissingOne) {
  const auto path =
      std::filesystem::temp_directory_path() / ("digest-" + std::to_string(::getpid()) + ".bin");
  std::string body(300000, 'x');
  // One different byte in the middle makes the digest depend on where the file's parts end up.
  body[150000] = 'y';
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the file is hashed.
  std::ofstream(path, std::ios::binary) << body;
  EXPECT_EQ(Md5::HashFile(path.string()), Md5::Hash(body));
  EXPECT_EQ(Sha256::HashFile(path.string()), Sha256::Hash(body));
  std::filesystem::remove(path);
  EXPECT_THROW(Md5::HashFile(path.string()), Net::Rt::IOException);
}

}  // namespace
