/*
 * Checks how App::Collect writes a JSON list from type name to start method, and how App::Init and
 * App::Setup run what that list names. The sample types are registered through NET_TYPE, some of
 * their methods marked with RunOnLoad::Name, and they push a line to the shared Calls() list when
 * run. Collect, or a test through WriteList, puts runtimeOnLoad.json below the persistent data
 * path; the tests then compare Calls() and the captured warnings with what should have run.
 * Calls() and FailBoot() outlive a single test, so the fixture resets both before each one.
 */
#include "core/helpers/App.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/helpers/RunOnLoad.h"
#include "core/log/NDebug.h"
#include "platform/engine/Application.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "support/TempFolder.h"

namespace AppTestTypes {

// The list is a function-local static, built on first use, so the static sample methods can reach
// it without an object. It keeps the order of the calls, which some tests compare.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}
// Switch read by Failing::Start. It is off by default, so that method normally just records its
// call.
bool& FailBoot() {
  static bool fail = false;
  return fail;
}

struct Boot {
  static void First() { Calls().push_back("Boot.First"); }
  static void Second() { Calls().push_back("Boot.Second"); }
  static void Plain() { Calls().push_back("Boot.Plain"); }
  static void WithArgument(int) { Calls().push_back("Boot.WithArgument"); }
};

// Start is private here; the friend declaration is what lets the NET_TYPE block below take its
// address.
class Hidden {
  NET_TYPE_FRIEND(AppTestTypes::Hidden);
  static void Start() { Calls().push_back("Hidden.Start"); }
};

struct Failing {
  static void Start() {
    Calls().push_back("Failing.Start");
    if (FailBoot()) throw Net::Rt::InvalidOperationException("boot failed");
  }
};

struct Instance {
  int started = 0;
  int Start() {
    Calls().push_back("Instance.Start");
    return ++started;
  }
};

struct NeedsArguments {
  static void Start(int) { Calls().push_back("NeedsArguments.Start"); }
};

}  // namespace AppTestTypes

using Net::Share::RunOnLoad;

// Two marked static methods: the later is the one recorded.
NET_TYPE(AppTestTypes::Boot, "AppTest.Boot") {
  // Mark applies to the method named just before it, so First and Second are marked while Plain
  // and WithArgument are not. The order matters: Second is registered last and is the one Collect
  // records.
  b.Method("First", &AppTestTypes::Boot::First)
      .Mark(RunOnLoad::Name)
      .Method("Second", &AppTestTypes::Boot::Second)
      .Mark(RunOnLoad::Name)
      .Method("Plain", &AppTestTypes::Boot::Plain)
      .Method("WithArgument", &AppTestTypes::Boot::WithArgument);
}
NET_TYPE(AppTestTypes::Hidden, "AppTest.Hidden") {
  b.Method("Start", &AppTestTypes::Hidden::Start).Mark(RunOnLoad::Name).NonPublic();
}
NET_TYPE(AppTestTypes::Failing, "AppTest.Failing") {
  b.Method("Start", &AppTestTypes::Failing::Start).Mark(RunOnLoad::Name);
}
NET_TYPE(AppTestTypes::Instance, "AppTest.Instance") {
  b.Method("Start", &AppTestTypes::Instance::Start).Mark(RunOnLoad::Name);
}
NET_TYPE(AppTestTypes::NeedsArguments, "AppTest.NeedsArguments") {
  b.Method("Start", &AppTestTypes::NeedsArguments::Start).Mark(RunOnLoad::Name);
}

namespace {

namespace fs = std::filesystem;
using AppTestTypes::Calls;
using Net::Config::App;
using Net::Event::NDebug;
using VentorEngine::Application;

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An ofstream does not create folders, so WriteList depends on this one being there already.
    fs::create_directories(root_ / "ProjectSettings" / "orlix");
    previous_ = Application::persistentDataPath();
    Application::SetPersistentDataPath(root_.string());
    Calls().clear();
    AppTestTypes::FailBoot() = false;
    NDebug::AddLogWarningHandle(warning_);
  }
  void TearDown() override {
    // The handler captures this fixture, so it has to be unregistered before the fixture is
    // destroyed.
    NDebug::RemoveLogWarningHandle(warning_);
    Application::SetPersistentDataPath(previous_);
  }

  fs::path File() const { return root_ / "ProjectSettings" / "orlix" / "runtimeOnLoad.json"; }
  void WriteList(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }
  // The ordered JSON type keeps the entries in file order. If the file is missing the text is
  // empty and parse throws, which fails the test.
  nlohmann::ordered_json ReadList() const {
    std::ifstream file(File(), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return nlohmann::ordered_json::parse(text.str());
  }

  // Must stay declared before root_, which is bound to the path held by this object.
  Net::Test::TempFolder folder_{"app"};
  const std::filesystem::path& root_ = folder_.Path();
  std::string previous_;
  std::vector<std::string> warnings_;
  // Kept as a member so that SetUp and TearDown pass the same handler to the add and remove calls.
  NDebug::LogAction warning_{[this](const std::string& line) { warnings_.push_back(line); }};
};

