/*
 * Checks the helpers that cut a float toward zero onto a decimal grid, first on bare numbers and
 * vectors and then through transforms that are moved and turned by cut amounts. Results that land
 * on the grid are compared exactly, because a cut value must equal the nearest float of its
 * decimal form. The last test covers component-wise multiplication and the mapping of a point in a
 * rectangle to axis values.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "core/math/FPExtend.h"
#include "core/math/OtherExtend.h"
#include "core/math/RectExt.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace {

using Net::FPExtend;
namespace Engine = VentorEngine;

constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(FPExtendTest, ToFloatTruncatesTowardZeroOnTheGrid) {
  struct Case {
    float value, num, expected;
  };
  // With num 100, 1.239 is scaled to 123.9, cut to 123 and scaled back to 1.23. NaN gives 0.
  const Case cases[] = {
      {1.239f, 100, 1.23f},
      {-1.239f, 100, -1.23f},  // truncation, not rounding down
      {0.999f, 10, 0.9f},
      {5, 1, 5},
      {std::numeric_limits<float>::quiet_NaN(), 100, 0},
      {1e30f, 1, 2147483647.0f},  // saturates at the int32 range
      {-1e30f, 1, -2147483648.0f},
      {kInf, 1, -2147483648.0f},  // +infinity cuts to the int32 minimum
      {-kInf, 1, -2147483648.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(FPExtend::ToFloat(c.value, c.num), c.expected);
  }
  const Engine::Vector3 v = FPExtend::ToVector3({1.239f, -2.555f, 3}, 10);
  EXPECT_EQ(v.x, 1.2f);
  EXPECT_EQ(v.y, -2.5f);
  EXPECT_EQ(v.z, 3);
  EXPECT_EQ(FPExtend::ToVector3Int({1.9f, -1.9f, kInf}),
            Engine::Vector3Int(1, -1, -2147483647 - 1));
}

TEST(FPExtendTest, TranslateAndRotateStayOnTheGrid) {
  Engine::World world;
  auto t = Engine::GameObject::Create("mover")->transform();
  // The turn has to come before the move: the step is given in local space, so a local +z step
  // then travels along world +x.
  t->Rotate(0, 90, 0);
  FPExtend::FPTranslate(t, 0, 0, 1.2345f, 100);
  // Forward turned to +x: the step is cut to 1.23, then the position again.
  EXPECT_EQ(t->position().x, 1.23f);
  EXPECT_NEAR(t->position().z, 0, 1e-6);
  FPExtend::FPTranslate(t, Engine::Vector3(0, 0.019f, 0), 100);
  EXPECT_EQ(t->position().y, 0.01f);

  auto r = Engine::GameObject::Create("rotor")->transform();
  FPExtend::FPRotate(r, 0, 90, 0, 1000);
  const Engine::Quaternion q = r->rotation();
  EXPECT_EQ(q.y, 0.707f);  // 0.70710677 cut to three places
  EXPECT_EQ(q.w, 0.707f);
  EXPECT_EQ(q.x, 0);
}

TEST(OtherExtendTest, MultiplyAndPointToAxis) {
  const Engine::Vector3 p = Net::OtherExtend::Multiply({1, 2, 3}, {4, 5, 6});
  EXPECT_EQ(p, Engine::Vector3(4, 10, 18));
  // The rectangle's centre is (5, 10) and its half size (5, 10), so y = 5 gives (5 - 10) / 10 =
  // -0.5.
  const Engine::Vector2 axis = Net::RectExt::PointToAxis({0, 0, 10, 20}, {5, 5});
  EXPECT_EQ(axis.x, 0);
  EXPECT_EQ(axis.y, -0.5f);
  // Unclamped this would be (9, -1.5); both axes are limited to the range -1 to 1.
  const Engine::Vector2 corner = Net::RectExt::PointToAxis({0, 0, 10, 20}, {50, -5});
  EXPECT_EQ(corner.x, 1);
  EXPECT_EQ(corner.y, -1);
}

}  // namespace
