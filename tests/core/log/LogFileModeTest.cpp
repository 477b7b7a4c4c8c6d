#include "core/log/NDebug.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "core/log/internal/LogFileMode.h"
#include "core/support/LogRecorder.h"
#include "core/timing/ThreadManager.h"
#include "platform/engine/Application.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/ManualClock.h"
#include "support/TempFolder.h"

namespace {

using Net::Event::NDebug;
using Net::Event::WriteLogMode;
using Net::Event::detail::LogFileMode;
using Net::Rt::DateTime;
using Net::Rt::DateTimeKind;
using Net::System::ThreadManager;
using Net::Test::LogRecorder;
using Net::Test::TempFolder;

class LogFileModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VentorEngine::Application::SetConfigPath(folder_.Path().string());
    ThreadManager::Stop();  // this test drives the scheduler itself
  }
  void TearDown() override {
    NDebug::WriteFileMode(WriteLogMode::None);
    VentorEngine::Application::SetConfigPath("");
  }
  TempFolder folder_;
  std::shared_ptr<Net::Rt::ManualClock> clock_ = std::make_shared<Net::Rt::ManualClock>(
      0, DateTime::Create(2024, 1, 5, 18, 0, 0, 0, DateTimeKind::Local));
  Net::Rt::ScopedClock scoped_{clock_};
};

TEST_F(LogFileModeTest, AModeOpensADatedFileAndArmsTheMidnightEvent) {
  NDebug::WriteFileMode(WriteLogMode::All);
  EXPECT_EQ(NDebug::WriteFileMode(), WriteLogMode::All);
  const std::string expected = folder_.File("Log/2024/01/20240105180000.txt");
  EXPECT_EQ(LogFileMode::Instance().OpenPath(), expected);
  EXPECT_TRUE(std::filesystem::exists(expected));

  const int id = LogFileMode::Instance().EventId();
  auto event = ThreadManager::Event().GetEvent(id);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->ToString(), "CreateLogFile");
  EXPECT_EQ(event->timeMax, 21600u * 1000u);  // 18:00 to midnight

  NDebug::WriteFileMode(WriteLogMode::Log);  // already on: nothing more
  EXPECT_EQ(LogFileMode::Instance().OpenPath(), expected);
  EXPECT_EQ(LogFileMode::Instance().EventId(), id);

  NDebug::WriteFileMode(WriteLogMode::None);
  EXPECT_EQ(LogFileMode::Instance().OpenPath(), "");
  EXPECT_TRUE(event->isRemove);
}

TEST_F(LogFileModeTest, AnExistingFileIsOpenedAtItsEnd) {
  std::filesystem::create_directories(folder_.File("Log/2024/01"));
  const std::string path = folder_.File("Log/2024/01/20240105180000.txt");
  std::ofstream(path) << "earlier\n";
  NDebug::WriteFileMode(WriteLogMode::Error);
  NDebug::WriteFileMode(WriteLogMode::None);
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  EXPECT_EQ(line, "earlier");
}

TEST_F(LogFileModeTest, EachMidnightRunMakesTheNextFileAndReArmsForTheNextMidnight) {
  NDebug::WriteFileMode(WriteLogMode::All);
  auto event = ThreadManager::Event().GetEvent(LogFileMode::Instance().EventId());
  ASSERT_NE(event, nullptr);
  clock_->SetNow(DateTime::Create(2024, 1, 6, 0, 0, 0, 0, DateTimeKind::Local));
  const std::uint64_t due = event->time;
  ThreadManager::Event().UpdateEvent(
      static_cast<std::uint32_t>(due - ThreadManager::Event().time.load()));
  EXPECT_EQ(LogFileMode::Instance().OpenPath(), folder_.File("Log/2024/01/20240106000000.txt"));
  EXPECT_EQ(event->timeMax, 86400u * 1000u);  // a whole day, not the first 6 hours
  EXPECT_EQ(event->time, ThreadManager::Event().time.load() + 86400u * 1000u);
}

TEST_F(LogFileModeTest, AFileThatCannotBeMadeIsLoggedAndTheModeCanStillBeTurnedOff) {
  std::ofstream(folder_.File("Log")) << "not a folder";
  LogRecorder recorder;
  NDebug::WriteFileMode(WriteLogMode::All);
  EXPECT_EQ(recorder.Lines().size(), 1u);
  EXPECT_EQ(LogFileMode::Instance().OpenPath(), "");
  const int id = LogFileMode::Instance().EventId();
  ASSERT_NE(id, 0);
  NDebug::WriteFileMode(WriteLogMode::All);  // no second event
  EXPECT_EQ(LogFileMode::Instance().EventId(), id);
  NDebug::WriteFileMode(WriteLogMode::None);
  EXPECT_TRUE(ThreadManager::Event().GetEvent(id)->isRemove);
}

}  // namespace