TEST_F(AppTest, CollectRecordsTheLastMarkedStaticMethodOfEachType) {
  App::Collect();
  const auto list = ReadList();
  ASSERT_TRUE(list.is_object());
  EXPECT_EQ(list.value("AppTest.Boot", ""), "Second");
  EXPECT_EQ(list.value("AppTest.Hidden", ""), "Start");  // not public, still recorded
  EXPECT_EQ(list.value("AppTest.Failing", ""), "Start");
  EXPECT_EQ(list.value("AppTest.NeedsArguments", ""), "Start");
  EXPECT_FALSE(list.contains("AppTest.Instance"));  // not static
  for (const auto& [type, method] : list.items()) {
    SCOPED_TRACE(type);
    EXPECT_TRUE(method.is_string());
  }
  // Collecting only records names; none of the marked methods runs while the list is made.
  EXPECT_TRUE(Calls().empty());
}

TEST_F(AppTest, InitWithoutTheFileCallsNothing) {
  App::Init();
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(warnings_.empty());
  // An empty object is a valid list and also calls nothing.
  WriteList("{}");
  App::Setup();
  EXPECT_TRUE(Calls().empty());
}

TEST_F(AppTest, InitCallsTheRecordedMethodsInTheFilesOrder) {
  WriteList(R"({"AppTest.Hidden":"Start","AppTest.Boot":"First","AppTest.Failing":"Start"})");
  App::Init();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Hidden.Start", "Boot.First", "Failing.Start"}));
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(AppTest, CollectThenSetupRunsEachTypesRecordedMethod) {
  App::Collect();
  App::Setup();
  // Counts are compared instead of the whole list, so the test does not depend on the order in
  // which Collect writes the types.
  for (const char* call : {"Boot.Second", "Hidden.Start", "Failing.Start"}) {
    SCOPED_TRACE(call);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), call), 1);
  }
  EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "Boot.First"), 0);
  // Collect does record this method, but it takes an int, so Setup skips it.
  EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "NeedsArguments.Start"), 0);
}

TEST_F(AppTest, InitSkipsAndLogsWhatIsNotAMarkedParameterlessStaticMethod) {
  struct Case {
    const char* type;
    const char* method;
  };
  const Case cases[] = {
      {"AppTest.Nowhere", "Start"},         // no such type
      {"AppTest.Boot", "Missing"},          // no such method
      {"AppTest.Boot", "Plain"},            // not marked
      {"AppTest.Boot", "WithArgument"},     // not marked, needs an argument
      {"AppTest.NeedsArguments", "Start"},  // marked, needs an argument
      {"AppTest.Instance", "Start"},        // marked, not static
      {"System.Int32", "Parse"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + "." + c.method);
    warnings_.clear();
    nlohmann::ordered_json list;
    // The bad entry goes in first and a good one after it. Hidden.Start being called shows that a
    // skipped entry does not end the run.
    list[c.type] = c.method;
    list["AppTest.Hidden"] = "Start";
    WriteList(list.dump());
    Calls().clear();
    App::Init();
    EXPECT_EQ(Calls(), std::vector<std::string>{"Hidden.Start"});
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find(std::string("runtimeOnLoad.json记录的") + c.type + "." + c.method +
                                "不是标记RunOnLoad的无参静态方法, 已跳过!"),
              std::string::npos)
        << warnings_[0];
  }
}

TEST_F(AppTest, AnErrorOfACalledMethodReachesTheCaller) {
  WriteList(R"({"AppTest.Failing":"Start","AppTest.Boot":"First"})");
  AppTestTypes::FailBoot() = true;
  EXPECT_THROW(App::Init(), Net::Rt::InvalidOperationException);
  // The exception ends the run: Boot.First comes later in the file and is not reached.
  EXPECT_EQ(Calls(), std::vector<std::string>{"Failing.Start"});
}

TEST_F(AppTest, AListThatIsNotTypeToMethodTextsThrows) {
  // An array, a number where a method name belongs, and text cut short: all three end in the same
  // exception type, before any method is called.
  for (const char* text : {"[]", R"({"AppTest.Boot":1})", "{"}) {
    SCOPED_TRACE(text);
    WriteList(text);
    EXPECT_THROW(App::Init(), Net::Rt::SerializationException);
    EXPECT_TRUE(Calls().empty());
  }
}

}  // namespace
