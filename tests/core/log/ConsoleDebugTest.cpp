#include "core/log/ConsoleDebug.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/log/LogEntity.h"
#include "core/log/NDebug.h"
#include "platform/engine/Console.h"
#include "platform/engine/MemoryConsole.h"

namespace {

using Net::Event::ConsoleDebug;
using Net::Event::LogEntity;
using Net::Event::LogType;
using Net::Event::NDebug;
using VentorEngine::Console;
using VentorEngine::MemoryConsole;

// 2024-01-05 18:30:07, the tick count of that local date.
Net::Rt::DateTime At(int second) {
  constexpr std::int64_t kTicksPerSecond = 10'000'000;
  constexpr std::int64_t kDay = 86'400 * kTicksPerSecond;
  // Days from 0001-01-01 to 2024-01-05.
  constexpr std::int64_t kDays = 738'889;
  return Net::Rt::DateTime{kDays * kDay + (18 * 3600 + 30 * 60 + second) * kTicksPerSecond,
                           Net::Rt::DateTimeKind::Local};
}

class ConsoleDebugTest : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = Console::SetOut(screen_); }
  void TearDown() override { Console::SetOut(previous_); }

  std::shared_ptr<MemoryConsole> screen_ = std::make_shared<MemoryConsole>();
  std::shared_ptr<VentorEngine::IConsole> previous_;
};

TEST_F(ConsoleDebugTest, RepeatsOfALineRewriteItsRowWithACount) {
  ConsoleDebug debug;
  debug.Output(At(7), LogType::Log, "same");
  EXPECT_EQ(screen_->Row(0), "[2024-01-05 18:30:07][Log] same");
  debug.Output(At(8), LogType::Log, "same");
  debug.Output(At(9), LogType::Log, "same");
  EXPECT_EQ(screen_->Row(0), "[2024-01-05 18:30:09][Log] (3) same");
  EXPECT_EQ(screen_->RowCount(), 1);

  debug.Output(At(10), LogType::Warning, "same");
  EXPECT_EQ(screen_->Row(1), "[2024-01-05 18:30:10][Warning] same");
  debug.Output(At(11), LogType::Log, "same");
  EXPECT_EQ(screen_->Row(0), "[2024-01-05 18:30:11][Log] (4) same");
  debug.Output(At(12), LogType::Error, "other");
  EXPECT_EQ(screen_->Row(2), "[2024-01-05 18:30:12][Error] other");
}

TEST_F(ConsoleDebugTest, OnlyTheLevelNameIsColoured) {
  struct Case {
    LogType log;
    const char* name;
    int color;
  };
  const Case cases[] = {
      {LogType::Log, "Log", 10}, {LogType::Warning, "Warning", 14}, {LogType::Error, "Error", 12}};
  ConsoleDebug debug;
  int row = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    debug.Output(At(0), c.log, "m");
    const int nameStart = 22;  // after "[2024-01-05 18:30:00]["
    EXPECT_EQ(screen_->ColorAt(nameStart - 1, row), MemoryConsole::kDefaultColor);
    for (int i = 0; c.name[i] != 0; ++i) EXPECT_EQ(screen_->ColorAt(nameStart + i, row), c.color);
    EXPECT_EQ(screen_->ColorAt(nameStart + static_cast<int>(std::string(c.name).size()), row),
              MemoryConsole::kDefaultColor);
    ++row;
  }
}

TEST_F(ConsoleDebugTest, MoreDistinctLinesThanTheLimitClearTheConsole) {
  ConsoleDebug debug;
  debug.count = 2;
  debug.Output(At(0), LogType::Log, "a");
  debug.Output(At(0), LogType::Log, "b");
  debug.Output(At(0), LogType::Log, "c");
  EXPECT_EQ(screen_->ClearCount(), 0);  // three kept: not more than the limit yet
  debug.Output(At(1), LogType::Log, "a");
  EXPECT_EQ(screen_->ClearCount(), 1);
  EXPECT_EQ(screen_->Row(0), "[2024-01-05 18:30:01][Log] a");  // a fresh count
  EXPECT_EQ(screen_->RowCount(), 1);
}

TEST_F(ConsoleDebugTest, BoundConsoleSinkReceivesTheFacadesLines) {
  NDebug::BindConsoleLog();
  NDebug::LogError("from the facade");
  NDebug::RemoveConsoleLog();
  EXPECT_NE(screen_->Row(0).find("][Error] from the facade"), std::string::npos);
}

TEST(LogEntityTest, TextFormHasTheFirstShowingsTimeAndTheLevel) {
  LogEntity entity;
  entity.time = At(5);
  entity.log = LogType::Warning;
  entity.msg = "text";
  EXPECT_EQ(entity.ToString(), "[2024-01-05 18:30:05][Warning] text");
}

}  // namespace
