// The framework's 4x4 float matrix. Vectors are columns: the translation is
// column 3. Fields are declared column by column and named row, then
// column (m10 is row 1, column 0); the serialisers write them in that
// order. A plain value; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/math/Quaternion.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "platform/runtime/TypeBuilder.h"

namespace Net {

struct Matrix4x4 {
  float m00 = 0, m10 = 0, m20 = 0, m30 = 0;
  float m01 = 0, m11 = 0, m21 = 0, m31 = 0;
  float m02 = 0, m12 = 0, m22 = 0, m32 = 0;
  float m03 = 0, m13 = 0, m23 = 0, m33 = 0;

  constexpr Matrix4x4() = default;
  // From four columns.
  constexpr Matrix4x4(const Vector4& column0, const Vector4& column1, const Vector4& column2,
                      const Vector4& column3)
      : m00(column0.x),
        m10(column0.y),
        m20(column0.z),
        m30(column0.w),
        m01(column1.x),
        m11(column1.y),
        m21(column1.z),
        m31(column1.w),
        m02(column2.x),
        m12(column2.y),
        m22(column2.z),
        m32(column2.w),
        m03(column3.x),
        m13(column3.y),
        m23(column3.z),
        m33(column3.w) {}
  // From sixteen values given row by row.
  constexpr Matrix4x4(float a00, float a01, float a02, float a03, float a10, float a11, float a12,
                      float a13, float a20, float a21, float a22, float a23, float a30, float a31,
                      float a32, float a33)
      : m00(a00),
        m10(a10),
        m20(a20),
        m30(a30),
        m01(a01),
        m11(a11),
        m21(a21),
        m31(a31),
        m02(a02),
        m12(a12),
        m22(a22),
        m32(a32),
        m03(a03),
        m13(a13),
        m23(a23),
        m33(a33) {}

  static const Matrix4x4 zero;
  static const Matrix4x4 identity;

  // Index 0..15 in field order; throws "Invalid matrix index!" outside.
  float operator[](int index) const;
  float& operator[](int index);
  // Row and column 0..3 each (index row + 4 column); throws "Invalid matrix
  // index!" outside.
  float operator()(int row, int column) const;
  float& operator()(int row, int column);

  // Throws "Invalid column index!" outside 0..3.
  Vector4 GetColumn(int index) const;
  // Throws "Invalid row index!" outside 0..3.
  Vector4 GetRow(int index) const;
  void SetColumn(int index, const Vector4& column);
  void SetRow(int index, const Vector4& row);

  // Columns 0, 1, 2; the negated getters and setters read and write the
  // negated column.
  Vector3 right() const { return {m00, m10, m20}; }
  void right(const Vector3& v);
  Vector3 up() const { return {m01, m11, m21}; }
  void up(const Vector3& v);
  Vector3 forward() const { return {m02, m12, m22}; }
  void forward(const Vector3& v);
  Vector3 left() const { return -right(); }
  void left(const Vector3& v) { right(-v); }
  Vector3 down() const { return -up(); }
  void down(const Vector3& v) { up(-v); }
  Vector3 back() const { return -forward(); }
  void back(const Vector3& v) { forward(-v); }

  // With the projective divide.
  Vector3 MultiplyPoint(const Vector3& point) const;
  // Affine: the bottom row is ignored.
  Vector3 MultiplyPoint3x4(const Vector3& point) const;
  // The upper 3x3 only.
  Vector3 MultiplyVector(const Vector3& vector) const;

  // Identity with m03, m13, m23 = the vector.
  static Matrix4x4 Translate(const Vector3& vector);
  // The rotation matrix of q, no translation.
  static Matrix4x4 Rotate(const Quaternion& q);
  static Matrix4x4 Scale(const Vector3& vector);
  // Translate(pos) * Rotate(q) * Scale(s).
  static Matrix4x4 TRS(const Vector3& pos, const Quaternion& q, const Vector3& s);

