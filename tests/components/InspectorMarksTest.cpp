/*
 * Registers an enumeration and a struct with the runtime's type descriptions, attaches marks to
 * the struct's fields and checks that the marks can be found again by member and mark name. The
 * NET_TYPE blocks supply the names that the test later looks up, so the strings in both places
 * must agree.
 */
#include <string>

#include <gtest/gtest.h>

#include "components/DisplayOnly.h"
#include "components/EnumFlags.h"
#include "platform/runtime/TypeBuilder.h"

namespace InspectorMarksTestTypes {

enum class Layers : int { None = 0, Ground = 1, Water = 2 };

struct Hero {
  int hp = 0;
  int mana = 0;
  Layers layers = Layers::None;
};

}  // namespace InspectorMarksTestTypes

NET_TYPE(InspectorMarksTestTypes::Layers, "Game.InspectedLayers") {}
NET_TYPE(InspectorMarksTestTypes::Hero, "Game.InspectedHero") {
  using H = InspectorMarksTestTypes::Hero;
  // Values() supplies the arguments stored with the mark, and FromMark rebuilds the DisplayOnly
  // from them.
  b.Field("hp", &H::hp).Mark(DisplayOnly::MarkName, DisplayOnly{"Hit points"}.Values());
  b.Field("mana", &H::mana).Mark(DisplayOnly::MarkName, DisplayOnly{}.Values());
  b.Field("layers", &H::layers).Mark(EnumFlags::MarkName);
}

namespace {

TEST(InspectorMarksTest, MarksReadBackFromTheTypesDescription) {
  const Net::Rt::Type* type = Net::Rt::TypeOf<InspectorMarksTestTypes::Hero>();
  const auto* hp = type->FindMember("hp")->FindMark(DisplayOnly::MarkName);
  const auto* mana = type->FindMember("mana")->FindMark(DisplayOnly::MarkName);
  ASSERT_TRUE(hp && mana);
  EXPECT_EQ(DisplayOnly::FromMark(*hp).text, "Hit points");
  EXPECT_EQ(DisplayOnly::FromMark(*mana).text, "");
  EXPECT_TRUE(type->FindMember("layers")->HasMark(EnumFlags::MarkName));
  // Marks belong to a single field, so the one on layers must not show up on hp.
  EXPECT_FALSE(type->FindMember("hp")->HasMark(EnumFlags::MarkName));
}

}  // namespace
