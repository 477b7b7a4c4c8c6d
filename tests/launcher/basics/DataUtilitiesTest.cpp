/*
 * Checks compression, hashing, file access and a two-level map through round trips and known
 * answers. The tests that touch the disk share a fixture with a temporary folder, write their
 * inputs there with Put and name them through Path. Much of what is pinned down is how failure
 * shows: some calls throw a particular exception type, others answer with an empty string or an
 * empty optional.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "launcher/EncryptUtil.h"
#include "launcher/IOUtil.h"
#include "launcher/MultiKeyDictionary.h"
#include "launcher/ZlibHelper.h"
#include "platform/runtime/Exceptions.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

class TempDir : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  static void Put(const std::string& path, std::string_view bytes) {
    fs::create_directories(fs::path(path).parent_path());
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // a test reads it. Opening it also truncates, so a second Put replaces the content.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  Net::Test::TempFolder folder_{"lbasics"};
  // Initialised from folder_, so it has to stay declared after it: members are built in
  // declaration order.
  const std::filesystem::path& dir_ = folder_.Path();
};

TEST(ZlibHelperTest, BytesAndStringsRoundTrip) {
  Bytes data(10000);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i % 251);
  EXPECT_EQ(ZlibHelper::DeCompressBytes(ZlibHelper::CompressBytes(data, 6)), data);
  for (const std::string& text :
       std::vector<std::string>{"", "hello", "资源版本 1.0.3 — ünïcode", std::string(5000, 'z')}) {
    SCOPED_TRACE(text.substr(0, 20));
    const std::string packed = ZlibHelper::CompressString(text, 9);
    EXPECT_EQ(ZlibHelper::DecompressString(packed), text);
  }
  EXPECT_EQ(ZlibHelper::DecompressString(""), "");
}

TEST(ZlibHelperTest, DamagedInputThrows) {
  EXPECT_THROW(ZlibHelper::DeCompressBytes(Bytes{1, 2, 3, 4}), Net::Rt::IOException);
  EXPECT_THROW(ZlibHelper::DecompressString("not base64!"), Net::Rt::FormatException);
  // Four letters A are valid Base64 for three zero bytes, so this gets past the text decoding and
  // fails in decompression, hence the other exception type.
  EXPECT_THROW(ZlibHelper::DecompressString("AAAA"), Net::Rt::IOException);
  // 100000 equal bytes pack into far fewer than 1000, so the limit passed below must apply to the
  // unpacked size.
  const Bytes bomb = ZlibHelper::CompressBytes(Bytes(100000, 0), 9);
  EXPECT_THROW(ZlibHelper::DeCompressBytes(bomb, 1000), Net::Rt::IOException);
}

TEST(ZlibHelperTest, GzipDataIsOnlyDecodedAndCopyStreamCopiesAll) {
  const std::string text = "plain ü";
  EXPECT_EQ(ZlibHelper::GetStringByGZIPData(Bytes(text.begin(), text.end())), text);
  std::string big(4500, 'k');
  big[4321] = 'Q';
  std::istringstream in(big);
  std::ostringstream out;
  ZlibHelper::CopyStream(in, out);
  EXPECT_EQ(out.str(), big);
}

using EncryptUtilTest = TempDir;

TEST_F(EncryptUtilTest, Md5IsUpperCaseHexAndNoneForNothing) {
  EXPECT_EQ(EncryptUtil::Md5("abc"), "900150983CD24FB0D6963F7D28E17F72");
  // The UTF-8 bytes are hashed (checked against Python's hashlib).
  EXPECT_EQ(EncryptUtil::Md5("中"), "AED1DFBC31703955E64806B799B67645");
  EXPECT_EQ(EncryptUtil::Md5(""), "");
  Put(Path("f"), "abc");
  EXPECT_EQ(EncryptUtil::GetFileMD5(Path("f")), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(EncryptUtil::GetFileMD5(Path("missing")), "");
  EXPECT_EQ(EncryptUtil::GetFileMD5(""), "");
  EXPECT_EQ(EncryptUtil::GetFileMD5(dir_.string()), "");  // a folder cannot be read
}

using IOUtilTest = TempDir;

TEST_F(IOUtilTest, TextAndBytesOfMissingAndPresentFiles) {
  EXPECT_EQ(IOUtil::GetFileText(Path("none")), "");
  // Only the buffer call tells a missing file from an empty one: no value here, an empty vector
  // below. The text call gives an empty string for a missing file.
  EXPECT_FALSE(IOUtil::GetFileBuffer(Path("none")).has_value());
  Put(Path("empty"), "");
  ASSERT_TRUE(IOUtil::GetFileBuffer(Path("empty")).has_value());
  EXPECT_TRUE(IOUtil::GetFileBuffer(Path("empty"))->empty());
  EXPECT_THROW(IOUtil::GetFileText(dir_.string()), Net::Rt::IOException);

  struct Case {
    const char* what;
    std::string bytes;
    std::string text;
  };
  // The byte order mark picks the decoding and is dropped from the text. The UTF-16 samples pass a
  // length of 6 because they contain zero bytes, at which a plain literal would be cut off: FF FE
  // 68 00 E9 00 reads as h, é.
  const Case cases[] = {
      {"plain", "a\nb", "a\nb"},
      {"utf-8 mark", "\xEF\xBB\xBFok", "ok"},
      {"utf-16 le",
       std::string("\xFF\xFE"
                   "h\0\xE9\0",
                   6),
       "hé"},
      {"utf-16 be", std::string("\xFE\xFF\0h\0\xE9", 6), "hé"},
      {"invalid", "x\xFFy", "x\xEF\xBF\xBDy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put(Path("t"), c.bytes);
    EXPECT_EQ(IOUtil::GetFileText(Path("t")), c.text);
  }
}

TEST_F(IOUtilTest, CreateTextFileReplacesWholeWithoutByteOrderMark) {
  IOUtil::CreateTextFile(Path("v.json"), "{\n  \"a\": 1\n}");
  // The second text is 6 bytes and the first 12, so a write that did not drop the old content
  // would leave a tail.
  IOUtil::CreateTextFile(Path("v.json"), "版本");
  const auto bytes = IOUtil::GetFileBuffer(Path("v.json"));
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "版本");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
  IOUtil::DeleteFile(Path("v.json"));
  IOUtil::DeleteFile(Path("v.json"));  // absent: nothing
  EXPECT_FALSE(fs::exists(Path("v.json")));
}

TEST_F(IOUtilTest, CopyDirectorySkipsExistingAndEngineFilesAndRecurses) {
  Put(Path("src/a.bin"), "A");
  Put(Path("src/a.bin.META"), "meta");
  Put(Path("src/pack.manifest"), "m");
  Put(Path("src/kept.txt"), "new");
  Put(Path("src/sub/deep/b.txt"), "B");
  Put(Path("dst/kept.txt"), "old");
  // The source is made read-only so that the check on the copy's write permission proves the
  // permission is not simply carried over.
  fs::permissions(Path("src/a.bin"), fs::perms::owner_read);
  IOUtil::CopyDirectory(Path("src"), Path("dst"));
  EXPECT_EQ(IOUtil::GetFileText(Path("dst/a.bin")), "A");
  EXPECT_EQ(IOUtil::GetFileText(Path("dst/kept.txt")), "old");
  EXPECT_EQ(IOUtil::GetFileText(Path("dst/sub/deep/b.txt")), "B");
  EXPECT_FALSE(fs::exists(Path("dst/a.bin.META")));
  EXPECT_FALSE(fs::exists(Path("dst/pack.manifest")));
  EXPECT_NE(fs::status(Path("dst/a.bin")).permissions() & fs::perms::owner_write, fs::perms::none);
  // A target given with its separator is the same target.
  IOUtil::CopyDirectory(Path("src"), Path("dst2") + "/");
  EXPECT_EQ(IOUtil::GetFileText(Path("dst2/sub/deep/b.txt")), "B");
}

TEST(MultiKeyDictionaryTest, IndexerAddsTheOuterKey) {
  MultiKeyDictionary<std::string, int, std::string> d;
  EXPECT_FALSE(d.ContainsKey("a", 1));
  d["a"][1] = "one";
  EXPECT_TRUE(d.ContainsKey("a", 1));
  EXPECT_FALSE(d.ContainsKey("a", 2));
  // Indexing alone inserts the outer key with an empty inner map, so count finds it while
  // ContainsKey, which needs both keys, still says no.
  EXPECT_TRUE(d["b"].empty());
  EXPECT_EQ(d.count("b"), 1u);
  EXPECT_FALSE(d.ContainsKey("b", 1));
}

}  // namespace
