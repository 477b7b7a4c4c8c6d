// The engine enumerations the animation wrappers carry are described types,
// named as the engine names them.
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/AnimationCullingType.h"
#include "platform/engine/AnimatorCullingMode.h"
#include "platform/engine/AnimatorUpdateMode.h"
#include "platform/engine/AvatarIKGoal.h"
#include "platform/engine/AvatarIKHint.h"
#include "platform/engine/HumanBodyBones.h"
#include "platform/engine/PlayMode.h"
#include "platform/engine/QueueMode.h"
#include "platform/engine/WrapMode.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Type.h"

namespace {

using namespace VentorEngine;

// One row for each enumeration. The sample is a value boxed in an Object, so a row checks the
// description reached from the static type and the one reached from a value at run time. The
// sample text must be the enumerator's name, not its number.
struct Case {
  const Net::Rt::Type* type;
  const char* fullName;
  Net::Rt::Object sample;
  const char* sampleText;
  std::size_t values;
};

TEST(EngineEnumsTest, NineEnumerationsAreDescribedWithTheirValues) {
  const Case cases[] = {
      {Net::Rt::TypeOf<AnimatorUpdateMode>(), "VentorEngine.AnimatorUpdateMode",
       Net::Rt::Object(AnimatorUpdateMode::AnimatePhysics), "AnimatePhysics", 3},
      {Net::Rt::TypeOf<AnimatorCullingMode>(), "VentorEngine.AnimatorCullingMode",
       Net::Rt::Object(AnimatorCullingMode::CullCompletely), "CullCompletely", 3},
      {Net::Rt::TypeOf<AvatarIKGoal>(), "VentorEngine.AvatarIKGoal",
       Net::Rt::Object(AvatarIKGoal::RightHand), "RightHand", 4},
      {Net::Rt::TypeOf<AvatarIKHint>(), "VentorEngine.AvatarIKHint",
       Net::Rt::Object(AvatarIKHint::LeftElbow), "LeftElbow", 4},
      {Net::Rt::TypeOf<HumanBodyBones>(), "VentorEngine.HumanBodyBones",
       Net::Rt::Object(HumanBodyBones::UpperChest), "UpperChest", 56},
      {Net::Rt::TypeOf<WrapMode>(), "VentorEngine.WrapMode", Net::Rt::Object(WrapMode::PingPong),
       "PingPong", 6},
      {Net::Rt::TypeOf<AnimationCullingType>(), "VentorEngine.AnimationCullingType",
       Net::Rt::Object(AnimationCullingType::BasedOnUserBounds), "BasedOnUserBounds", 4},
      {Net::Rt::TypeOf<PlayMode>(), "VentorEngine.PlayMode", Net::Rt::Object(PlayMode::StopAll),
       "StopAll", 2},
      {Net::Rt::TypeOf<QueueMode>(), "VentorEngine.QueueMode", Net::Rt::Object(QueueMode::PlayNow),
       "PlayNow", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fullName);
    EXPECT_EQ(c.type->FullName(), c.fullName);
    EXPECT_TRUE(c.type->IsEnum());
    // The underlying type has to be a 32-bit int, which keeps the casts to int elsewhere in these
    // tests lossless.
    EXPECT_EQ(c.type->UnderlyingType(), Net::Rt::TypeOf<std::int32_t>());
    // The count takes in end markers as well: HumanBodyBones has 56 because LastBone is listed
    // with the bones.
    EXPECT_EQ(c.type->EnumValues().size(), c.values);
    // Compares pointers, so boxing must lead to the very same descriptor as TypeOf, not to an
    // equal copy.
    EXPECT_EQ(c.sample.Type(), c.type);
    EXPECT_EQ(c.sample.ToString(), c.sampleText);
  }
  // A count alone would miss shifted numbers, so two values near the end of the longest list are
  // pinned. With 56 values, LastBone at 55 fits numbering from 0 without gaps.
  EXPECT_EQ(static_cast<int>(HumanBodyBones::RightLittleDistal), 53);
  EXPECT_EQ(static_cast<int>(HumanBodyBones::LastBone), 55);
}

}  // namespace
