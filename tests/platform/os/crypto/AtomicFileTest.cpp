/*
 * Checks that a file write replaces the whole content, keeps the target's permission bits and
 * leaves existing entries alone when it fails. Each file test works in a temporary folder of its
 * own, and counting the entries afterwards shows whether a temporary file was left beside the
 * target. The last test covers the random byte source and needs no folder.
 */
#include "platform/os/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/os/SecureRandom.h"
#include "platform/runtime/Exceptions.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Net::Os::AtomicFile;

class AtomicFileTest : public ::testing::Test {
 protected:
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::size_t Entries() const {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
  }
  Net::Test::TempFolder folder_{"atomic"};
  // Refers to the path inside folder_, so folder_ must stay declared first to be constructed
  // first.
  const std::filesystem::path& dir_ = folder_.Path();
};

TEST_F(AtomicFileTest, CreatesAndReplacesLeavingNoTemporary) {
  const auto path = (dir_ / "v.json").string();
  AtomicFile::Write(path, std::string_view("first"));
  EXPECT_EQ(Read(path), "first");
  AtomicFile::Write(path, std::string_view("the second, longer"));
  EXPECT_EQ(Read(path), "the second, longer");
  AtomicFile::Write(path, std::string_view(""));
  EXPECT_EQ(Read(path), "");
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(AtomicFileTest, KeepsTheTargetsPermissions) {
  const auto path = (dir_ / "mode").string();
  AtomicFile::Write(path, std::string_view("a"));
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  // The write puts a new file in the target's place, so the mode has to be carried over from the
  // old one.
  AtomicFile::Write(path, std::string_view("b"));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(AtomicFileTest, FailureLeavesTheTargetAlone) {
  EXPECT_THROW(AtomicFile::Write((dir_ / "missing" / "f").string(), std::string_view("x")),
               Net::Rt::IOException);
  // A folder in the way: the rename fails and the temporary goes away.
  fs::create_directories(dir_ / "occupied" / "child");
  EXPECT_THROW(AtomicFile::Write((dir_ / "occupied").string(), std::string_view("x")),
               Net::Rt::IOException);
  EXPECT_TRUE(fs::is_directory(dir_ / "occupied" / "child"));
  // The one entry is "occupied": the count is not recursive, so its child is left out, and neither
  // failed write added a file.
  EXPECT_EQ(Entries(), 1u);
}

TEST(SecureRandomTest, FillsWithFreshBytes) {
  std::uint8_t a[32] = {}, b[32] = {};
  Net::Os::SecureRandom::Fill(a);
  Net::Os::SecureRandom::Fill(b);
  EXPECT_NE(std::string(a, a + 32), std::string(b, b + 32));
  // A Fill that did nothing would leave the zeros from the initialiser.
  EXPECT_NE(std::string(a, a + 32), std::string(32, '\0'));
}

}  // namespace
