#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "platform/runtime/Exceptions.h"

namespace {

using Net::Vector2;
using Net::Vector3;
using Net::Vector4;
namespace Engine = VentorEngine;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(Vector3Test, FrameworkEqualityIsLooseAndEngineEqualityIsTight) {
  struct Case {
    Vector3 v;
    bool equalToFrameworkZero;
  };
  const Case cases[] = {
      {{0.1f, 0.1f, 0}, true},      // squared distance 0.02
      {{0.1f, 0.1f, 0.1f}, false},  // 0.030000001 in single precision
      {{0.2f, 0, 0}, false},        // 0.04
      {{0.001f, 0, 0}, true},       // 1e-6: loose yes, tight no
      {{0, 0, 0}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v.ToString("R"));
    EXPECT_EQ(c.v == Vector3::zero, c.equalToFrameworkZero);
    EXPECT_EQ(c.v != Vector3::zero, !c.equalToFrameworkZero);
    const bool exactZero = c.v.x == 0 && c.v.y == 0 && c.v.z == 0;
    // Against the engine's vector only a squared distance below 1e-10 counts,
    // whichever side the engine vector is on.
    EXPECT_EQ(c.v == Engine::Vector3::zero, exactZero);
    EXPECT_EQ(Engine::Vector3::zero == c.v, exactZero);
    EXPECT_EQ(c.v != Engine::Vector3::zero, !exactZero);
  }
  EXPECT_TRUE(Vector3(0.000001f, 0, 0) == Engine::Vector3(0, 0, 0));  // 1e-12
  EXPECT_FALSE(Vector3(0.00002f, 0, 0) == Engine::Vector3(0, 0, 0));  // 4e-10
}

TEST(Vector3Test, NaNIsUnequalToEverythingUnderEveryApproximateTest) {
  const Vector3 n(kNaN, 0, 0);
  EXPECT_FALSE(n == n);
  EXPECT_TRUE(n != n);
  EXPECT_FALSE(n == Engine::Vector3(kNaN, 0, 0));
  EXPECT_FALSE(Vector2(kNaN, 0) == Vector2(kNaN, 0));
  EXPECT_FALSE(Vector4(0, 0, 0, kNaN) == Vector4(0, 0, 0, kNaN));
  // The managed Equals is exact and holds NaN equal to itself.
  EXPECT_TRUE(n.Equals(n));
  EXPECT_EQ(n.GetHashCode(), Vector3(kNaN, 0, 0).GetHashCode());
  EXPECT_TRUE(Vector3(0, 0, 0).Equals(Vector3(-0.0f, 0, 0)));
  EXPECT_EQ(Vector3(0, 0, 0).GetHashCode(), Vector3(-0.0f, 0, 0).GetHashCode());
  EXPECT_FALSE(Vector3(0.1f, 0, 0).Equals(Vector3::zero));
}

TEST(Vector2And4Test, EqualityUsesTheTightToleranceEverywhere) {
  EXPECT_TRUE(Vector2(0.000005f, 0) == Vector2::zero);  // 2.5e-11
  EXPECT_FALSE(Vector2(0.00002f, 0) == Vector2::zero);
  EXPECT_FALSE(Vector2(0.1f, 0.1f) == Vector2::zero);
  EXPECT_TRUE(Vector2(0.000005f, 0) == Engine::Vector2(0, 0));
  EXPECT_FALSE(Engine::Vector2(0, 0) == Vector2(0.00002f, 0));
  EXPECT_TRUE(Vector4(0, 0, 0, 0.000005f) == Vector4::zero);
  EXPECT_FALSE(Vector4(0, 0, 0.1f, 0) == Vector4::zero);
  EXPECT_FALSE(Vector4(0, 0, 0.1f, 0) == Engine::Vector4(0, 0, 0, 0));
}

TEST(VectorTest, MixedArithmeticTakesTheLeftOperandsType) {
  const Vector3 f(1, 2, 3);
  const Engine::Vector3 e(10, 20, 30);
  static_assert(std::is_same_v<decltype(f + e), Vector3>);
  static_assert(std::is_same_v<decltype(e + f), Engine::Vector3>);
  static_assert(std::is_same_v<decltype(f * e), Vector3>);
  static_assert(std::is_same_v<decltype(e / f), Engine::Vector3>);
  static_assert(std::is_same_v<decltype(Vector2() - Engine::Vector2()), Vector2>);
  static_assert(std::is_same_v<decltype(Engine::Vector4() - Vector4()), Engine::Vector4>);
  EXPECT_TRUE((f + e).Equals(Vector3(11, 22, 33)));
  const Engine::Vector3 diff = e - f;
  EXPECT_EQ(diff.x, 9);
  EXPECT_EQ(diff.z, 27);
  EXPECT_TRUE((f * e).Equals(Vector3(10, 40, 90)));
  EXPECT_TRUE((e / f).x == 10 && (e / f).y == 10);
}

TEST(VectorTest, ConversionsKeepTheComponents) {
  const Engine::Vector3 e = Vector3(1.5f, -2.25f, 1e-30f);
  EXPECT_EQ(e.x, 1.5f);
  EXPECT_EQ(e.y, -2.25f);
  EXPECT_EQ(e.z, 1e-30f);
  const Vector3 back = e;
  EXPECT_TRUE(back.Equals(Vector3(1.5f, -2.25f, 1e-30f)));
  const Vector3 fromTwo = Vector2(1, 2);
  EXPECT_TRUE(fromTwo.Equals(Vector3(1, 2, 0)));
  const Vector2 dropped = Vector3(1, 2, 3);
  EXPECT_TRUE(dropped.Equals(Vector2(1, 2)));
  const Vector4 four = Vector3(1, 2, 3);
  EXPECT_TRUE(four.Equals(Vector4(1, 2, 3, 0)));
  const Vector2 fromFour = Vector4(1, 2, 3, 4);
  EXPECT_TRUE(fromFour.Equals(Vector2(1, 2)));
  const Engine::Vector4 e4 = Vector4(1, 2, 3, 4);
  EXPECT_EQ(e4.w, 4);
}

TEST(VectorTest, TextForms) {
  struct Case {
    std::string actual;
    std::string expected;
  };
  const Case cases[] = {
      {Vector2(1, 2.5f).ToString(), "(1.0, 2.5)"},
      {Vector3(1, -2, 0.25f).ToString(), "(1.0, -2.0, 0.3)"},  // F rounds half away from zero
      {Vector3(-0.04f, 0, 100).ToString(), "(0.0, 0.0, 100.0)"},
      {Vector4(1, 2, 3, 4).ToString(), "(1.0, 2.0, 3.0, 4.0)"},
      {Vector3(1, 2, 3).ToString("F2"), "(1.00, 2.00, 3.00)"},
      {Vector2(0.5f, 1).ToString(""), "(0.5, 1.0)"},  // no format: the default form
      {Vector4(1, 2, 3, 4).ToString("0.0"), "(1.0, 2.0, 3.0, 4.0)"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(VectorTest, IndexersFollowFieldOrderAndRejectOthers) {
  Vector4 v(1, 2, 3, 4);
  v[3] = 9;
  EXPECT_EQ(v.w, 9);
  EXPECT_EQ(Vector3(1, 2, 3)[2], 3);
  EXPECT_EQ(Vector2(1, 2)[1], 2);
  auto message = [](auto f) {
    try {
      f();
    } catch (const Net::Rt::IndexOutOfRangeException& e) {
      return std::string(e.what());
    }
    return std::string("no exception");
  };
  EXPECT_EQ(message([] { (void)Vector2()[2]; }), "Invalid Vector2 index!");
  EXPECT_EQ(message([] { (void)Vector3()[-1]; }), "Invalid Vector3 index!");
  EXPECT_EQ(message([] { (void)Vector4()[4]; }), "Invalid Vector4 index!");
}

TEST(VectorTest, NormalisationFormsDifferBelowTheThreshold) {
  Vector3 tiny(0.000001f, 0, 0);
  Vector3 byRef;
  Vector3::Normalize(tiny, byRef);
  EXPECT_TRUE(byRef.Equals(tiny));  // squared length below 1e-5: unchanged
  tiny.Normalize();
  EXPECT_TRUE(tiny.Equals(Vector3::zero));
  EXPECT_TRUE(Vector3::Normalize(Vector3(0.000001f, 0, 0)).Equals(Vector3::zero));

  // Between the thresholds (length 0.001 > 1e-5, squared 1e-6 < 1e-5).
  EXPECT_TRUE(Vector3(0.001f, 0, 0).normalized().Equals(Vector3(1, 0, 0)));
  EXPECT_TRUE(Vector2::Normalize(Vector2(0.001f, 0)).Equals(Vector2(0.001f, 0)));
  EXPECT_TRUE(Vector2(0.001f, 0).normalized().Equals(Vector2(1, 0)));
  Vector4 four;
  Vector4::Normalize(Vector4(0, 0, 0, 0.001f), four);
  EXPECT_TRUE(four.Equals(Vector4(0, 0, 0, 0.001f)));

  EXPECT_TRUE(Vector3(3, 0, 4).normalized().Equals(Vector3(0.6f, 0, 0.8f)));
  EXPECT_TRUE(Vector3(kNaN, 0, 0).normalized().Equals(Vector3::zero));
}

TEST(VectorTest, AnglesAndProjections) {
  EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::up), 0);
  EXPECT_NEAR(Vector3::Angle(Vector3::right, Vector3::up), 90, 1e-4);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::right, Vector3::forward, Vector3::up), -90, 1e-4);
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90, 1e-4);
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::up, Vector2::right), -90, 1e-4);
  EXPECT_NEAR(Vector3::AngleBetween(Vector3::right, Vector3::up), 1.5707964f, 1e-6);

  EXPECT_TRUE(Vector3::Project(Vector3(1, 1, 0), Vector3(0.001f, 0, 0)).Equals(Vector3::zero));
  EXPECT_TRUE(Vector3::Project(Vector3(3, 4, 5), Vector3(0, 2, 0)).Equals(Vector3(0, 4, 0)));
  EXPECT_TRUE(Vector3::ProjectOnPlane(Vector3(3, 4, 5), Vector3::up).Equals(Vector3(3, 0, 5)));
  EXPECT_TRUE(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up).Equals(Vector3(1, 1, 0)));
  EXPECT_TRUE(Vector3::Cross(Vector3::right, Vector3::up).Equals(Vector3::forward));

  Vector3 normal(0, 0, 2), tangent(1, 0, 1), binormal(5, 5, 5);
  Vector3::OrthoNormalize(normal, tangent, binormal);
  EXPECT_NEAR(Vector3::Dot(normal, tangent), 0, 1e-6);
  EXPECT_NEAR(Vector3::Dot(normal, binormal), 0, 1e-6);
  EXPECT_NEAR(Vector3::Dot(tangent, binormal), 0, 1e-6);
  EXPECT_NEAR(binormal.magnitude(), 1, 1e-6);
  // A tangent along the normal gets any perpendicular.
  Vector3 n2(0, 0, 1), t2(0, 0, 3);
  Vector3::OrthoNormalize(n2, t2);
  EXPECT_NEAR(Vector3::Dot(n2, t2), 0, 1e-6);
  EXPECT_NEAR(t2.magnitude(), 1, 1e-6);
}

