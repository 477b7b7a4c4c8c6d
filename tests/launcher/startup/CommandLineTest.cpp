// The tools' command lines as their users meet them: each row runs the real
// executable and checks its exit status and the line it prints.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/TempFolder.h"
#include "support/TestHttpServer.h"

namespace {

namespace fs = std::filesystem;
using Net::Test::TempFolder;
using Net::Test::TestHttpServer;

struct ToolRun {
  int status = -1;  // the exit status, or -signal
  std::string out, err;
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the program with `args`; a run that has not ended after `limit` is
// killed (and shows as -SIGKILL).
ToolRun RunTool(const std::vector<std::string>& args, const fs::path& scratch,
                std::chrono::seconds limit = std::chrono::seconds(30)) {
  const fs::path out = scratch / "stdout", err = scratch / "stderr";
  ToolRun run;
  const pid_t pid = Main::Testing::SpawnWithOutput(args, out, err);
  if (pid < 0) return run;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  run.out = ReadText(out);
  run.err = ReadText(err);
  return run;
}

TEST(CommandLineTest, ToolsAnswerWithTheirStatusAndALineThatSaysWhy) {
  TempFolder folder("cli");
  const fs::path root = folder.Path() / "root";
  fs::create_directories(root);
  const fs::path scratch = folder.Path() / "scratch";
  fs::create_directories(scratch);
  const fs::path asset = folder.Path() / "asset.bin";
  std::ofstream(asset) << "asset";
  const std::string missing = (folder.Path() / "missing.json").string();
  // A port that is taken: the test server holds it.
  TestHttpServer taken(root);
  const std::string takenPort = std::to_string(taken.Port());

  const std::string launcher = NET_TEST_LAUNCHER_EXE, server = NET_TEST_RESOURCE_SERVER_EXE,
                    packer = NET_TEST_PACKER_EXE, bindgen = NET_TEST_BINDGEN_EXE;
  enum Stream { Out, Err };
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
    Stream stream;
    std::string line;  // a part of what the tool prints on `stream`
  };
  const Case cases[] = {
      {"launcher --help", {launcher, "--help"}, 0, Out, "usage: launcher [--settings FILE]"},
      // Named but not there: no silent fall-back to the built-in settings.
      {"launcher, settings file missing",
       {launcher, "--settings", missing},
       1,
       Err,
       "the settings file " + missing + " does not exist"},
      {"launcher, settings file is a folder",
       {launcher, "--settings", root.string()},
       1,
       Err,
       root.string() + ": Is a directory"},
      {"launcher, bad grade", {launcher, "--grade", "ultra"}, 2, Err, "usage: launcher"},
      {"server --help", {server, "--help"}, 0, Out, "usage: launcher-resource-server --root DIR"},
      {"server, port out of range",
       {server, "--root", root.string(), "--port", "99999"},
       2,
       Err,
       "--port must be a number from 1 to 65535, not \"99999\""},
      {"server, port not a number",
       {server, "--root", root.string(), "--port", "abc"},
       2,
       Err,
       "--port must be a number from 1 to 65535, not \"abc\""},
      {"server, port 0", {server, "--root", root.string(), "--port", "0"}, 2, Err, "not \"0\""},
      {"server, port taken",
       {server, "--root", root.string(), "--port", takenPort},
       1,
       Err,
       "cannot listen on 127.0.0.1 port " + takenPort + ": Address already in use"},
      {"server, port file cannot be written",
       {server, "--root", root.string(), "--port-file", (root / "no/such/port").string()},
       1,
       Err,
       "cannot write the port file " + (root / "no/such/port").string() +
           ": No such file or directory"},
      {"packer --help", {packer, "--help"}, 0, Out, "usage: packer pack OUTPUT NAME=FILE..."},
      {"packer, a name the launcher would refuse",
       {packer, "versionfile", (scratch / "v.bytes").string(), "1", "../up=" + asset.string()},
       1,
       Err,
       "\"../up\" is not a plain relative path"},
      {"packer, an input that is not there",
       {packer, "pack", (scratch / "p.bundle").string(), "a=" + missing},
       1,
       Err,
       "cannot read " + missing},
      {"bindgen --help", {bindgen, "--help"}, 0, Out, "usage: bindgen --out <folder>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ToolRun run = RunTool(c.args, scratch);
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    const std::string& printed = c.stream == Out ? run.out : run.err;
    EXPECT_NE(printed.find(c.line), std::string::npos) << "stdout:\n"
                                                       << run.out << "stderr:\n"
                                                       << run.err;
  }
  EXPECT_FALSE(fs::exists(scratch / "v.bytes"));
}

}  // namespace
