/*
 * Checks the network settings in Config, kept in a small text file, and the helper that runs work
 * on the engine's main thread. Config reads network.config once, on the first getter, and then
 * answers from memory; ResetConfig makes the next getter read again, so tests call it after
 * changing the file. The second fixture starts the engine host on the test thread, and work sent
 * from other threads runs when that thread pumps the dispatcher.
 */
#include "core/helpers/Config.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "core/helpers/internal/ConfigReset.h"
#include "core/support/LogRecorder.h"
#include "core/timing/ThreadManager.h"
#include "core/timing/VentorSynchronizationContext.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineHost.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/InputLimits.h"
#include "support/TempFolder.h"
#include "support/WaitUntil.h"

namespace {

using Net::Config::Config;
using Net::Test::LogRecorder;
using Net::Test::TempFolder;
using Net::Ventor::VentorSynchronizationContext;
using VentorEngine::Application;

// One setting per line as name=value, with a comment after "#". Tests compare the file with this
// text byte for byte, so order, letter case and line breaks all count.
constexpr const char* kDefaultFile =
    "useMemoryStream=True#使用运行内存作为缓冲区? 否则使用文件流作为缓冲区\n"
    "baseCapacity=1024#当客户端连接时分配的初始缓冲区大小\n"
    "mainThreadTick=False#在主线程处理所有网络功能? 否则会在多线程进行\n";

class ConfigTest : public ::testing::Test {
 protected:
  // The path is set before the reset, so the first getter in a test looks into this test's own
  // folder.
  void SetUp() override {
    Application::SetConfigPath(folder_.Path().string());
    Net::Config::detail::ResetConfig();
  }
  void TearDown() override {
    // Drops the values this test loaded, so that the next one does not start with them.
    Net::Config::detail::ResetConfig();
    Application::SetConfigPath("");
  }