TEST(VectorTest, InterpolationClampsExceptTheByReferenceForm) {
  EXPECT_TRUE(Vector3::Lerp(Vector3::zero, Vector3::one, 2).Equals(Vector3::one));
  Vector3 out;
  Vector3::Lerp(Vector3::zero, Vector3::one, 2, out);
  EXPECT_TRUE(out.Equals(Vector3(2, 2, 2)));
  EXPECT_TRUE(Vector2::LerpUnclamped(Vector2::zero, Vector2::one, -1).Equals(Vector2(-1, -1)));
  EXPECT_TRUE(Vector3::SmoothStep(Vector3::zero, Vector3::one, 0.5f).Equals(Vector3(0.5f)));
  EXPECT_TRUE(Vector3::SmoothStep(Vector3::zero, Vector3::one, 7).Equals(Vector3::one));
  EXPECT_TRUE(Vector3::MoveTowards(Vector3::zero, Vector3(10, 0, 0), 3).Equals(Vector3(3, 0, 0)));
  EXPECT_TRUE(Vector3::MoveTowards(Vector3::zero, Vector3(1, 0, 0), 3).Equals(Vector3(1, 0, 0)));
  EXPECT_TRUE(Vector3::ClampMagnitude(Vector3(0, 10, 0), 2).Equals(Vector3(0, 2, 0)));
  // Clamp goes to the maximum first, so a minimum above the maximum wins.
  EXPECT_TRUE(Vector3::Clamp(Vector3(5, 0, -5), Vector3(3, -1, -1), Vector3(1, 1, 1))
                  .Equals(Vector3(3, 0, -1)));
  EXPECT_TRUE(Vector3::Hermite(Vector3::zero, Vector3::zero, Vector3::one, Vector3::zero, 1)
                  .Equals(Vector3::one));
}

TEST(VectorTest, SmoothDampNeverPassesTheTarget) {
  Vector3 current(0, 0, 0);
  Vector3 velocity;
  const Vector3 target(1, 0, 0);
  for (int i = 0; i < 200; ++i) {
    current = Vector3::SmoothDamp(current, target, velocity, 0.1f, 1000, 0.1f);
    ASSERT_LE(current.x, 1.0f);
  }
  EXPECT_EQ(current.x, 1.0f);
  EXPECT_TRUE(velocity.Equals(Vector3::zero));

  // A speed limit caps the step: at most maxSpeed * smoothTime of change.
  Vector2 v2;
  const Vector2 step = Vector2::SmoothDamp(Vector2::zero, Vector2(100, 0), v2, 1, 1, 0.01f);
  EXPECT_GT(step.x, 0);
  EXPECT_LT(step.x, 0.05f);
}

}  // namespace
