/*
 * Checks AssemblyHelper in both directions: from a runtime type name to the registered type, and
 * from a type to its name as source text. Two small Game types are registered for it, and
 * ErrorLines captures the error log so that failed lookups can be counted. Lookups go through
 * static caches, so the tests that call GetType clear them first.
 */
#include "core/helpers/AssemblyHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/log/NDebug.h"
#include "platform/runtime/List.h"
#include "platform/runtime/TypeBuilder.h"

namespace Game {
struct Hero {
  int hp = 0;
  bool operator==(const Hero&) const = default;
};
struct Outer {
  struct Inner {
    int x = 0;
  };
};
}  // namespace Game
NET_TYPE(Game::Hero, "Game.Hero") { b.Class().Field("hp", &Game::Hero::hp); }
// A nested type is registered with "+" between outer and inner name; GetTypeName turns that into
// "." as the last test shows.
NET_TYPE(Game::Outer::Inner, "Game.Outer+Inner") { b.Field("x", &Game::Outer::Inner::x); }

namespace {

using Net::Event::NDebug;
using Net::Helper::AssemblyHelper;

// Collects error lines for the duration of a test.
class ErrorLines {
 public:
  // The handler captures this object, so the object has to stay where it was built; the destructor
  // unregisters the same handler.
  ErrorLines() : handler_([this](const std::string& line) { lines.push_back(line); }) {
    NDebug::AddLogErrorHandle(handler_);
  }
  ~ErrorLines() { NDebug::RemoveLogErrorHandle(handler_); }
  std::vector<std::string> lines;

 private:
  NDebug::LogAction handler_;
};

TEST(AssemblyHelperTest, ResolvesPlainGenericAndArrayNames) {
  AssemblyHelper::ClearCaches();
  using Net::Rt::TypeOf;
  EXPECT_EQ(AssemblyHelper::GetType("System.Int32"), TypeOf<std::int32_t>());
  EXPECT_EQ(AssemblyHelper::GetType("System.Int32[]"), TypeOf<std::vector<std::int32_t>>());
  EXPECT_EQ(AssemblyHelper::GetType("Game.Hero"), TypeOf<Game::Hero>());
  const auto* list = TypeOf<Net::Rt::List<std::int32_t>>();
  EXPECT_EQ(AssemblyHelper::GetType("System.Collections.Generic.List`1[System.Int32]"), list);
  // The repeated lookup has to give the same type pointer as the first.
  EXPECT_EQ(AssemblyHelper::GetType("System.Collections.Generic.List`1[System.Int32]"), list);
}

TEST(AssemblyHelperTest, UnknownNamesAreLoggedEveryTimeAndNeverCreated) {
  AssemblyHelper::ClearCaches();
  ErrorLines errors;
  EXPECT_EQ(AssemblyHelper::GetType("Game.Nowhere"), nullptr);
  EXPECT_EQ(AssemblyHelper::GetType("Game.Nowhere"), nullptr);
  // Two failed lookups of one name give two lines: a miss that is already known is still logged.
  ASSERT_EQ(errors.lines.size(), 2u);
  EXPECT_NE(errors.lines[0].find("找不到类型:Game.Nowhere, 类型太复杂时需要使用 "
                                 "AssemblyHelper.AddFindType(type) 标记后面要查找的类"),
            std::string::npos);
  // A generic over an unknown argument: the inner and the outer name fail.
  errors.lines.clear();
  EXPECT_EQ(AssemblyHelper::GetType("System.Collections.Generic.List`1[Game.Nowhere2]"), nullptr);
  EXPECT_EQ(errors.lines.size(), 2u);
}

TEST(AssemblyHelperTest, MissCacheIsBounded) {
  AssemblyHelper::ClearCaches();
  ErrorLines errors;
  for (std::size_t i = 0; i < AssemblyHelper::MaxNotTypes + 50; ++i)
    EXPECT_EQ(AssemblyHelper::GetType("Peer.Sent" + std::to_string(i)), nullptr);
  // Still answers and logs after the cap; nothing grows past it.
  EXPECT_EQ(AssemblyHelper::GetType("Peer.Sent0"), nullptr);
  // One line per lookup: MaxNotTypes + 50 from the loop, plus the repeated "Peer.Sent0", makes
  // MaxNotTypes + 51.
  EXPECT_EQ(errors.lines.size(), AssemblyHelper::MaxNotTypes + 51);
}

TEST(AssemblyHelperTest, AddFindTypeMakesAnyNameFindable) {
  AssemblyHelper::ClearCaches();
  ErrorLines errors;
  AssemblyHelper::AddFindType(Net::Rt::TypeOf<Game::Hero>());
  EXPECT_EQ(AssemblyHelper::GetType("Game.Hero"), Net::Rt::TypeOf<Game::Hero>());
  EXPECT_TRUE(errors.lines.empty());
}

TEST(AssemblyHelperTest, WritesTypesAsSourceText) {
  using Net::Rt::TypeOf;
  EXPECT_EQ(AssemblyHelper::GetTypeName(TypeOf<std::vector<std::int32_t>>()), "System.Int32[]");
  EXPECT_EQ(AssemblyHelper::GetTypeName(TypeOf<Net::Rt::List<std::string>>()),
            "System.Collections.Generic.List<System.String>");
  EXPECT_EQ(AssemblyHelper::GetTypeName(TypeOf<Game::Outer::Inner>()), "Game.Outer.Inner");
  // The "global::" prefix lands on Game.Hero but not on the System list type around it.
  EXPECT_EQ(
      AssemblyHelper::GetTypeName(TypeOf<Net::Rt::List<Game::Hero>>(), "", "", "global::", ""),
      "System.Collections.Generic.List<global::Game.Hero>");
  // Shows where each pair of texts goes: "N(" and ")" enclose the element name, giving
  // N(Game.Hero), then "A<" and ">" enclose the whole array, brackets included.
  EXPECT_EQ(AssemblyHelper::GetTypeName(TypeOf<std::vector<Game::Hero>>(), "", "", "N(", ")", "",
                                        "", "A<", ">"),
            "A<N(Game.Hero)[]>");
}

}  // namespace
