#include "launcher/internal/WorkFileWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os/Md5.h"
#include "support/DownloadHarness.h"
#include "support/TempFolder.h"

namespace {

using Main::detail::WorkFileWriter;
using Main::Testing::PatternBytes;
using Main::Testing::ReadFile;

std::string Md5Of(const std::string& bytes) {
  return Net::Os::Md5::ToHex(Net::Os::Md5::Hash(std::string_view(bytes)), true);
}

// The owner hands chunks over and polls Ready while the worker writes and
// hashes; a reopened file's existing bytes are hashed before what follows.
TEST(WorkFileWriterConcurrencyTest, ChunksHandedOverWhileTheWorkerWritesMakeTheWholeFile) {
  Net::Test::TempFolder folder("writer");
  const std::string path = (folder.Path() / "pkg.temp").string();
  const std::string content = PatternBytes(3 << 20, 11);
  const std::size_t resumeAt = 1 << 20;
  WorkFileWriter writer;

  ASSERT_TRUE(writer.Open(path, false, 0));
  for (std::size_t at = 0; at < resumeAt; at += 7777) {
    const std::size_t n = std::min<std::size_t>(7777, resumeAt - at);
    writer.Append(reinterpret_cast<const std::uint8_t*>(content.data() + at), n);
    if (at % (7777 * 16) == 0) writer.Flush();
    (void)writer.Ready();
  }
  ASSERT_TRUE(writer.Close());
  EXPECT_EQ(writer.Digest(), Md5Of(content.substr(0, resumeAt)));

  ASSERT_TRUE(writer.Open(path, true, resumeAt));
  for (std::size_t at = resumeAt; at < content.size(); at += 65536) {
    const std::size_t n = std::min<std::size_t>(65536, content.size() - at);
    writer.Append(reinterpret_cast<const std::uint8_t*>(content.data() + at), n);
  }
  writer.Flush();
  while (!writer.Ready()) {
  }
  ASSERT_TRUE(writer.Close());
  EXPECT_EQ(writer.Digest(), Md5Of(content));
  EXPECT_EQ(ReadFile(path), content);
}

// Buffers handed over whole are written from their offset, in order with
// the copied chunks around them.
TEST(WorkFileWriterConcurrencyTest, HandedOverBuffersAreWrittenFromTheirOffset) {
  Net::Test::TempFolder folder("writer_owned");
  const std::string path = (folder.Path() / "pkg.temp").string();
  const std::string content = PatternBytes(2 << 20, 12);
  const auto bytesOf = [&](std::size_t from, std::size_t to) {
    return std::vector<std::uint8_t>(content.begin() + from, content.begin() + to);
  };
  WorkFileWriter writer;
  ASSERT_TRUE(writer.Open(path, false, 0));
  writer.Append(bytesOf(0, 300000), 0);
  writer.Append(reinterpret_cast<const std::uint8_t*>(content.data() + 300000), 200000);
  // A buffer whose first part was written already, as a response's is.
  writer.Append(bytesOf(400000, 1 << 20), 100000);
  writer.Append(bytesOf(1 << 20, 2 << 20), 0);
  writer.Append(bytesOf(0, 10), 10);  // nothing past the offset: nothing written
  writer.Flush();
  ASSERT_TRUE(writer.Close());
  EXPECT_EQ(writer.Digest(), Md5Of(content));
  EXPECT_EQ(ReadFile(path), content);
}

}  // namespace
