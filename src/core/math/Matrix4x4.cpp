#include "core/math/Matrix4x4.h"

#include <array>
#include <cmath>

#include "core/math/Mathf.h"
#include "core/math/internal/MathComponents.h"
#include "platform/runtime/Exceptions.h"

namespace Net {
namespace {

// Field order: column by column.
constexpr std::array<float Matrix4x4::*, 16> kFields{
    &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30,
    &Matrix4x4::m01, &Matrix4x4::m11, &Matrix4x4::m21, &Matrix4x4::m31,
    &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
    &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33};

float At(const Matrix4x4& m, int row, int column) {
  return m.*kFields[static_cast<std::size_t>(row + 4 * column)];
}
float& At(Matrix4x4& m, int row, int column) {
  return m.*kFields[static_cast<std::size_t>(row + 4 * column)];
}

std::array<float, 16> ToArray(const Matrix4x4& m) {
  std::array<float, 16> a{};
  for (std::size_t i = 0; i < 16; ++i) a[i] = m.*kFields[i];
  return a;
}

Matrix4x4 FromArray(const std::array<float, 16>& a) {
  Matrix4x4 m;
  for (std::size_t i = 0; i < 16; ++i) m.*kFields[i] = a[i];
  return m;
}

template <typename F>
Matrix4x4 EachEntry(const Matrix4x4& a, const Matrix4x4& b, F f) {
  Matrix4x4 r;
  for (auto field : kFields) r.*field = f(a.*field, b.*field);
  return r;
}

void CheckRowColumn(int row, int column) {
  if (row < 0 || row > 3 || column < 0 || column > 3)
    throw Rt::IndexOutOfRangeException("Invalid matrix index!");
}

std::string FormatRows(const Matrix4x4& m, std::string_view format, bool fixed) {
  std::string out;
  for (int r = 0; r < 4; ++r) {
    if (fixed) {
      out += Rt::Format("{0:F5}\t{1:F5}\t{2:F5}\t{3:F5}\n", At(m, r, 0), At(m, r, 1), At(m, r, 2),
                        At(m, r, 3));
    } else {
      out += detail::FormatEach("{0}\t{1}\t{2}\t{3}\n", m.GetRow(r), format);
    }
  }
  return out;
}

}  // namespace

float Matrix4x4::operator[](int index) const { return const_cast<Matrix4x4&>(*this)[index]; }

float& Matrix4x4::operator[](int index) {
  if (index < 0 || index > 15) throw Rt::IndexOutOfRangeException("Invalid matrix index!");
  return this->*kFields[static_cast<std::size_t>(index)];
}

float Matrix4x4::operator()(int row, int column) const {
  CheckRowColumn(row, column);
  return At(*this, row, column);
}

float& Matrix4x4::operator()(int row, int column) {
  CheckRowColumn(row, column);
  return At(*this, row, column);
}

Vector4 Matrix4x4::GetColumn(int index) const {
  if (index < 0 || index > 3) throw Rt::IndexOutOfRangeException("Invalid column index!");
  return {At(*this, 0, index), At(*this, 1, index), At(*this, 2, index), At(*this, 3, index)};
}

Vector4 Matrix4x4::GetRow(int index) const {
  if (index < 0 || index > 3) throw Rt::IndexOutOfRangeException("Invalid row index!");
  return {At(*this, index, 0), At(*this, index, 1), At(*this, index, 2), At(*this, index, 3)};
}

void Matrix4x4::SetColumn(int index, const Vector4& column) {
  (*this)(0, index) = column.x;
  (*this)(1, index) = column.y;
  (*this)(2, index) = column.z;
  (*this)(3, index) = column.w;
}

void Matrix4x4::SetRow(int index, const Vector4& row) {
  (*this)(index, 0) = row.x;
  (*this)(index, 1) = row.y;
  (*this)(index, 2) = row.z;
  (*this)(index, 3) = row.w;
}

void Matrix4x4::right(const Vector3& v) {
  m00 = v.x;
  m10 = v.y;
  m20 = v.z;
}

void Matrix4x4::up(const Vector3& v) {
  m01 = v.x;
  m11 = v.y;
  m21 = v.z;
}

void Matrix4x4::forward(const Vector3& v) {
  m02 = v.x;
  m12 = v.y;
  m22 = v.z;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  const Vector3 r = MultiplyPoint3x4(p);
  float w = m30 * p.x + m31 * p.y + m32 * p.z + m33;
  w = 1.0f / w;
  return {r.x * w, r.y * w, r.z * w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
  return {m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
          m20 * p.x + m21 * p.y + m22 * p.z + m23};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
  return {m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z,
          m20 * v.x + m21 * v.y + m22 * v.z};
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
  Matrix4x4 m = identity;
  m.m03 = v.x;
  m.m13 = v.y;
  m.m23 = v.z;
  return m;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
  const float x = q.x * 2.0f, y = q.y * 2.0f, z = q.z * 2.0f;
  const float xx = q.x * x, yy = q.y * y, zz = q.z * z;
  const float xy = q.x * y, xz = q.x * z, yz = q.y * z;
  const float wx = q.w * x, wy = q.w * y, wz = q.w * z;
  Matrix4x4 m;
  m.m00 = 1.0f - (yy + zz);
  m.m10 = xy + wz;
  m.m20 = xz - wy;
  m.m01 = xy - wz;
  m.m11 = 1.0f - (xx + zz);
  m.m21 = yz + wx;
  m.m02 = xz + wy;
  m.m12 = yz - wx;
  m.m22 = 1.0f - (xx + yy);
  m.m33 = 1.0f;
  return m;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& v) {
  Matrix4x4 m;
  m.m00 = v.x;
  m.m11 = v.y;
  m.m22 = v.z;
  m.m33 = 1.0f;
  return m;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& q, const Vector3& s) {
  return Translate(pos) * Rotate(q) * Scale(s);
}

bool Matrix4x4::isIdentity() const {
  for (std::size_t i = 0; i < 16; ++i)
    if (this->*kFields[i] != identity.*kFields[i]) return false;
  return true;
}

Matrix4x4 Matrix4x4::Invert(const Matrix4x4& matrix) {
  // Cofactor expansion; the same formulas hold for either storage order.
  const std::array<float, 16> m = ToArray(matrix);
  std::array<float, 16> inv{};
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] -
           m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] -
            m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] -
           m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
           m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
           m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
           m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
            m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
            m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
  const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  const float k = 1.0f / det;
  for (float& v : inv) v *= k;
  return FromArray(inv);
}

