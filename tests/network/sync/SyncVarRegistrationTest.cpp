/*
 * Covers how a target's described members become records in a map, and what happens when one
 * cannot. The types in RegTest are described through NET_TYPE, most with one deliberate defect,
 * and registering them must fail with an exact message. Knight is the sound one: it takes a member
 * from its base, has a property, and holds a chain that can be made impossible to encode. The
 * remaining tests cover the registrar lookup, the compilation entry point, list comparison and the
 * search for reference fields.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/support/LogRecorder.h"
#include "network/share/Operation.h"
#include "network/sync/SyncVarField.h"
#include "network/sync/SyncVarGetSetHelper.h"
#include "network/sync/SyncVarHelper.h"
#include "network/sync/SyncVariable.h"
#include "platform/runtime/Exceptions.h"
#include "support/SyncFixture.h"
#include "support/TempFolder.h"

namespace RegTest {

// A marked member described by hand, with no accessor template.
struct NoTemplate {
  virtual ~NoTemplate() = default;
  int hp = 0;
};
struct OneParamHook {
  virtual ~OneParamHook() = default;
  int hp = 0;
  void OnHp(int) {}
};
struct MissingHook {
  virtual ~MissingHook() = default;
  int hp = 0;
};
struct WrongTypeHook {
  virtual ~WrongTypeHook() = default;
  int hp = 0;
  void OnHp(std::string, std::string) {}
};
struct EmptyVariable {
  virtual ~EmptyVariable() = default;
  std::shared_ptr<Net::Share::SyncVariable<int>> mp;  // holds nothing
};
// Marked members of a base, a property, a value that cannot be encoded.
struct Unit {
  virtual ~Unit() = default;
  int armor = 0;
};
struct Node {
  virtual ~Node() = default;
  std::shared_ptr<Node> next;
};
struct Knight : Unit {
  int Level() const { return level_; }
  void SetLevel(int value) { level_ = value; }
  std::shared_ptr<Node> chain;
  int gold = 0;

 private:
  int level_ = 0;
};
// The described registrar that Init looks for.
struct Registrar {
  static inline std::atomic<int> calls{0};
  static void Init() { ++calls; }
};

}  // namespace RegTest

NET_TYPE(RegTest::NoTemplate, "RegTest.NoTemplate") {
  // Carries the mark and an id, but not the accessors that SyncVarField would supply, so
  // registration finds a marked member it cannot read or write.
  b.Class().Field("hp", &RegTest::NoTemplate::hp).Mark("SyncVar", {}, {{"id", Net::Rt::Object(1)}});
}
NET_TYPE(RegTest::OneParamHook, "RegTest.OneParamHook") {
  b.Class();
  Net::Share::SyncVarField(b, "hp", &RegTest::OneParamHook::hp, {.id = 1, .hook = "OnHp"});
  b.Method("OnHp", &RegTest::OneParamHook::OnHp);
}
NET_TYPE(RegTest::MissingHook, "RegTest.MissingHook") {
  b.Class();
  // Names a hook that is not described as a method. Registration reports it with the same message
  // as a hook with the wrong number of parameters.
  Net::Share::SyncVarField(b, "hp", &RegTest::MissingHook::hp, {.id = 1, .hook = "OnHp"});
}
NET_TYPE(RegTest::WrongTypeHook, "RegTest.WrongTypeHook") {
  b.Class();
  // The hook is named before OnHp is described. The name is resolved later, at registration, which
  // is why this type fails on the parameter types and not as a missing hook.
  Net::Share::SyncVarField(b, "hp", &RegTest::WrongTypeHook::hp, {.id = 1, .hook = "OnHp"});
  b.Method("OnHp", &RegTest::WrongTypeHook::OnHp);
}
NET_TYPE(RegTest::EmptyVariable, "RegTest.EmptyVariable") {
  // A SyncVariable member is described as a plain field, without a mark or an id here: the id sits
  // in the variable itself, so an empty pointer leaves nothing to register.
  b.Class().Field("mp", &RegTest::EmptyVariable::mp);
}
NET_TYPE(RegTest::Unit, "RegTest.Unit") {
  b.Class();
  Net::Share::SyncVarField(b, "armor", &RegTest::Unit::armor, {.id = 1});
}
NET_TYPE(RegTest::Node, "RegTest.Node") { b.Class().Field("next", &RegTest::Node::next); }
NET_TYPE(RegTest::Knight, "RegTest.Knight") {
  using RegTest::Knight;
  // The base brings armor with id 1, so Knight's own ids start at 2; ids have to be unique within
  // one map.
  b.Class().Base<RegTest::Unit>();
  Net::Share::SyncVarProperty(b, "Level", &Knight::Level, &Knight::SetLevel, {.id = 2});
  Net::Share::SyncVarField(b, "chain", &Knight::chain, {.id = 3});
  Net::Share::SyncVarField(b, "gold", &Knight::gold, {.id = 4});
}
// The described name differs from the C++ name, and it is the described one under which Init has
// to find this type.
NET_TYPE(RegTest::Registrar, "SyncVarGetSetHelperGenerate") {
  b.Class().Method("Init", &RegTest::Registrar::Init);
}

namespace {

using Net::Helper::SyncVarHelper;
using Net::Share::SyncVarMap;
using Bytes = std::vector<std::uint8_t>;

// Registers a new T in a map of its own, so the id 1 that several types share cannot clash.
// Returns the exception's text, or "registered" when none was thrown, so that a type accepted by
// mistake shows up as a plain mismatch.
template <typename T>
std::string RegistrationFailure() {
  SyncVarMap map;
  try {
    SyncTest::Register(map, Net::Rt::Object(std::make_shared<T>()));
  } catch (const std::exception& e) {
    return Net::Rt::Describe(e);
  }
  return "registered";
}

TEST(SyncVarRegistrationTest, BadMembersFailTheRegistration) {
  struct Case {
    const char* what;
    std::string failure;
    std::string expected;
  } cases[] = {
      {"marked without a template", RegistrationFailure<RegTest::NoTemplate>(),
       "System.Exception: "
       "请使用ventor菜单Corvane/Network/InvokeHelper工具生成字段，属性同步辅助类!"},
      {"hook of one parameter", RegistrationFailure<RegTest::OneParamHook>(),
       "System.Exception: RegTest.OneParamHook.OnHp 方法必须有两个参数, 第一个是oldValue, "
       "第二个是newValue!"},
      {"hook that is missing", RegistrationFailure<RegTest::MissingHook>(),
       "System.Exception: RegTest.MissingHook.OnHp 方法必须有两个参数, 第一个是oldValue, "
       "第二个是newValue!"},
      {"hook of other types", RegistrationFailure<RegTest::WrongTypeHook>(),
       "System.ArgumentException: Cannot bind to the target method because its signature is not "
       "compatible with that of the delegate type."},
      {"SyncVariable member holding nothing", RegistrationFailure<RegTest::EmptyVariable>(),
       "System.NullReferenceException: RegTest.EmptyVariable.mp holds no SyncVariable"},
  };
  // The registrations have already run while the table was built; this loop only compares. The
  // texts are matched whole, so a change of wording, type name or member name in the library
  // breaks a case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.failure, c.expected);
  }
}

TEST(SyncVarRegistrationTest, BaseMembersAndPropertiesRegister) {
  SyncVarMap from, to;
  auto a = std::make_shared<RegTest::Knight>();
  auto b = std::make_shared<RegTest::Knight>();
  SyncTest::Register(from, Net::Rt::Object(a));
  SyncTest::Register(to, Net::Rt::Object(b));
  // One record from Unit and three from Knight: armor, Level, chain and gold.
  ASSERT_EQ(from.Count(), 4);  // armor from the base's template
  a->armor = 3;
  a->SetLevel(8);
  SyncVarHelper::SyncVarHandler(to, *SyncVarHelper::CheckSyncVar(true, from));
  EXPECT_EQ(b->armor, 3);
  EXPECT_EQ(b->Level(), 8);
}

// Encoding the chain fails partway, after bytes may have been written. These must be taken back
// completely, because gold (id 4) follows chain (id 3) in the body and would otherwise be misread.
// The failed value counts as dealt with: the second check neither retries nor logs it again until
// the member changes.
TEST(SyncVarRegistrationTest, UnencodableValueIsCutOutWholeAndLoggedOnce) {
  Net::Test::LogRecorder log;
  SyncVarMap from, to;
  auto a = std::make_shared<RegTest::Knight>();
  auto b = std::make_shared<RegTest::Knight>();
  SyncTest::Register(from, Net::Rt::Object(a));
  SyncTest::Register(to, Net::Rt::Object(b));
  a->chain = std::make_shared<RegTest::Node>();
  a->chain->next = a->chain;  // a cycle never ends
  a->armor = 1;
  a->gold = 2;
  const auto body = SyncVarHelper::CheckSyncVar(true, from);
  ASSERT_TRUE(body.has_value());
  SyncVarHelper::SyncVarHandler(to, *body);  // readable: the records around it are whole
  EXPECT_EQ(b->armor, 1);
  EXPECT_EQ(b->gold, 2);
  EXPECT_EQ(b->chain, nullptr);
  EXPECT_EQ(log.CountStartingWith("序列化:ID: 3 authorize: True target: Knight.chain出错"), 1);
  EXPECT_EQ(SyncVarHelper::CheckSyncVar(true, from), std::nullopt);
  EXPECT_EQ(log.CountStartingWith("序列化:"), 1);
  // Has to come before the next line. The node points to itself, so once chain refers to another
  // node, the old one could no longer be reached through it and would keep itself alive.
  a->chain->next = nullptr;  // now it encodes, once changed again
  a->chain = std::make_shared<RegTest::Node>();
  EXPECT_TRUE(SyncVarHelper::CheckSyncVar(true, from).has_value());
}

TEST(SyncVarGetSetHelperTest, InitCallsTheDescribedRegistrar) {
  Net::Rt::TypeOf<RegTest::Registrar>();
  // The counter is static and lasts as long as the process, so the test compares with the count
  // before the call rather than with 1.
  const int before = RegTest::Registrar::calls;
  Net::Helper::SyncVarGetSetHelper::Init();
  EXPECT_EQ(RegTest::Registrar::calls, before + 1);
}

TEST(SyncVarGetSetHelperTest, DynamicalCompilationIsNotOffered) {
  Net::Test::TempFolder folder;
  std::vector<std::string> lines;
  const auto log = [&](const std::string& line) { lines.push_back(line); };
  const std::string path = folder.File("SyncVarGetSetHelperGenerate.cs");
  Net::Helper::SyncVarGetSetHelper::DynamicalCompilation(path, {}, "Game", log);
  EXPECT_TRUE(lines.empty());  // no file: nothing to say
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // second call looks for the file.
  std::ofstream(path) << "/** class SyncVarGetSetHelperGenerate {} */";
  Net::Helper::SyncVarGetSetHelper::DynamicalCompilation(path, {}, "Game", log);
  // An existing file gives exactly one line, which must name the path; the rest of its wording is
  // left open.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(path), std::string::npos);
}

