#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "launcher/JsonHelper.h"
#include "platform/engine/PlayerPrefs.h"
#include "support/ChildProcess.h"
#include "support/LauncherRig.h"

namespace {

using Main::Testing::LauncherRig;
namespace fs = std::filesystem;

// The launcher executable as a child process, its output in files.
class LauncherProcess {
 public:
  LauncherProcess(const LauncherRig& rig, const std::string& settingsFile, const fs::path& out) {
    pid_ = Main::Testing::SpawnWithOutput(
        {NET_TEST_LAUNCHER_EXE, "--settings", settingsFile, "--persistent",
         rig.Persistent().string(), "--streaming", rig.Streaming().string(), "--timeout", "60"},
        out, out);
  }
  ~LauncherProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
  }
  void Kill() { ::kill(pid_, SIGKILL); }
  // The exit status, or -signal.
  int Wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }

 private:
  pid_t pid_ = -1;
};

std::uintmax_t SizeOf(const fs::path& path) {
  std::error_code ec;
  const auto n = fs::file_size(path, ec);
  return ec ? 0 : n;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LauncherExecutableTest, ResumesTheCodePackageAfterBeingKilledMidDownload) {
  LauncherRig rig;
  // A code package of a few MiB, sent slowly enough to be caught halfway.
  const auto code = LauncherRig::CodePackage(std::string(3 << 20, 'p'));
  rig.Publish("1.0.0", {{LauncherRig::kCode, code, true}});
  const std::string path = LauncherRig::UrlPath(LauncherRig::kCode);
  Net::Test::PathFault slow;
  slow.throttleBytesPerSecond = 2 << 20;
  rig.Server().SetFault(path, slow);
  auto settings = rig.Settings();
  LauncherRig::SetGrade(settings, "Download_FlushSize", 16 * 1024);
  const std::string settingsFile = rig.WriteSettingsFile(settings);
  const fs::path work = rig.Persistent() / (std::string(LauncherRig::kCode) + ".temp");
  const fs::path target = rig.Persistent() / LauncherRig::kCode;

  {
    LauncherProcess first(rig, settingsFile, rig.Persistent().parent_path() / "first.log");
    ASSERT_TRUE(rig.Server().WaitFor([&] { return rig.Server().BytesServed(path) >= (1 << 20); },
                                     std::chrono::seconds(30)));
    // What has been flushed to the work file is what a restart can keep.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (SizeOf(work) < 256 * 1024 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    first.Kill();
    EXPECT_EQ(first.Wait(), -SIGKILL);
  }
  const auto kept = SizeOf(work);
  ASSERT_GE(kept, 256u * 1024);
  ASSERT_LT(kept, code.size());
  EXPECT_FALSE(fs::exists(target));
  EXPECT_EQ(VentorEngine::PlayerPrefs::GetString(LauncherRig::kCode), LauncherRig::Md5(code));

  rig.Server().ClearFaults();
  rig.Server().ResetLog();
  const fs::path secondLog = rig.Persistent().parent_path() / "second.log";
  LauncherProcess second(rig, settingsFile, secondLog);
  EXPECT_EQ(second.Wait(), 0) << ReadText(secondLog);

  const auto requests = rig.Server().RequestsFor(path);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].range, "bytes=" + std::to_string(kept) + "-");
  EXPECT_EQ(static_cast<std::uintmax_t>(rig.Server().BytesServed(path)), code.size() - kept);
  EXPECT_EQ(rig.ReadPersistent(LauncherRig::kCode), code);
  EXPECT_FALSE(fs::exists(work));
  EXPECT_EQ(VentorEngine::PlayerPrefs::GetString(LauncherRig::kCode), "");
  const std::string out = ReadText(secondLog);
  EXPECT_NE(out.find("launcher: game started, entry object GameEntry"), std::string::npos) << out;
  EXPECT_NE(out.find("[Tarnwick] GameEntry awake with first-pass helper"), std::string::npos);
}

TEST(LauncherExecutableTest, StopsWithAnErrorWhenTheServerHasNoRelease) {
  LauncherRig rig;
  auto settings = rig.Settings();
  LauncherRig::SetGrade(settings, "Http_Retry", 0);
  const fs::path log = rig.Persistent().parent_path() / "run.log";
  LauncherProcess run(rig, rig.WriteSettingsFile(settings), log);
  EXPECT_EQ(run.Wait(), 1);
  const std::string out = ReadText(log);
  EXPECT_NE(out.find("UITipLogOut"), std::string::npos) << out;
  // The last lines say what is installed and why the start stopped.
  EXPECT_NE(out.find("launcher: no resource version installed (the server's version is not "
                     "known)\nlauncher: start-up stopped: the resource server could not be "
                     "reached (" +
                     rig.Server().Url("1.0.0/Android/VersionFile.bytes") + ": HTTP/1.1 404"),
            std::string::npos)
      << out;
}

TEST(LauncherExecutableTest, SettingsWithoutTheTrailingSlashAndAnUnknownMemberStillStart) {
  LauncherRig rig;
  rig.Publish("1.0.0", {{LauncherRig::kCode, LauncherRig::CodePackage(), true}});
  auto settings = rig.Settings();
  settings.SourceUrl.pop_back();  // "http://127.0.0.1:N"
  const std::string file = rig.WriteSettingsFile(settings);
  auto json = JsonHelper::Parse(ReadText(file));
  json["SourceUrI"] = "a typo";
  std::ofstream(file) << JsonHelper::Dump(json);
  const fs::path log = rig.Persistent().parent_path() / "run.log";
  LauncherProcess run(rig, file, log);
  EXPECT_EQ(run.Wait(), 0);
  const std::string out = ReadText(log);
  EXPECT_NE(out.find("unknown member SourceUrI in the settings file " + file), std::string::npos)
      << out;
  EXPECT_NE(out.find("launcher: installed resource version 1.0.0 (server 1.0.0)\n"
                     "launcher: game started, entry object GameEntry"),
            std::string::npos)
      << out;
}

}  // namespace
