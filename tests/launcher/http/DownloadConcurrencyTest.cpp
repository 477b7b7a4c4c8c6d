#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/DownloadHarness.h"
#include "support/TempFolder.h"
#include "support/TestHttpServer.h"

namespace {

using Main::Testing::DownloadHarness;
using Main::Testing::PatternBytes;
using Main::Testing::ReadFile;
using Net::Test::PathFault;

// The work files are written and hashed on worker threads and the
// preferences by their writer, while the server answers on its own: a
// batch with resumes and a corrupted answer exercises every hand-over.
TEST(DownloadConcurrencyTest, ABatchWithResumesAndACorruptAnswerHandsOverCleanly) {
  Net::Test::TempFolder folder("dl_threads");
  Net::Test::TestHttpServer server(folder.Path() / "www");
  DownloadHarness harness(server.BaseUrl(), folder.Path() / "www", folder.Path() / "persistent");
  std::vector<std::string> names;
  std::vector<std::string> contents;
  for (int i = 0; i < 8; ++i) {
    names.push_back("c" + std::to_string(i) + ".bin");
    contents.push_back(PatternBytes(200000 + 1000 * i, 40 + i));
    harness.AddPackage(names.back(), contents.back());
  }
  server.SetFault(DownloadHarness::ServedPath("c1.bin"), PathFault{.cutAfter = 70000});
  server.SetFault(DownloadHarness::ServedPath("c2.bin"),
                  PathFault{.corruptAt = 5, .corruptTimes = 1});
  harness.Manager().DownloadRoutineCount(3);
  harness.Manager().FlushSize(0);
  int completed = 0;
  harness.Manager().BeginDownloadMulit(names, nullptr, [&] { ++completed; });
  ASSERT_TRUE(harness.RunUntil([&] { return completed > 0; }));
  for (std::size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(ReadFile(harness.Target(names[i])), contents[i]) << names[i];
}

}  // namespace