TEST(SyncVarHelperTest, ALEqualsComparesCountsThenElements) {
  const std::vector<int> empty, one = {1}, oneToo = {1}, two = {1, 2};
  const Net::Rt::List<std::string> texts({"a", "b"}), textsToo({"a", "b"}), other({"a", "c"});
  EXPECT_TRUE(SyncVarHelper::ALEquals(&empty, &empty));
  // Two null lists are equal, but null and empty are not, in either order. The type is spelled out
  // because it cannot be deduced from nullptr.
  EXPECT_TRUE(SyncVarHelper::ALEquals<std::vector<int>>(nullptr, nullptr));
  EXPECT_FALSE(SyncVarHelper::ALEquals<std::vector<int>>(&empty, nullptr));
  EXPECT_FALSE(SyncVarHelper::ALEquals<std::vector<int>>(nullptr, &empty));
  EXPECT_TRUE(SyncVarHelper::ALEquals(&one, &oneToo));
  EXPECT_FALSE(SyncVarHelper::ALEquals(&one, &two));
  EXPECT_TRUE(SyncVarHelper::ALEquals(&texts, &textsToo));
  EXPECT_FALSE(SyncVarHelper::ALEquals(&texts, &other));
  const std::vector<float> nan = {std::numeric_limits<float>::quiet_NaN()};
  EXPECT_TRUE(SyncVarHelper::ALEquals(&nan, &nan));  // each element's own Equals
}

TEST(SyncVarHelperTest, CheckIsClassFindsReferenceFields) {
  struct Case {
    const Net::Rt::Type* type;
    bool reference;
  } cases[] = {
      {Net::Rt::TypeOf<Net::Vector3>(), false},  // floats only
      {Net::Rt::TypeOf<RegTest::Unit>(), false},
      {Net::Rt::TypeOf<RegTest::Node>(), true},          // a class field
      {Net::Rt::TypeOf<SyncTest::Hero>(), true},         // the SyncVariable member
      {Net::Rt::TypeOf<Net::Share::Operation>(), true},  // its byte array
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type->FullName());
    // Starts at 0 for each type, so no depth is carried over from the previous case.
    std::int32_t layer = 0;
    EXPECT_EQ(SyncVarHelper::CheckIsClass(c.type, layer, true), c.reference);
  }
}

}  // namespace
