/*
 * A child process downloads a package and is killed with SIGKILL in mid-transfer; a manager in the
 * test process then has to finish the job from what is left on disk. Both use the harness's
 * persistent folder, so the work file and the stored MD5 carry over from one to the other. The
 * server slows the first transfer to leave time for the kill, and its request log shows where the
 * second one began.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/PlayerPrefs.h"
#include "support/DownloadHarness.h"
#include "support/TempFolder.h"
#include "support/TestHttpServer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Main::Testing::DownloadHarness;
using Main::Testing::PatternBytes;
using Main::Testing::ReadFile;
using Net::Test::PathFault;
using Net::Test::TempFolder;
using Net::Test::TestHttpServer;

// The argv entries point into args without copying, and the closing null marks their end for
// posix_spawn. argv[0] is taken as a path, with no PATH search; -1 means that no child was
// started.
pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

TEST(DownloadKillTest, AProcessKilledMidDownloadIsResumedFromItsWorkFile) {
  TempFolder folder("kill");
  TestHttpServer server(folder.Path() / "www");
  DownloadHarness harness(server.BaseUrl(), folder.Path() / "www", folder.Path() / "persistent");
  const std::string name = "game/download/big.assetbundle";
  const std::string content = PatternBytes(2 << 20, 7);
  auto entry = harness.AddPackage(name, content);
  const std::string served = DownloadHarness::ServedPath(name);
  server.SetFault(served, PathFault{.throttleBytesPerSecond = 2 << 20});

  const pid_t child =
      Spawn({LAUNCHER_DOWNLOAD_CHILD, server.BaseUrl(), harness.Persistent().string(), name,
             entry->MD5, std::to_string(entry->Size)});
  ASSERT_GT(child, 0);
  const fs::path work = harness.WorkFile(name);
  // Kept rather than asserted here, so that the child is killed and reaped before a timeout can
  // end the test.
  const bool midway = server.WaitFor(
      [&] {
        std::error_code ec;
        // Served bytes may still be on their way, so the file's length counts too. On an error
        // file_size returns the largest value, which would pass the comparison; !ec rejects that
        // while the file does not exist yet.
        return server.BytesServed(served) >= 600000 && fs::file_size(work, ec) >= 300000 && !ec;
      },
      std::chrono::seconds(30));
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(midway) << "the child never got half way";
  ASSERT_TRUE(WIFSIGNALED(status));

  // What the killed process left: a prefix of the package and its version.
  const std::string left = ReadFile(work);
  ASSERT_GT(left.size(), 0u);
  ASSERT_LT(left.size(), content.size());
  EXPECT_EQ(left, content.substr(0, left.size()));
  EXPECT_EQ(VentorEngine::PlayerPrefs::GetString(name), entry->MD5);
  EXPECT_FALSE(fs::exists(harness.Target(name)));

  server.ClearFaults();
  int completed = 0;
  harness.Manager().BeginDownloadSingle(name, nullptr, [&](const std::string&) { ++completed; });
  ASSERT_TRUE(harness.RunUntil([&] { return completed > 0; }));
  const auto requests = server.RequestsFor(served);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].range, "");
  EXPECT_EQ(requests[1].range, "bytes=" + std::to_string(left.size()) + "-");
  EXPECT_EQ(ReadFile(harness.Target(name)), content);
  EXPECT_FALSE(VentorEngine::PlayerPrefs::HasKey(name));
}

}  // namespace
