#include "platform/os/ChildProcess.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/Exceptions.h"
#include "support/TempFolder.h"

namespace {

using Net::Os::ChildProcess;

TEST(ChildProcessTest, RunsWithTheGivenEnvironmentFolderAndOutput) {
  Net::Test::TempFolder folder("child");
  ChildProcess::Options options;
  options.arguments = {"/usr/bin/env"};
  options.environment = {"ONLY=this one", "LC_ALL=C"};
  options.workingFolder = folder.Path().string();
  options.outputPath = folder.File("env.log");
  ChildProcess child = ChildProcess::Start(options);
  EXPECT_EQ(child.Wait(), 0);
  EXPECT_EQ(child.Wait(), 0);  // the same answer again
  EXPECT_EQ(folder.Read("env.log"), "ONLY=this one\nLC_ALL=C\n");

  // An argument is one argument, never split or read by a shell.
  options.arguments = {"/bin/pwd", "-P"};
  options.outputPath = folder.File("pwd.log");
  EXPECT_EQ(ChildProcess::Start(options).Wait(), 0);
  EXPECT_EQ(folder.Read("pwd.log"), std::filesystem::canonical(folder.Path()).string() + "\n");
  options.arguments = {"/bin/ls", "; touch hacked"};
  options.outputPath = folder.File("ls.log");
  EXPECT_NE(ChildProcess::Start(options).Wait(), 0);
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "hacked"));
}

TEST(ChildProcessTest, ExitStatusAndFailureToStart) {
  ChildProcess::Options options;
  options.arguments = {"/bin/false"};
  EXPECT_EQ(ChildProcess::Start(options).Wait(), 1);
  options.arguments = {"/nonexistent/program"};
  try {
    ChildProcess::Start(options);
    FAIL() << "started";
  } catch (const Net::Rt::IOException& e) {
    EXPECT_EQ(std::string(e.what()).rfind("cannot start /nonexistent/program: ", 0), 0u)
        << e.what();
  }
  EXPECT_THROW(ChildProcess::Start({}), Net::Rt::ArgumentException);
}

}  // namespace
