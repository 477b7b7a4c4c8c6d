/*
 * Covers the quaternion type: Euler angles in degrees, products, comparison, interpolation, and
 * conversion to and from axes and matrices. A quaternion and its negative are the same rotation
 * but differ component by component, so some tests compare components and others the absolute dot
 * product, depending on whether the sign is part of the promise. Several tests fix behaviour at
 * degenerate input, such as zero quaternions, half turns and opposite directions. Other tests rely
 * on the conventions set by the Euler tests.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "core/math/Matrix4x4.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector3.h"
#include "platform/runtime/Exceptions.h"

namespace {

using Net::Matrix4x4;
using Net::Quaternion;
using Net::Vector3;
namespace Engine = VentorEngine;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << actual.ToString("R");
  EXPECT_NEAR(actual.y, expected.y, tolerance) << actual.ToString("R");
  EXPECT_NEAR(actual.z, expected.z, tolerance) << actual.ToString("R");
}

// Compares component by component, so the same rotation with the opposite sign fails.
void ExpectNear(const Quaternion& actual, const Quaternion& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << actual.ToString("R");
  EXPECT_NEAR(actual.y, expected.y, tolerance) << actual.ToString("R");
  EXPECT_NEAR(actual.z, expected.z, tolerance) << actual.ToString("R");
  EXPECT_NEAR(actual.w, expected.w, tolerance) << actual.ToString("R");
}

TEST(QuaternionTest, DefaultIsZeroNotIdentity) {
  // A default-constructed quaternion is all zeros and does not act as a rotation; start from
  // identity where no turn is wanted.
  const Quaternion q;
  EXPECT_TRUE(q == Quaternion::zero);
  EXPECT_FALSE(q == Quaternion::identity);
  EXPECT_EQ(Quaternion::identity.w, 1);
}

TEST(QuaternionTest, EulerRoundTripsAndWrapsIntoZeroTo360) {
  struct Case {
    Vector3 in;
    Vector3 out;
    float tolerance;
  };
  // Angles come back in the range 0 to 360, so -30 reads as 330. Near 90 degrees of pitch the
  // precision drops sharply, hence the wider tolerance of those rows.
  const Case cases[] = {
      {{30, 45, 60}, {30, 45, 60}, 0.00001f}, {{0, -30, 0}, {0, 330, 0}, 0.0001f},
      {{-90, 0, 0}, {270.02f, 0, 0}, 0.01f},  // single-precision m12 near -1
      {{90, 0, 0}, {89.98f, 0, 0}, 0.01f},    {{0, 0, 0}, {0, 0, 0}, 0},
      {{10, 20, 30}, {10, 20, 30}, 0.0005f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in.ToString());
    const Vector3 e = Quaternion::Euler(c.in).eulerAngles();
    ExpectNear(e, c.out, c.tolerance);
    EXPECT_GE(e.x, 0);
    EXPECT_LE(e.x, 360);
  }
  // The last two steps push the angle off exactly 90 degrees.
  EXPECT_GT(Quaternion::Euler(-90, 0, 0).eulerAngles().x, 270.0f);
  EXPECT_LT(Quaternion::Euler(90, 0, 0).eulerAngles().x, 90.0f);
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
  // Turn (0, 0, 1) about z first (no effect), then about x by 90 (to -y),
  // then about y (no effect on -y).
  const Vector3 v = Quaternion::Euler(90, 90, 90) * Vector3(0, 0, 1);
  ExpectNear(v, Vector3(0, -1, 0), 1e-6f);
  // Each axis alone matches its half-angle form.
  ExpectNear(Quaternion::Euler(0, 90, 0), Quaternion(0, 0.70710677f, 0, 0.70710677f), 1e-7f);
  const Vector3 fwd = Quaternion::Euler(0, 90, 0) * Vector3::forward;
  ExpectNear(fwd, Vector3::right, 1e-6f);
}

TEST(QuaternionTest, ProductIsTheHamiltonProduct) {
  const Quaternion i(1, 0, 0, 0), j(0, 1, 0, 0), k(0, 0, 1, 0);
  // The product does not commute: swapping the factors turns k into -k.
  EXPECT_TRUE((i * j) == k);
  EXPECT_TRUE((j * i) == -k);
  EXPECT_TRUE((i * i) == Quaternion(0, 0, 0, -1));
  // For this pair x = 4*5 + 1*8 + 2*7 - 3*6 = 24 and w = 4*8 - 1*5 - 2*6 - 3*7 = -6.
  const Quaternion a(1, 2, 3, 4), b(5, 6, 7, 8);
  // x = w1x2 + x1w2 + y1z2 - z1y2 and so on.
  EXPECT_TRUE((a * b) == Quaternion(24, 48, 48, -6));
  EXPECT_TRUE(Quaternion::Multiply(a, b) == a * b);
}

TEST(QuaternionTest, ComparisonsExactBetweenFrameworkValuesAndByDotAgainstTheEngine) {
  const Quaternion q = Quaternion::Euler(10, 20, 30);
  EXPECT_FALSE(q == -q);
  EXPECT_TRUE(q != -q);
  // Converting to the engine type selects the other operator==, which tests whether the dot
  // product is close to 1 instead of comparing components.
  const Engine::Quaternion e = q;
  EXPECT_TRUE(q == e);
  EXPECT_FALSE(-q == e);  // dot product -1
  EXPECT_FALSE(e == -q);
  // A tiny difference: unequal exactly, equal by the dot product.
  Quaternion nudged = q;
  nudged.x += 1e-7f;
  EXPECT_TRUE(nudged != q);
  EXPECT_TRUE(nudged == Engine::Quaternion(q));
  // Components that are not normalised still compare by the raw dot.
  EXPECT_FALSE(Quaternion(0, 0, 0, 0.5f) == Engine::Quaternion(0, 0, 0, 0.5f));  // dot 0.25
}

TEST(QuaternionTest, InverseUndoesARotationAndZeroIsNotGuarded) {
  const Quaternion q = Quaternion::Euler(15, 70, -40);
  ExpectNear(q * Quaternion::Inverse(q), Quaternion::identity, 1e-6f);
  const Quaternion scaled(0, 0, 0, 2);
  // The inverse is the conjugate divided by the squared length, 2 / 4 = 0.5, so it also holds for
  // quaternions that are not of unit length.
  EXPECT_TRUE(Quaternion::Inverse(scaled) == Quaternion(0, 0, 0, 0.5f));
  // A squared length of 0 leads to a division by zero, and the result is not finite. Callers have
  // to exclude zero themselves.
  const Quaternion inf = Quaternion::Inverse(Quaternion::zero);
  EXPECT_TRUE(std::isnan(inf.x) || std::isinf(inf.w));
}

TEST(QuaternionTest, LookRotationLooksFromThePositionToTheTarget) {
  const Quaternion straight =
      Quaternion::LookRotation(Vector3::zero, Vector3(0, 0, 5), Vector3::up);
  ExpectNear(straight, Quaternion::identity, 1e-6f);
  // The first two arguments are positions, not a direction: the view runs along (4, 2, 3) - (1, 2,
  // 3) = (3, 0, 0), which is right.
  const Quaternion right =
      Quaternion::LookRotation(Vector3(1, 2, 3), Vector3(4, 2, 3), Vector3::up);
  ExpectNear(right * Vector3::forward, Vector3::right, 1e-5f);
  // Looking straight back: trace -1, so the rotation reads as zero.
  EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero, Vector3::back, Vector3::up) ==
              Quaternion::zero);
}

TEST(QuaternionTest, SlerpWeightsTakeTheSignOfTheDotAndAreNotNormalised) {
  const Quaternion a = Quaternion::identity;
  const Quaternion b = Quaternion::Euler(0, 90, 0);
  ExpectNear(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0), 1e-6f);
  // -b is the same rotation: the shorter arc is still taken.
  ExpectNear(Quaternion::Slerp(a, -b, 0.5f), Quaternion::Euler(0, 45, 0), 1e-6f);
  // Nearly equal inputs blend linearly, without normalising.
  const Quaternion s = Quaternion::Slerp(Quaternion(0, 0, 0, 1), Quaternion(0, 0, 0, 2), 0.5f);
  // 0.5 * 1 + 0.5 * 2 = 1.5; a normalised result would be 1.
  EXPECT_FLOAT_EQ(s.w, 1.5f);
  ExpectNear(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0), 1e-6f);
  ExpectNear(Quaternion::Lerp(a, b, 5), b, 1e-6f);  // t clamped
}

TEST(QuaternionTest, AngleNormaliseAndMakePositive) {
  EXPECT_EQ(Quaternion::Angle(Quaternion::identity, Quaternion::identity), 0);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 90, 0)), 90, 1e-3);
  // The negated quaternion is the same rotation, so the angle stays 90 and does not become 270.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, -Quaternion::Euler(0, 90, 0)), 90, 1e-3);

  // Zero has no direction to keep, so normalising it gives the identity and avoids dividing by a
  // zero length.
  EXPECT_TRUE(Quaternion::zero.normalized() == Quaternion::identity);
  EXPECT_TRUE(Quaternion(0, 0, 0, 4).normalized() == Quaternion::identity);
  Quaternion byRef;
  // Writes the result to the second argument. The length is 5, which turns (3, 4) into (0.6, 0.8).
  Quaternion::Normalize(Quaternion(0, 3, 0, 4), byRef);
  EXPECT_TRUE(byRef == Quaternion(0, 0.6f, 0, 0.8f));

  // A small band around zero is left alone: -0.01 lies outside it and gains 360, -0.005 stays
  // negative, and 359.995 is close enough to 360 to drop to -0.005.
  const Vector3 p = Quaternion::Internal_MakePositive(Vector3(-0.01f, -0.005f, 359.995f));
  EXPECT_NEAR(p.x, 359.99f, 1e-3);
  EXPECT_EQ(p.y, -0.005f);
  EXPECT_NEAR(p.z, -0.005f, 1e-3);
}

TEST(QuaternionTest, FromToAxisAngleAndMatrixForms) {
  const Quaternion turn = Quaternion::FromToRotation(Vector3::right, Vector3::up);
  ExpectNear(turn * Vector3::right, Vector3::up, 1e-6f);
  // Opposite vectors have no unique turning axis, since their cross product is zero, yet the
  // result must still be a valid half turn.
  const Quaternion flip = Quaternion::FromToRotation(Vector3::forward, Vector3::back);
  ExpectNear(flip * Vector3::forward, Vector3::back, 1e-6f);
  EXPECT_TRUE(Quaternion::FromToRotation(Vector3::up, Vector3::up) == Quaternion::identity);

  // Axis-angle and the three-float constructor below work in radians, unlike Euler, which takes
  // degrees.
  const Quaternion aa = Quaternion::CreateFromAxisAngle(Vector3::up, 3.14159265f / 2);
  ExpectNear(aa, Quaternion::Euler(0, 90, 0), 1e-6f);
  ExpectNear(Quaternion(3.14159265f / 2, Vector3::up), aa, 0);
  ExpectNear(Quaternion(3.14159265f / 2, 0, 0), aa, 1e-6f);  // yaw about y

  // Round trips through the rotation matrix, whatever the trace.
  for (const Vector3& euler : {Vector3(0, 180, 0), Vector3(180, 0, 0), Vector3(10, 170, 5),
                               Vector3(0, 0, 179), Vector3(33, 44, 55)}) {
    SCOPED_TRACE(euler.ToString());
    // The half turns in the list give a trace of -1, where w is 0 and cannot serve as a divisor.
    // The conversion has to work from the largest component there.
    const Quaternion q = Quaternion::Euler(euler);
    const Quaternion back = Quaternion::MatrixToQuaternion(Quaternion::QuaternionToMatrix(q));
    // The way back may return the negated quaternion, so only the absolute dot product is fixed.
    EXPECT_NEAR(std::fabs(Quaternion::Dot(q, back)), 1, 1e-5);
    const Matrix4x4 m = Matrix4x4::Rotate(q);
    // The three axes are the columns of the rotation matrix, passed in the order right, up,
    // forward.
    const Quaternion axes(m.right(), m.up(), m.forward());
    EXPECT_NEAR(std::fabs(Quaternion::Dot(q, axes)), 1, 1e-5);
  }
  Quaternion set;
  set.eulerAngles(Vector3(0, 90, 0));
  // Zero tolerance: the setter must give exactly what Euler gives.
  ExpectNear(set, Quaternion::Euler(0, 90, 0), 0);
}

TEST(QuaternionTest, TextFormsAndIndexer) {
  EXPECT_EQ(Quaternion::identity.ToString(), "(0.0, 0.0, 0.0, 1.0)");
  // One decimal by default, with halves rounded away from zero: -0.25 prints as -0.3.
  EXPECT_EQ(Quaternion(0.05f, -0.25f, 1, 2).ToString(), "(0.1, -0.3, 1.0, 2.0)");
  EXPECT_EQ(Quaternion(1, 2, 3, 4).ToString("F2"), "(1.00, 2.00, 3.00, 4.00)");
  Quaternion q;
  // Index 3 is w. The quaternion starts as all zeros, so this single write makes it the identity.
  q[3] = 1;
  EXPECT_TRUE(q == Quaternion::identity);
  try {
    (void)q[4];
    // Reached only if the index was accepted; without it a missing exception would let the test
    // pass.
    FAIL();
  } catch (const Net::Rt::IndexOutOfRangeException& e) {
    EXPECT_STREQ(e.what(), "Invalid Quaternion index!");
  }
}

}  // namespace
