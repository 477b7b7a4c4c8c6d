#include "platform/os/FileStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "support/TempFolder.h"

namespace {

using Net::Os::FileStream;
namespace fs = std::filesystem;

std::span<const std::uint8_t> AsBytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(FileStreamTest, CreateNewTakesOnlyAFreeName) {
  Net::Test::TempFolder temp("file-stream");
  const fs::path target = temp.Write("target.txt", "keep");
  fs::create_symlink(target, temp.Path() / "link");
  fs::create_symlink(temp.Path() / "nowhere", temp.Path() / "dangling");
  fs::create_directory(temp.Path() / "folder");
  for (const char* taken : {"target.txt", "link", "dangling", "folder"}) {
    SCOPED_TRACE(taken);
    EXPECT_EQ(FileStream::CreateNew(temp.File(taken)), nullptr);
  }
  EXPECT_EQ(temp.Read("target.txt"), "keep");
  EXPECT_FALSE(fs::exists(temp.Path() / "nowhere"));
  EXPECT_THROW(FileStream::CreateNew(temp.File("none/x")), Net::Rt::IOException);

  auto file = FileStream::CreateNew(temp.File("new.bin"));
  ASSERT_NE(file, nullptr);
  file->Write(AsBytes("hello"));
  file->Position(0);
  std::vector<std::uint8_t> back(8);
  EXPECT_EQ(file->Read(back), 5u);
  EXPECT_EQ(file->Length(), 5);
  file->Close();
  EXPECT_FALSE(file->IsOpen());
  EXPECT_THROW(file->Read(back), Net::Rt::ObjectDisposedException);
}

TEST(FileStreamTest, CreateOrTruncateEmptiesAFileButRefusesALink) {
  Net::Test::TempFolder temp("file-stream");
  const fs::path target = temp.Write("target.txt", "a longer old text");
  fs::create_symlink(target, temp.Path() / "link");
  EXPECT_THROW(FileStream::CreateOrTruncate(temp.File("link")), Net::Rt::IOException);
  auto file = FileStream::CreateOrTruncate(target.string());
  file->Write(AsBytes("new"));
  file->Close();
  EXPECT_EQ(temp.Read("target.txt"), "new");
}

TEST(FileStreamTest, OpenReadWantsARegularFileAndFollowsLinks) {
  Net::Test::TempFolder temp("file-stream");
  const fs::path target = temp.Write("target.txt", "abc");
  fs::create_symlink(target, temp.Path() / "link");
  EXPECT_THROW(FileStream::OpenRead(temp.Path().string()), Net::Rt::IOException);
  EXPECT_THROW(FileStream::OpenRead(temp.File("none")), Net::Rt::IOException);
  auto file = FileStream::OpenRead(temp.File("link"));
  EXPECT_EQ(file->Length(), 3);
  EXPECT_THROW(file->Write(AsBytes("x")), Net::Rt::IOException);
}

}  // namespace