  std::string FilePath() const { return folder_.File("network.config"); }
  void WriteFile(const std::string& text) const {
    std::ofstream(FilePath(), std::ios::binary) << text;
  }
  std::string ReadFile() const {
    std::ifstream file(FilePath(), std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
  }
  bool FileExists() const { return std::filesystem::exists(FilePath()); }

  TempFolder folder_;
};

TEST_F(ConfigTest, MissingFileIsWrittenWithTheDefaultsOnFirstRead) {
  // This getter is what creates the file: merely resetting or setting the path does not.
  EXPECT_FALSE(Config::MainThreadTick());
  EXPECT_EQ(ReadFile(), kDefaultFile);
  EXPECT_TRUE(Config::UseMemoryStream());
  EXPECT_EQ(Config::BaseCapacity(), 1024);
}

TEST_F(ConfigTest, LinesAreParsedLeniently) {
  struct Case {
    const char* name;
    const char* file;
    bool useMemoryStream;
    int baseCapacity;
    bool mainThreadTick;
  };
  // Each row gives the file text and the three values expected from it. A setting the text does
  // not mention keeps its default: True, 1024 and False.
  const Case cases[] = {
      {"blanks around key, value and comment", " mainThreadTick = 1 # note\n", true, 1024, true},
      {"anything but 0 is true", "mainThreadTick=yes\n", true, 1024, true},
      {"0 is false", "mainThreadTick=0\nuseMemoryStream=0\n", false, 1024, false},
      {"booleans in any letter case", "useMemoryStream= fAlSe \nmainThreadTick=TRUE\n", false, 1024,
       true},
      {"keys in any letter case", "BASECAPACITY=4096\nMainThreadTick=True\n", true, 4096, true},
      // Only the text between the first and the second "=" is the value.
      {"a second = ends the value", "baseCapacity=2048=7\n", true, 2048, false},
      {"signed capacity", "baseCapacity=-5\n", true, -5, false},
      {"unknown keys, empty lines and lines without = are skipped",
       "colour=blue\n\njust text\r\nbaseCapacity=512\r\n", true, 512, false},
      {"the last line may lack its line break", "mainThreadTick=True", true, 1024, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(c.file);
    // Without the reset the getters would still answer with the values of the previous row.
    Net::Config::detail::ResetConfig();
    EXPECT_EQ(Config::UseMemoryStream(), c.useMemoryStream);
    EXPECT_EQ(Config::BaseCapacity(), c.baseCapacity);
    EXPECT_EQ(Config::MainThreadTick(), c.mainThreadTick);
    EXPECT_EQ(ReadFile(), c.file);  // a file read without "{" is not rewritten
  }
}

TEST_F(ConfigTest, BadCapacityKeepsTheDefaultAndWarns) {
  // Not a number, a number with trailing text, no text at all, and two values above 2147483647,
  // the largest 32-bit int.
  const char* values[] = {"abc", "12x", "", "99999999999", "2147483648"};
  for (const char* value : values) {
    SCOPED_TRACE(value);
    WriteFile(std::string("baseCapacity=") + value + "\nmainThreadTick=True\n");
    Net::Config::detail::ResetConfig();
    // Has to exist before the first getter, since the warning is logged while the file is read.
    LogRecorder recorder;
    EXPECT_EQ(Config::BaseCapacity(), 1024);
    EXPECT_TRUE(Config::MainThreadTick());  // the lines after it still count
    // Two getters were called but the file was parsed once, so there is a single warning.
    EXPECT_EQ(recorder.Lines().size(), 1u);
    EXPECT_NE(recorder.Lines().at(0).find("[Warning]"), std::string::npos);
  }
  WriteFile("baseCapacity=-2147483648\n");
  Net::Config::detail::ResetConfig();
  // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
  // would give a wider type.
  EXPECT_EQ(Config::BaseCapacity(), -2147483647 - 1);
}

TEST_F(ConfigTest, ABraceRewritesTheFileWithWhatWasReadBeforeIt) {
  // The brace is on the first line, so nothing was read before it: the false inside is ignored and
  // the file is replaced by the defaults.
  WriteFile("{\"useMemoryStream\": false}\n");
  EXPECT_TRUE(Config::UseMemoryStream());
  EXPECT_EQ(ReadFile(), kDefaultFile);

  // 2048 stands before the brace and is kept; mainThreadTick stands after it and falls back to
  // False, in memory and in the rewritten file.
  WriteFile("baseCapacity=2048\n{\nmainThreadTick=True\n");
  Net::Config::detail::ResetConfig();
  EXPECT_FALSE(Config::MainThreadTick());
  EXPECT_EQ(ReadFile(),
            "useMemoryStream=True#使用运行内存作为缓冲区? 否则使用文件流作为缓冲区\n"
            "baseCapacity=2048#当客户端连接时分配的初始缓冲区大小\n"
            "mainThreadTick=False#在主线程处理所有网络功能? 否则会在多线程进行\n");
}

TEST_F(ConfigTest, AFilePastTheTextLimitIsNotRead) {
  // 16 bytes of setting and 100 of filler make 116, over the limit of 100 set below.
  WriteFile(std::string("baseCapacity=77\n") + std::string(100, '#'));
  Net::Rt::InputLimits limits;
  limits.MaxTextBytes = 100;
  const Net::Rt::InputLimits::Scope lowered(limits);
  EXPECT_THROW(Config::BaseCapacity(), Net::Rt::IOException);
  EXPECT_EQ(Config::BaseCapacity(), 1024);  // the defaults stay, the file is not taken
}

TEST_F(ConfigTest, SettersWriteTheFileOnlyWhenTheyMust) {
  // This first read creates the file. It is then removed, so a file found later must come from a
  // setter.
  EXPECT_EQ(Config::BaseCapacity(), 1024);
  std::filesystem::remove(FilePath());
  Config::BaseCapacity(1024);  // unchanged: not written
  Config::MainThreadTick(false);
  EXPECT_FALSE(FileExists());
  Config::UseMemoryStream(true);  // written every time
  EXPECT_EQ(ReadFile(), kDefaultFile);
  Config::BaseCapacity(8192);
  EXPECT_NE(ReadFile().find("baseCapacity=8192#"), std::string::npos);
}

TEST_F(ConfigTest, ASetterBeforeAnyReadReplacesTheFileAndTheReadTakesIt) {
  WriteFile("baseCapacity=4096\nmainThreadTick=True\n");
  // Since no getter has run, memory still holds the defaults: 4096 and True in the file are
  // overwritten with 1024 and False.
  Config::UseMemoryStream(false);  // written from the values in memory
  EXPECT_EQ(ReadFile(),
            "useMemoryStream=False#使用运行内存作为缓冲区? 否则使用文件流作为缓冲区\n"
            "baseCapacity=1024#当客户端连接时分配的初始缓冲区大小\n"
            "mainThreadTick=False#在主线程处理所有网络功能? 否则会在多线程进行\n");
  EXPECT_FALSE(Config::UseMemoryStream());
  EXPECT_EQ(Config::BaseCapacity(), 1024);
}

TEST_F(ConfigTest, AFolderThatCannotBeWrittenFailsTheFirstRead) {
  // A file where the folder should be: the folder cannot be made.
  std::ofstream(folder_.File("blocked")) << "x";
  Application::SetConfigPath(folder_.File("blocked/inner"));
  EXPECT_THROW(Config::MainThreadTick(), Net::Rt::IOException);
  EXPECT_FALSE(Config::MainThreadTick());  // not retried: the defaults stay
}

TEST_F(ConfigTest, FoldersComeFromTheEngine) {
  Application::SetPersistentDataPath(folder_.File("persistent"));
  Application::SetDataPath(folder_.File("data"));
  EXPECT_EQ(Config::BasePath(), folder_.File("persistent"));
  EXPECT_EQ(Config::ConfigPath(), folder_.Path().string());
  EXPECT_EQ(Config::DataPath(), folder_.File("data"));
  Application::SetDataPath(folder_.File("elsewhere"));
  EXPECT_EQ(Config::DataPath(), folder_.File("data"));  // cached once known
}

// The test body runs on the engine's main thread. A worker that waits for main-thread work is
// therefore released only when the test itself pumps the dispatcher.
class VentorSynchronizationContextTest : public ::testing::Test {
 protected:
  // The engine's main thread is this one, with its dispatcher. Start-up
  // also starts the event thread, with its settings in a folder of ours.
  void SetUp() override {
    Application::SetConfigPath(folder_.Path().string());
    Net::Config::detail::ResetConfig();
    VentorEngine::EngineHost::Start();
  }
  void TearDown() override {
    // The event thread is stopped before the settings are reset, so it is not running while they
    // change.
    Net::System::ThreadManager::Stop();
    Net::System::ThreadManager::IsRuning(false);
    Net::Config::detail::ResetConfig();
    Application::SetConfigPath("");
  }

  template <typename Condition>
  static bool PumpUntil(Condition done) {
    return Net::Test::WaitUntil(done, [] { VentorEngine::EngineHost::MainDispatcher()->Pump(); });
  }

  TempFolder folder_;
};

TEST_F(VentorSynchronizationContextTest, GetOnTheMainThreadRunsAtOnce) {
  EXPECT_TRUE(VentorSynchronizationContext::IsMainThread());
  EXPECT_EQ(VentorSynchronizationContext::Context(), VentorEngine::EngineHost::MainDispatcher());
  EXPECT_EQ(VentorSynchronizationContext::Get([] { return 7; }), 7);
  // The call ran in place, so nothing was left in the dispatcher's queue.
  EXPECT_EQ(VentorEngine::EngineHost::MainDispatcher()->Pending(), 0);
}

TEST_F(VentorSynchronizationContextTest, GetFromAWorkerRunsOnTheMainThreadAndWaits) {
  // Plain variables written by the worker; they are read only after join, which makes the writes
  // visible here.
  std::thread::id ranOn;
  std::atomic<bool> done{false};
  std::string path;
  std::thread worker([&] {
    ranOn = VentorSynchronizationContext::Get([] { return std::this_thread::get_id(); });
    path = Config::BasePath();
    done = true;
  });
  // Pumping has to come before join: the worker sits in Get until this thread runs its function,
  // so joining first would never end.
  EXPECT_TRUE(PumpUntil([&] { return done.load(); }));
  worker.join();
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_EQ(path, Application::persistentDataPath());
}

TEST_F(VentorSynchronizationContextTest, AFailingGetRaisesOnTheWaitingThread) {
  std::atomic<bool> done{false};
  std::string caught;
  std::thread worker([&] {
    try {
      // The explicit int is needed because a lambda that only throws would otherwise return void.
      VentorSynchronizationContext::Get([]() -> int { throw std::runtime_error("main failed"); });
    } catch (const std::runtime_error& e) {
      caught = e.what();
    }
    done = true;
  });
  EXPECT_TRUE(PumpUntil([&] { return done.load(); }));
  worker.join();
  EXPECT_EQ(caught, "main failed");
}

TEST_F(VentorSynchronizationContextTest, PostRunsOnTheMainThreadAtItsNextPump) {
  bool ran = false;
  int state = 0;
  // Post does not wait, so the worker can be joined before anything is pumped. The captured locals
  // outlive the Pump call that uses them.
  std::thread([&] {
    VentorSynchronizationContext::Post([&] { ran = true; });
    VentorSynchronizationContext::Post([&](const int& value) { state = value; }, 42);
  }).join();
  // Still false after the worker has ended: posted work stays queued until the pump below.
  EXPECT_FALSE(ran);
  VentorEngine::EngineHost::MainDispatcher()->Pump();
  EXPECT_TRUE(ran);
  EXPECT_EQ(state, 42);
}

}  // namespace