  bool isIdentity() const;
  Matrix4x4 inverse() const { return Invert(*this); }
  // A singular matrix gives infinite or NaN entries.
  static Matrix4x4 Invert(const Matrix4x4& m);
  static Matrix4x4 Transpose(const Matrix4x4& m);
  float Determinant() const;
  // Splits into scale (column lengths, x negated for a mirroring matrix),
  // rotation and translation; false, with identity rotation, when a scale is 0.
  bool Decompose(Vector3& scale, Quaternion& rotation, Vector3& translation) const;

  static Matrix4x4 CreateTranslation(const Vector3& position) { return Translate(position); }
  static Matrix4x4 CreateScale(const Vector3& scales) { return Scale(scales); }
  static Matrix4x4 CreateScale(float scale) { return Scale(Vector3(scale)); }
  static Matrix4x4 CreateOrthographic(float width, float height, float zNearPlane, float zFarPlane);
  // Columns 0..2 = right, up and forward of the view from cameraPosition to
  // cameraTarget; bottom row = minus their dot products with the position.
  static Matrix4x4 CreateLookAt(const Vector3& cameraPosition, const Vector3& cameraTarget,
                                const Vector3& cameraUpVector);
  static Matrix4x4 CreateFromQuaternion(const Quaternion& q) { return Rotate(q); }
  static Matrix4x4 CreateFromYawPitchRoll(float yaw, float pitch, float roll);
  // Angles in radians.
  static Matrix4x4 CreateRotationX(float radians);
  static Matrix4x4 CreateRotationY(float radians);
  static Matrix4x4 CreateRotationZ(float radians);
  static Matrix4x4 CreateFromAxisAngle(const Vector3& axis, float angle);

  static Matrix4x4 Add(const Matrix4x4& a, const Matrix4x4& b);
  static Matrix4x4 Sub(const Matrix4x4& a, const Matrix4x4& b);
  static Matrix4x4 Multiply(const Matrix4x4& a, const Matrix4x4& b);
  static Matrix4x4 Multiply(const Matrix4x4& a, float scale);

  static Vector4 TransformVector4(const Matrix4x4& m, const Vector4& v);
  static Vector3 TransformPosition(const Matrix4x4& m, const Vector3& position) {
    return m.MultiplyPoint3x4(position);
  }
  static Vector3 TransformDirection(const Matrix4x4& m, const Vector3& direction) {
    return m.MultiplyVector(direction);
  }

  // Each column equal as a Vector4 (squared distance below 1e-10).
  friend bool operator==(const Matrix4x4& a, const Matrix4x4& b);

  // Exact, entry by entry (NaN equals NaN).
  bool Equals(const Matrix4x4& other) const;
  std::int32_t GetHashCode() const;
  // Four lines, one per row, "{0:F5}\t{1:F5}\t{2:F5}\t{3:F5}\n".
  std::string ToString() const;
  // The same with "{0}\t{1}\t{2}\t{3}\n" and each entry under format;
  // an empty format gives the form above.
  std::string ToString(std::string_view format) const;
};

inline constexpr Matrix4x4 Matrix4x4::zero{};
inline constexpr Matrix4x4 Matrix4x4::identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// mRC = l mR0 r m0C + l mR1 r m1C + l mR2 r m2C + l mR3 r m3C, in that order.
Matrix4x4 operator*(const Matrix4x4& lhs, const Matrix4x4& rhs);
Vector4 operator*(const Matrix4x4& lhs, const Vector4& vector);
Matrix4x4 operator+(const Matrix4x4& a, const Matrix4x4& b);
Matrix4x4 operator-(const Matrix4x4& a, const Matrix4x4& b);
Matrix4x4 operator-(const Matrix4x4& a);

}  // namespace Net

NET_TYPE(Net::Matrix4x4, "Net.Matrix4x4") {
  using M = Net::Matrix4x4;
  b.Field("m00", &M::m00).Field("m10", &M::m10).Field("m20", &M::m20).Field("m30", &M::m30);
  b.Field("m01", &M::m01).Field("m11", &M::m11).Field("m21", &M::m21).Field("m31", &M::m31);
  b.Field("m02", &M::m02).Field("m12", &M::m12).Field("m22", &M::m22).Field("m32", &M::m32);
  b.Field("m03", &M::m03).Field("m13", &M::m13).Field("m23", &M::m23).Field("m33", &M::m33);
}
