/*
 * Covers the 4x4 matrix and the helpers that read or change its position, rotation and scale. Two
 * orders have to be kept apart: the sixteen-value constructor takes entries row by row, while the
 * single index and the fields run column by column. Vectors are columns, so translation sits in
 * m03, m13 and m23 and the right-hand factor of a product acts first. Many tests start from the
 * Counting matrix, whose entries are all different, so that a swapped row and column cannot go
 * unnoticed.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "core/math/Matrix4Utils.h"
#include "core/math/Matrix4x4.h"
#include "core/math/Quaternion.h"
#include "platform/runtime/Exceptions.h"

namespace {

using Net::Matrix4x4;
using Net::Quaternion;
using Net::Vector3;
using Net::Vector4;
using Net::Component::Matrix4Utils;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << actual.ToString("R");
  EXPECT_NEAR(actual.y, expected.y, tolerance) << actual.ToString("R");
  EXPECT_NEAR(actual.z, expected.z, tolerance) << actual.ToString("R");
}

// Returns the text of the index exception, or a fixed phrase that matches none of the expected
// messages when nothing is thrown. Other exception types pass through. The plain function pointer
// accepts only lambdas without captures.
std::string IndexMessage(void (*f)()) {
  try {
    f();
  } catch (const Net::Rt::IndexOutOfRangeException& e) {
    return e.what();
  }
  return "no exception";
}

// Entries 0..15 in order, given row by row.
Matrix4x4 Counting() { return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}; }

TEST(Matrix4x4Test, FieldsAreDeclaredColumnByColumn) {
  const Matrix4x4 m = Counting();
  EXPECT_EQ(m.m01, 1);  // row 0, column 1
  EXPECT_EQ(m.m10, 4);
  // Index 1 is the second entry of the first column, m10, which holds 4 because the second row
  // starts with 4.
  EXPECT_EQ(m[1], 4);  // field order: m00, m10, m20, m30, m01, ...
  EXPECT_EQ(m[4], 1);
  EXPECT_EQ(m(1, 2), 6);
  EXPECT_EQ(m(3, 0), 12);
  EXPECT_TRUE(m.GetColumn(1).Equals(Vector4(1, 5, 9, 13)));
  EXPECT_TRUE(m.GetRow(1).Equals(Vector4(4, 5, 6, 7)));
  const Matrix4x4 cols(Vector4(0, 4, 8, 12), Vector4(1, 5, 9, 13), Vector4(2, 6, 10, 14),
                       Vector4(3, 7, 11, 15));
  EXPECT_TRUE(cols.Equals(m));
  Matrix4x4 set;
  // The order matters: the row first puts 1 into m20, and the column then overwrites it with 9.
  // The rest of row 2 stays, so m23 is still 4.
  set.SetRow(2, Vector4(1, 2, 3, 4));
  set.SetColumn(0, Vector4(9, 9, 9, 9));
  EXPECT_EQ(set.m20, 9);
  EXPECT_EQ(set.m23, 4);
  const Matrix4x4 zero;
  EXPECT_TRUE(zero.Equals(Matrix4x4::zero));
}

TEST(Matrix4x4Test, IndexErrorsNameWhatWasWrong) {
  EXPECT_EQ(IndexMessage([] { (void)Matrix4x4()[16]; }), "Invalid matrix index!");
  EXPECT_EQ(IndexMessage([] { (void)Matrix4x4()[-1]; }), "Invalid matrix index!");
  // A row past 3 must not alias into the next column.
  EXPECT_EQ(IndexMessage([] { (void)Matrix4x4()(4, 0); }), "Invalid matrix index!");
  EXPECT_EQ(IndexMessage([] { (void)Matrix4x4().GetColumn(4); }), "Invalid column index!");
  EXPECT_EQ(IndexMessage([] { (void)Matrix4x4().GetRow(-1); }), "Invalid row index!");
  // SetRow reports a bad row with the general matrix message, whereas GetRow has its own wording.
  EXPECT_EQ(IndexMessage([] { Matrix4x4().SetRow(4, Vector4()); }), "Invalid matrix index!");
}

TEST(Matrix4x4Test, DirectionPropertiesReadAndWriteColumns) {
  Matrix4x4 m;
  // left, back and down have no storage of their own. They read and write the negated right,
  // forward and up columns, so back(0, 0, 1) stores -1 in m22.
  m.right(Vector3(1, 2, 3));
  EXPECT_TRUE(m.left().Equals(Vector3(-1, -2, -3)));
  EXPECT_EQ(m.m10, 2);
  m.back(Vector3(0, 0, 1));
  EXPECT_EQ(m.m22, -1);
  EXPECT_EQ(m.m02, 0);
  EXPECT_TRUE(m.forward().Equals(Vector3(0, 0, -1)));
  m.down(Vector3(4, 5, 6));
  EXPECT_TRUE(m.up().Equals(Vector3(-4, -5, -6)));
}

TEST(Matrix4x4Test, ProductAndTransformsTreatVectorsAsColumns) {
  const Matrix4x4 a = Counting();
  const Matrix4x4 id = Matrix4x4::identity;
  EXPECT_TRUE((a * id).Equals(a));
  EXPECT_TRUE((id * a).Equals(a));
  const Matrix4x4 sq = a * a;
  // Row 0 of the left factor (0, 1, 2, 3) times column 0 of the right factor (0, 4, 8, 12).
  EXPECT_EQ(sq(0, 0), 0 * 0 + 1 * 4 + 2 * 8 + 3 * 12);
  EXPECT_EQ(sq(2, 1), 8 * 1 + 9 * 5 + 10 * 9 + 11 * 13);

  const Quaternion q = Quaternion::Euler(0, 90, 0);
  const Matrix4x4 trs = Matrix4x4::TRS(Vector3(1, 2, 3), q, Vector3(2, 2, 2));
  // Scale acts first, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), then (2, 0,
  // 0), then (3, 2, 3). MultiplyVector leaves out the last step and gives (2, 0, 0).
  ExpectNear(trs.MultiplyPoint3x4(Vector3(0, 0, 1)), Vector3(3, 2, 3), 1e-6f);
  ExpectNear(trs.MultiplyPoint(Vector3(0, 0, 1)), Vector3(3, 2, 3), 1e-6f);
  ExpectNear(trs.MultiplyVector(Vector3(0, 0, 1)), Vector3(2, 0, 0), 1e-6f);
  ExpectNear(Matrix4x4::Rotate(q).MultiplyVector(Vector3(0.3f, -2, 7)), q * Vector3(0.3f, -2, 7),
             1e-6f);
  // With w = 1 the translation takes part, so x agrees with the point transforms above.
  const Vector4 h = trs * Vector4(0, 0, 1, 1);
  EXPECT_NEAR(h.x, 3, 1e-6);
  EXPECT_EQ(h.w, 1);

  const Matrix4x4 t = Matrix4x4::Translate(Vector3(5, 6, 7));
  EXPECT_EQ(t.m03, 5);
  EXPECT_EQ(t.m23, 7);
  EXPECT_TRUE(t.GetRow(3).Equals(Vector4(0, 0, 0, 1)));
  EXPECT_TRUE(Matrix4x4::identity.isIdentity());
  EXPECT_FALSE(t.isIdentity());
}

TEST(Matrix4x4Test, InverseTransposeDeterminantAndDecompose) {
  const Matrix4x4 trs =
      Matrix4x4::TRS(Vector3(1, -2, 3), Quaternion::Euler(20, 30, 40), Vector3(1, 2, 3));
  EXPECT_TRUE((trs * trs.inverse()) == Matrix4x4::identity);
  // The determinant is the product of the scales, 1 * 2 * 3 = 6; rotation contributes a factor of
  // 1 and translation nothing.
  EXPECT_NEAR(trs.Determinant(), 6, 1e-4);
  EXPECT_TRUE(Matrix4x4::Transpose(Counting()).GetRow(0).Equals(Vector4(0, 4, 8, 12)));

  Vector3 scale, translation;
  Quaternion rotation;
  ASSERT_TRUE(trs.Decompose(scale, rotation, translation));
  ExpectNear(scale, Vector3(1, 2, 3), 1e-5f);
  ExpectNear(translation, Vector3(1, -2, 3), 0);
  // A quaternion and its negative describe the same rotation, so the absolute dot product is
  // compared.
  EXPECT_NEAR(std::fabs(Quaternion::Dot(rotation, Quaternion::Euler(20, 30, 40))), 1, 1e-5);
  // A zero scale on one axis leaves no direction to recover there, so Decompose returns false and
  // sets the rotation to identity.
  EXPECT_FALSE(Matrix4x4::Scale(Vector3(1, 0, 1)).Decompose(scale, rotation, translation));
  EXPECT_TRUE(rotation == Quaternion::identity);

  // These factories take radians. The three checks fix the turning direction: about y from forward
  // to right, about x from up to forward, about z from right to up.
  ExpectNear(Matrix4x4::CreateRotationY(3.14159265f / 2).MultiplyVector(Vector3::forward),
             Vector3::right, 1e-6f);
  ExpectNear(Matrix4x4::CreateRotationX(3.14159265f / 2).MultiplyVector(Vector3::up),
             Vector3::forward, 1e-6f);
  ExpectNear(Matrix4x4::CreateRotationZ(3.14159265f / 2).MultiplyVector(Vector3::right),
             Vector3::up, 1e-6f);
}

TEST(Matrix4x4Test, EqualityComparesColumnsWithTheTightTolerance) {
  Matrix4x4 a = Matrix4x4::identity;
  Matrix4x4 b = a;
  // Small enough for operator==, which allows a tolerance, but not for Equals, which compares
  // exactly. The 0.001 set later is too large for both.
  b.m12 = 0.000005f;
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a.Equals(b));
  b.m12 = 0.001f;
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a != b);
}

TEST(Matrix4x4Test, TextFormIsFourTabSeparatedRows) {
  // The default form has five decimals, and the last row ends with a line break too.
  EXPECT_EQ(Counting().ToString(),
            "0.00000\t1.00000\t2.00000\t3.00000\n"
            "4.00000\t5.00000\t6.00000\t7.00000\n"
            "8.00000\t9.00000\t10.00000\t11.00000\n"
            "12.00000\t13.00000\t14.00000\t15.00000\n");
  EXPECT_EQ(Matrix4x4::identity.ToString("F1"),
            "1.0\t0.0\t0.0\t0.0\n0.0\t1.0\t0.0\t0.0\n0.0\t0.0\t1.0\t0.0\n0.0\t0.0\t0.0\t1.0\n");
}

TEST(Matrix4UtilsTest, PositionHelpers) {
  const Matrix4x4 m = Matrix4Utils::GetPosition(Vector3(1, 2, 3));
  EXPECT_TRUE(m.Equals(Matrix4x4::Translate(Vector3(1, 2, 3))));
  // The passed matrix leaves no trace in the result, which is a pure translation.
  EXPECT_TRUE(Matrix4Utils::GetPosition(Counting(), Vector3(1, 2, 3)).Equals(m));

  Matrix4x4 c = Counting();
  Matrix4Utils::SetPosition(c, Vector3(-1, -2, -3));
  Matrix4x4 expected = Counting();
  expected.m03 = -1;
  expected.m13 = -2;
  expected.m23 = -3;
  EXPECT_TRUE(c.Equals(expected));

  Matrix4x4 n = m;
  // A NaN component reads as 0 while the other two come through unchanged.
  n.m13 = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(Matrix4Utils::GetPosition(n).Equals(Vector3(1, 0, 3)));
}

TEST(Matrix4UtilsTest, GetRotationHasNoBranchForANegativeTrace) {
  EXPECT_TRUE(Matrix4Utils::GetRotation(Matrix4x4::identity) == Quaternion(0, 0, 0, 1));
  const Quaternion small = Quaternion::Euler(10, 20, 30);
  const Quaternion read = Matrix4Utils::GetRotation(Matrix4x4::Rotate(small));
  // No absolute value is taken here, so the sign of the quaternion has to match as well as the
  // rotation.
  EXPECT_NEAR(Quaternion::Dot(read, small), 1, 1e-6);
  // 180 degrees about y: trace -1, w = 0 and every difference 0.
  EXPECT_TRUE(Matrix4Utils::GetRotation(Matrix4x4::Rotate(Quaternion(0, 1, 0, 0))) ==
              Quaternion::zero);
  // 180 degrees about x: trace -1 too.
  EXPECT_TRUE(Matrix4Utils::GetRotation(Matrix4x4::Rotate(Quaternion(1, 0, 0, 0))) ==
              Quaternion::zero);
}

TEST(Matrix4UtilsTest, GetScaleReportsRowLengths) {
  // The product has columns (0, 2, 0), (-1, 0, 0) and (0, 0, 1). Its row lengths are 1, 2 and 1,
  // so the x scale of 2 is reported under y. Without a rotation, as in the last check, row and
  // column lengths agree.
  const Matrix4x4 m =
      Matrix4x4::Rotate(Quaternion::Euler(0, 0, 90)) * Matrix4x4::Scale(Vector3(2, 1, 1));
  const Vector3 s = Matrix4Utils::GetScale(m);
  ExpectNear(s, Vector3(1, 2, 1), 1e-6f);
  ExpectNear(Matrix4Utils::GetScale(Matrix4x4::Scale(Vector3(2, 3, 4))), Vector3(2, 3, 4), 0);
}

TEST(Matrix4UtilsTest, RotateKeepsTranslationAndBottomRow) {
  Matrix4x4 m = Counting();
  const Quaternion q = Quaternion::Euler(0, 90, 0);
  // Overwrites the upper 3x3 block, discarding its former scale and values. Outside that block
  // only m33 changes, from 15 to 1.
  Matrix4Utils::Rotate(m, q);
  const Matrix4x4 r = Matrix4x4::Rotate(q);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) EXPECT_EQ(m(row, col), r(row, col));
  EXPECT_EQ(m.m03, 3);
  EXPECT_EQ(m.m13, 7);
  EXPECT_EQ(m.m23, 11);
  EXPECT_EQ(m.m30, 12);
  EXPECT_EQ(m.m31, 13);
  EXPECT_EQ(m.m32, 14);
  EXPECT_EQ(m.m33, 1);
}

}  // namespace