Matrix4x4 Matrix4x4::Transpose(const Matrix4x4& m) {
  Matrix4x4 t;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) At(t, c, r) = At(m, r, c);
  return t;
}

float Matrix4x4::Determinant() const {
  const float s0 = m00 * m11 - m10 * m01, s1 = m00 * m12 - m10 * m02, s2 = m00 * m13 - m10 * m03;
  const float s3 = m01 * m12 - m11 * m02, s4 = m01 * m13 - m11 * m03, s5 = m02 * m13 - m12 * m03;
  const float c5 = m22 * m33 - m32 * m23, c4 = m21 * m33 - m31 * m23, c3 = m21 * m32 - m31 * m22;
  const float c2 = m20 * m33 - m30 * m23, c1 = m20 * m32 - m30 * m22, c0 = m20 * m31 - m30 * m21;
  return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

bool Matrix4x4::Decompose(Vector3& scale, Quaternion& rotation, Vector3& translation) const {
  translation = {m03, m13, m23};
  const Vector3 c0 = right(), c1 = up(), c2 = forward();
  scale = {c0.magnitude(), c1.magnitude(), c2.magnitude()};
  if (Vector3::Dot(Vector3::Cross(c0, c1), c2) < 0) scale.x = -scale.x;
  if (scale.x == 0 || scale.y == 0 || scale.z == 0) {
    rotation = Quaternion::identity;
    return false;
  }
  Matrix4x4 r = identity;
  r.right(c0 / scale.x);
  r.up(c1 / scale.y);
  r.forward(c2 / scale.z);
  rotation = Quaternion::CreateFromRotationMatrix(r);
  return true;
}

Matrix4x4 Matrix4x4::CreateOrthographic(float width, float height, float zNearPlane,
                                        float zFarPlane) {
  Matrix4x4 m;
  m.m00 = 2.0f / width;
  m.m11 = 2.0f / height;
  m.m22 = 1.0f / (zNearPlane - zFarPlane);
  m.m23 = zNearPlane / (zNearPlane - zFarPlane);
  m.m33 = 1.0f;
  return m;
}

Matrix4x4 Matrix4x4::CreateLookAt(const Vector3& cameraPosition, const Vector3& cameraTarget,
                                  const Vector3& cameraUpVector) {
  const Vector3 f = (cameraTarget - cameraPosition).normalized();
  const Vector3 r = Vector3::Cross(cameraUpVector, f).normalized();
  const Vector3 v = Vector3::Cross(f, r);
  Matrix4x4 m;
  m.right(r);
  m.up(v);
  m.forward(f);
  m.m30 = -Vector3::Dot(r, cameraPosition);
  m.m31 = -Vector3::Dot(v, cameraPosition);
  m.m32 = -Vector3::Dot(f, cameraPosition);
  m.m33 = 1.0f;
  return m;
}

Matrix4x4 Matrix4x4::CreateFromYawPitchRoll(float yaw, float pitch, float roll) {
  return Rotate(Quaternion::CreateFromYawPitchRoll(yaw, pitch, roll));
}

Matrix4x4 Matrix4x4::CreateRotationX(float radians) {
  const float c = Mathf::Cos(radians), s = Mathf::Sin(radians);
  Matrix4x4 m = identity;
  m.m11 = c;
  m.m12 = -s;
  m.m21 = s;
  m.m22 = c;
  return m;
}

Matrix4x4 Matrix4x4::CreateRotationY(float radians) {
  const float c = Mathf::Cos(radians), s = Mathf::Sin(radians);
  Matrix4x4 m = identity;
  m.m00 = c;
  m.m02 = s;
  m.m20 = -s;
  m.m22 = c;
  return m;
}

Matrix4x4 Matrix4x4::CreateRotationZ(float radians) {
  const float c = Mathf::Cos(radians), s = Mathf::Sin(radians);
  Matrix4x4 m = identity;
  m.m00 = c;
  m.m01 = -s;
  m.m10 = s;
  m.m11 = c;
  return m;
}

Matrix4x4 Matrix4x4::CreateFromAxisAngle(const Vector3& axis, float angle) {
  return Rotate(Quaternion::CreateFromAxisAngle(axis, angle));
}

Matrix4x4 Matrix4x4::Add(const Matrix4x4& a, const Matrix4x4& b) { return a + b; }
Matrix4x4 Matrix4x4::Sub(const Matrix4x4& a, const Matrix4x4& b) { return a - b; }
Matrix4x4 Matrix4x4::Multiply(const Matrix4x4& a, const Matrix4x4& b) { return a * b; }

Matrix4x4 Matrix4x4::Multiply(const Matrix4x4& a, float scale) {
  return EachEntry(a, a, [scale](float x, float) { return x * scale; });
}

Vector4 Matrix4x4::TransformVector4(const Matrix4x4& m, const Vector4& v) { return m * v; }

Matrix4x4 operator*(const Matrix4x4& l, const Matrix4x4& r) {
  Matrix4x4 m;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      At(m, row, col) = At(l, row, 0) * At(r, 0, col) + At(l, row, 1) * At(r, 1, col) +
                        At(l, row, 2) * At(r, 2, col) + At(l, row, 3) * At(r, 3, col);
  return m;
}

Vector4 operator*(const Matrix4x4& m, const Vector4& v) {
  return {m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w,
          m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w,
          m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w,
          m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w};
}

Matrix4x4 operator+(const Matrix4x4& a, const Matrix4x4& b) {
  return EachEntry(a, b, [](float x, float y) { return x + y; });
}

Matrix4x4 operator-(const Matrix4x4& a, const Matrix4x4& b) {
  return EachEntry(a, b, [](float x, float y) { return x - y; });
}

Matrix4x4 operator-(const Matrix4x4& a) {
  return EachEntry(a, a, [](float x, float) { return -x; });
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int c = 0; c < 4; ++c)
    if (!(a.GetColumn(c) == b.GetColumn(c))) return false;
  return true;
}

bool Matrix4x4::Equals(const Matrix4x4& other) const {
  for (auto field : kFields)
    if (!detail::FloatEquals(this->*field, other.*field)) return false;
  return true;
}

std::int32_t Matrix4x4::GetHashCode() const {
  std::uint32_t h = 0;
  for (int c = 0; c < 4; ++c)
    h ^= static_cast<std::uint32_t>(GetColumn(c).GetHashCode()) << (2 * c);
  return static_cast<std::int32_t>(h);
}

std::string Matrix4x4::ToString() const { return FormatRows(*this, {}, true); }
std::string Matrix4x4::ToString(std::string_view format) const {
  if (format.empty()) return ToString();
  return FormatRows(*this, format, false);
}

}  // namespace Net
