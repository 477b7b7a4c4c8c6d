#include "core/log/NDebug.h"

#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/support/LogRecorder.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Object.h"

namespace {

using Net::Event::IDebug;
using Net::Event::LogType;
using Net::Event::NDebug;
using Net::Test::LogRecorder;

// Lines are "[yyyy-MM-dd HH:mm:ss][Tag] text".
bool IsLine(const std::string& line, const std::string& tag, const std::string& text) {
  static const std::regex time(R"(^\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\]\[)");
  std::smatch match;
  if (!std::regex_search(line, match, time)) return false;
  return line.substr(match.length()) == tag + "] " + text;
}

class NDebugTest : public ::testing::Test {
 protected:
  void TearDown() override {
    NDebug::LogMax(10000);
    NDebug::LogWarningMax(10000);
    NDebug::LogErrorMax(10000);
    NDebug::RemoveDebug();
  }
};

TEST_F(NDebugTest, BoundHandlerGetsTheTimedLineOfEachLevel) {
  LogRecorder recorder;
  NDebug::Log("x");
  NDebug::LogWarning("y");
  NDebug::LogError("z");
  auto lines = recorder.Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(IsLine(lines[0], "Log", "x")) << lines[0];
  EXPECT_TRUE(IsLine(lines[1], "Warning", "y")) << lines[1];
  EXPECT_TRUE(IsLine(lines[2], "Error", "z")) << lines[2];
}

// Before anything is bound, warnings and errors reach standard error with
// their lines unchanged; plain lines stay quiet, and binding a handler of a
// level takes that level off standard error.
TEST_F(NDebugTest, UnheardWarningsAndErrorsGoToStandardError) {
  testing::internal::CaptureStderr();
  NDebug::Log("quiet");
  NDebug::LogWarning("careful");
  NDebug::LogError("broken");
  std::string text = testing::internal::GetCapturedStderr();
  const auto newline = text.find('\n');
  ASSERT_NE(newline, std::string::npos) << text;
  EXPECT_TRUE(IsLine(text.substr(0, newline), "Warning", "careful")) << text;
  EXPECT_TRUE(IsLine(text.substr(newline + 1, text.size() - newline - 2), "Error", "broken"))
      << text;
  EXPECT_EQ(text.find("quiet"), std::string::npos);

  LogRecorder recorder;
  testing::internal::CaptureStderr();
  NDebug::LogError("heard");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_EQ(recorder.Lines().size(), 1u);
}

TEST_F(NDebugTest, ALimitOfZeroOrLessSilencesOnlyItsLevel) {
  struct Case {
    const char* name;
    std::int32_t logMax, warningMax, errorMax;
    std::vector<std::string> expected;  // texts that get through
  };
  const Case cases[] = {
      {"warnings off", 10000, 0, 10000, {"info", "error"}},
      {"information negative", -1, 10000, 10000, {"warning", "error"}},
      {"errors off", 10000, 10000, 0, {"info", "warning"}},
      {"a limit of one passes every line", 1, 1, 1, {"info", "info", "warning", "error"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogRecorder recorder;
    NDebug::LogMax(c.logMax);
    NDebug::LogWarningMax(c.warningMax);
    NDebug::LogErrorMax(c.errorMax);
    NDebug::Log("info");
    if (c.logMax == 1) NDebug::Log("info");
    NDebug::LogWarning("warning");
    NDebug::LogError("error");
    EXPECT_EQ(recorder.Texts(), c.expected);
    TearDown();
  }
}

TEST_F(NDebugTest, HandlersAreCalledOnceForEachTimeTheyWereAdded) {
  std::vector<std::string> got;
  NDebug::LogAction handler([&](const std::string& line) { got.push_back(line); });
  NDebug::AddLogHandle(handler);
  NDebug::AddLogHandle(handler);
  NDebug::Log("twice");
  EXPECT_EQ(got.size(), 2u);
  NDebug::RemoveLogHandle(handler);
  NDebug::Log("once");
  EXPECT_EQ(got.size(), 3u);
  NDebug::RemoveLogHandle(handler);
  NDebug::RemoveLogHandle(handler);  // not there any more: nothing changes
  NDebug::Log("none");
  EXPECT_EQ(got.size(), 3u);
}

TEST_F(NDebugTest, RemovingTakesOutTheLastEqualHandler) {
  std::vector<std::string> order;
  NDebug::LogAction a([&](const std::string&) { order.push_back("a"); });
  NDebug::LogAction b([&](const std::string&) { order.push_back("b"); });
  NDebug::AddLogHandle(a);
  NDebug::AddLogHandle(b);
  NDebug::AddLogHandle(a);
  NDebug::RemoveLogHandle(a);
  NDebug::Log("m");
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
  NDebug::RemoveLogHandle(a);
  NDebug::RemoveLogHandle(b);
}

std::vector<std::string>* sink = nullptr;
void PlainHandler(const std::string& line) { sink->push_back(line); }

struct Target {
  std::vector<std::string> lines;
  void Handle(const std::string& line) { lines.push_back(line); }
};

TEST_F(NDebugTest, AHandlerEqualToABoundOneUnbindsIt) {
  std::vector<std::string> plain;
  sink = &plain;
  Target target;
  NDebug::BindLogAll(&PlainHandler);
  NDebug::BindLogAll(NDebug::LogAction(&target, &Target::Handle));
  NDebug::LogWarning("w");
  EXPECT_EQ(plain.size(), 1u);
  EXPECT_EQ(target.lines.size(), 1u);
  // Made afresh from the same function, and from the same target and member.
  NDebug::RemoveLogAll(&PlainHandler);
  NDebug::RemoveLogAll(NDebug::LogAction(&target, &Target::Handle));
  NDebug::LogError("e");
  EXPECT_EQ(plain.size(), 1u);
  EXPECT_EQ(target.lines.size(), 1u);
}

TEST_F(NDebugTest, BindLogAllWithThreeHandlersSkipsTheMissingOnes) {
  std::vector<std::string> info, errors;
  NDebug::LogAction log([&](const std::string& l) { info.push_back(l); });
  NDebug::LogAction error([&](const std::string& l) { errors.push_back(l); });
  NDebug::BindLogAll(log, nullptr, error);
  NDebug::Log("a");
  NDebug::LogWarning("b");
  NDebug::LogError("c");
  NDebug::RemoveLogAll(log, nullptr, error);
  ASSERT_EQ(info.size(), 1u);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(IsLine(info[0], "Log", "a"));
  EXPECT_TRUE(IsLine(errors[0], "Error", "c"));
}

struct RecordingDebug : IDebug {
  struct Entry {
    LogType log;
    std::string msg;
  };
  std::vector<Entry> entries;
  void Output(const Net::Rt::DateTime&, LogType log, const std::string& msg) override {
    entries.push_back({log, msg});
  }
};

TEST_F(NDebugTest, OnlyTheLastBoundSinkReceivesTheBareText) {
  auto first = std::make_shared<RecordingDebug>();
  auto second = std::make_shared<RecordingDebug>();
  NDebug::BindDebug(first);
  NDebug::BindDebug(second);
  EXPECT_EQ(NDebug::Debug(), second);
  NDebug::LogWarning("careful");
  EXPECT_TRUE(first->entries.empty());
  ASSERT_EQ(second->entries.size(), 1u);
  EXPECT_EQ(second->entries[0].log, LogType::Warning);
  EXPECT_EQ(second->entries[0].msg, "careful");
  NDebug::RemoveDebug();
  EXPECT_EQ(NDebug::Debug(), nullptr);
  NDebug::Log("after");
  EXPECT_EQ(second->entries.size(), 1u);
}

TEST_F(NDebugTest, ThePlainSetterStoresASinkWithoutConnectingIt) {
  auto debug = std::make_shared<RecordingDebug>();
  NDebug::Debug(debug);
  NDebug::Log("not delivered");
  EXPECT_TRUE(debug->entries.empty());
  NDebug::Debug(nullptr);
}

TEST_F(NDebugTest, HandlersRunBeforeListeners) {
  std::vector<std::string> order;
  NDebug::LogAction handler([&](const std::string&) { order.push_back("handler"); });
  NDebug::OutputAction listener(
      [&](const Net::Rt::DateTime&, LogType, const std::string&) { order.push_back("listener"); });
  NDebug::AddOutput(listener);
  NDebug::AddLogErrorHandle(handler);
  NDebug::LogError("x");
  NDebug::RemoveOutput(listener);
  NDebug::RemoveLogErrorHandle(handler);
  EXPECT_EQ(order, (std::vector<std::string>{"handler", "listener"}));
}

TEST_F(NDebugTest, MessagesThatAreNotTextAreLoggedByTheirTextForm) {
  LogRecorder recorder;
  NDebug::Log(42);
  NDebug::LogError(Net::Rt::InvalidOperationException("bad state"));
  NDebug::LogWarning(static_cast<const char*>(nullptr));
  NDebug::Log(Net::Rt::Object(std::string("boxed")));
  EXPECT_EQ(
      recorder.Texts(),
      (std::vector<std::string>{"42", "System.InvalidOperationException: bad state", "", "boxed"}));
}

TEST_F(NDebugTest, AFailingHandlerFailsTheLogCall) {
  NDebug::LogAction failing([](const std::string&) { throw std::runtime_error("handler"); });
  NDebug::AddLogHandle(failing);
  EXPECT_THROW(NDebug::Log("x"), std::runtime_error);
  NDebug::RemoveLogHandle(failing);
  EXPECT_NO_THROW(NDebug::Log("x"));
}

}  // namespace
