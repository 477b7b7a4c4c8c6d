#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "components/ARPGcamera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

namespace {

using Net::Component::ARPGcamera;
using VentorEngine::Input;
using VentorEngine::KeyCode;
using VentorEngine::Vector3;

class ARPGcameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    VentorEngine::Time::Reset();
    target = VentorEngine::GameObject::Create("hero")->transform();
    target->position({5, 0, -2});
    camera = VentorEngine::GameObject::Create("camera")->AddComponent<ARPGcamera>();
    camera->target = target;
  }
  void TearDown() override { Input::Reset(); }

  // The camera sits `distance` from the point it looks at, behind it along
  // its own forward axis.
  void ExpectPlaced() {
    const Vector3 lookAt = target->position() + Vector3(0, camera->targetHeight, 0);
    const Vector3 own = camera->transform()->position();
    EXPECT_NEAR(Vector3::Distance(own, lookAt), camera->distance, 1e-3f);
    const Vector3 along = (lookAt - own).normalized();
    const Vector3 forward = camera->transform()->rotation() * Vector3::forward;
    EXPECT_NEAR(Vector3::Dot(along, forward), 1.0f, 1e-4f);
  }

  VentorEngine::World world;
  std::shared_ptr<VentorEngine::Transform> target;
  std::shared_ptr<ARPGcamera> camera;
};

TEST_F(ARPGcameraTest, PitchAndDistanceStayWithinTheirLimits) {
  Input::SetKey(KeyCode::Mouse1, true);
  struct Step {
    float mouseY, scroll;
    float pitch, distance;  // after the frame
  };
  const Step steps[] = {
      {-100, 0, 70, 4},    // far past the upper limit
      {1, 0, 67.6f, 4},    // 1 * 120 * 0.02 back down
      {100, 0, -10, 4},    // past the lower limit
      {0, 100, -10, 1},    // zoomed in past the minimum
      {0, -100, -10, 20},  // and out past the maximum
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.pitch);
    Input::SetAxis("Mouse Y", s.mouseY);
    Input::SetAxis("Mouse ScrollWheel", s.scroll);
    world.Step(0.1f);
    EXPECT_NEAR(camera->y, s.pitch, 1e-4f);
    EXPECT_FLOAT_EQ(camera->distance, s.distance);
    ExpectPlaced();
  }
}

TEST_F(ARPGcameraTest, TurnsOnlyWhileTheKeyIsHeldUnlessItHasNone) {
  Input::SetAxis("Mouse X", 1);
  Input::SetAxis("Mouse Y", -1);
  world.Step();
  EXPECT_FLOAT_EQ(camera->x, 20);
  EXPECT_FLOAT_EQ(camera->y, 0);
  ExpectPlaced();

  Input::SetKey(KeyCode::Mouse1, true);
  world.Step();
  EXPECT_FLOAT_EQ(camera->x, 30);  // 1 * 500 * 0.02
  EXPECT_NEAR(camera->y, 2.4f, 1e-5f);

  Input::SetKey(KeyCode::Mouse1, false);
  camera->key = KeyCode::None;
  for (int i = 0; i < 40; ++i) world.Step();
  EXPECT_FLOAT_EQ(camera->x, 430);  // the yaw is never wrapped
  ExpectPlaced();
  const VentorEngine::Quaternion aim = VentorEngine::Quaternion::Euler(camera->y - 8, 430, 0);
  EXPECT_TRUE(camera->aim == aim);
}

TEST_F(ARPGcameraTest, DoesNothingWithoutATarget) {
  camera->target = nullptr;
  Input::SetKey(KeyCode::Mouse1, true);
  Input::SetAxis("Mouse X", 1);
  camera->transform()->position({9, 9, 9});
  world.Step();
  EXPECT_FLOAT_EQ(camera->x, 20);
  EXPECT_FLOAT_EQ(camera->transform()->position().x, 9);

  // A destroyed target counts as none, though the camera still holds it.
  camera->target = target;
  VentorEngine::Object::Destroy(target->gameObject());
  world.Step();  // destroyed at the end of this frame
  const float yaw = camera->x;
  world.Step();
  EXPECT_FLOAT_EQ(camera->x, yaw);
}

TEST(ARPGcameraClampAngleTest, WrapsOnceThenClamps) {
  struct Case {
    float angle, min, max, expected;
  };
  const Case cases[] = {
      {-370, -10, 70, -10},   {400, -10, 70, 40},      {30, -10, 70, 30},
      {-400, -360, 360, -40}, {720, -1000, 1000, 360}, {-360, -1000, 1000, -360},
      {100, -10, 70, 70},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    EXPECT_FLOAT_EQ(ARPGcamera::ClampAngle(c.angle, c.min, c.max), c.expected);
  }
}

}  // namespace
