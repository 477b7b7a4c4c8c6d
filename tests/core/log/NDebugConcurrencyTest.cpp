#include "core/log/NDebug.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "core/log/ConsoleDebug.h"
#include "platform/engine/Console.h"
#include "platform/engine/MemoryConsole.h"

namespace {

using Net::Event::NDebug;

// Threads log while others bind and unbind handlers and sinks: no line is
// lost by a handler that stays bound the whole time, and a handler's
// unbinding never tears a line in progress.
TEST(NDebugConcurrencyTest, LoggingWhileHandlersComeAndGo) {
  auto screen = std::make_shared<VentorEngine::MemoryConsole>();
  auto previous = VentorEngine::Console::SetOut(screen);
  std::atomic<int> steady{0};
  NDebug::LogAction steadyHandler([&](const std::string&) { ++steady; });
  NDebug::AddLogHandle(steadyHandler);

  constexpr int kLoggers = 4;
  constexpr int kLines = 2000;
  std::atomic<bool> done{false};
  std::thread binder([&] {
    std::atomic<int> churn{0};
    NDebug::LogAction churning([&](const std::string&) { ++churn; });
    while (!done) {
      NDebug::BindLogAll(churning);
      NDebug::BindConsoleLog();
      NDebug::RemoveLogAll(churning);
      NDebug::RemoveConsoleLog();
    }
  });
  std::vector<std::thread> loggers;
  for (int t = 0; t < kLoggers; ++t)
    loggers.emplace_back([&] {
      for (int i = 0; i < kLines; ++i) NDebug::Log("line");
    });
  for (auto& logger : loggers) logger.join();
  done = true;
  binder.join();
  NDebug::RemoveLogHandle(steadyHandler);
  VentorEngine::Console::SetOut(previous);
  EXPECT_EQ(steady, kLoggers * kLines);
}

}  // namespace
