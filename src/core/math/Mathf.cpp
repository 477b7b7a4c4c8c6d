#include "core/math/Mathf.h"

#include <cmath>

#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/math/internal/FloatToInt.h"
#include "platform/runtime/Exceptions.h"

namespace Net {
namespace {

constexpr double kPi = 3.141592653589793;

template <typename T>
T MinOf(std::span<const T> values) {
  if (values.empty()) return 0;
  T m = values[0];
  for (std::size_t i = 1; i < values.size(); ++i)
    if (values[i] < m) m = values[i];
  return m;
}

template <typename T>
T MaxOf(std::span<const T> values) {
  if (values.empty()) return 0;
  T m = values[0];
  for (std::size_t i = 1; i < values.size(); ++i)
    if (values[i] > m) m = values[i];
  return m;
}

}  // namespace

float Mathf::Sin(float f) { return static_cast<float>(std::sin(static_cast<double>(f))); }
float Mathf::Cos(float f) { return static_cast<float>(std::cos(static_cast<double>(f))); }
float Mathf::Tan(float f) { return static_cast<float>(std::tan(static_cast<double>(f))); }
float Mathf::Asin(float f) { return static_cast<float>(std::asin(static_cast<double>(f))); }
float Mathf::Acos(float f) { return static_cast<float>(std::acos(static_cast<double>(f))); }
float Mathf::Atan(float f) { return static_cast<float>(std::atan(static_cast<double>(f))); }
float Mathf::Atan2(float y, float x) {
  return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}
float Mathf::Pow(float f, float p) {
  return static_cast<float>(std::pow(static_cast<double>(f), static_cast<double>(p)));
}
float Mathf::Exp(float power) { return static_cast<float>(std::exp(static_cast<double>(power))); }
float Mathf::Log(float f) { return static_cast<float>(std::log(static_cast<double>(f))); }

float Mathf::Log(float f, float p) {
  const double a = f, base = p;
  if (std::isnan(a)) return f;
  if (std::isnan(base)) return p;
  if (base == 1 || (a != 1 && (base == 0 || (std::isinf(base) && base > 0))))
    return std::numeric_limits<float>::quiet_NaN();
  return static_cast<float>(std::log(a) / std::log(base));
}

float Mathf::Log10(float f) { return static_cast<float>(std::log10(static_cast<double>(f))); }
float Mathf::Sqrt(float f) { return std::sqrt(f); }
float Mathf::Abs(float f) { return std::fabs(f); }

int Mathf::Abs(int value) {
  if (value == std::numeric_limits<int>::min())
    throw Rt::OverflowException(
        "Negating the minimum value of a twos complement number is invalid.");
  return value < 0 ? -value : value;
}

float Mathf::Min(std::span<const float> values) { return MinOf(values); }
int Mathf::Min(std::span<const int> values) { return MinOf(values); }
float Mathf::Max(std::span<const float> values) { return MaxOf(values); }
int Mathf::Max(std::span<const int> values) { return MaxOf(values); }

float Mathf::Ceil(float f) { return std::ceil(f); }
float Mathf::Floor(float f) { return std::floor(f); }
int Mathf::CeilToInt(float f) { return detail::TruncToInt32(std::ceil(f)); }
int Mathf::FloorToInt(float f) { return detail::TruncToInt32(std::floor(f)); }
// nearbyint rounds halves to even in the default rounding mode.
float Mathf::Round(float f) { return static_cast<float>(std::nearbyint(static_cast<double>(f))); }
int Mathf::RoundToInt(float f) {
  return detail::TruncToInt32(std::nearbyint(static_cast<double>(f)));
}

float Mathf::Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

int Mathf::Clamp(int value, int min, int max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

float Mathf::Clamp01(float value) {
  if (value < 0) return 0;
  if (value > 1) return 1;
  return value;
}

float Mathf::LerpAngle(float a, float b, float t) {
  float delta = Repeat(b - a, 360);
  if (delta > 180) delta -= 360;
  return a + delta * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
  if (Abs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t) {
  const double s = static_cast<double>(Clamp01(t));
  const double k = s * s * (3.0 - 2.0 * s);
  return static_cast<float>(from + (static_cast<double>(to) - from) * k);
}

float Mathf::Gamma(float value, float absmax, float gamma) {
  const bool negative = value < 0;
  const float absval = Abs(value);
  if (absval > absmax) return negative ? -absval : absval;
  const float result = Pow(absval / absmax, gamma) * absmax;
  return negative ? -result : result;
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
  smoothTime = Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float originalTo = target;
  const float maxChange = maxSpeed * smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  const float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    currentVelocity = 0;
  }
  return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                             float maxSpeed, float deltaTime) {
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

float Mathf::Repeat(float t, float length) {
  return Clamp(t - Floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - Abs(t - length);
}

float Mathf::InverseLerp(float a, float b, float value) {
  if (a != b) return Clamp01((value - a) / (b - a));
  return 0;
}

float Mathf::DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

namespace {

// Shared by both intersection tests: t along p1-p2 and u along p3-p4.
bool Intersect(const Vector2& p1, const Vector2& p2, const Vector2& p3, const Vector2& p4, float& t,
               float& u) {
  const float bx = p2.x - p1.x, by = p2.y - p1.y;
  const float dx = p4.x - p3.x, dy = p4.y - p3.y;
  const float bDotDPerp = bx * dy - by * dx;
  if (bDotDPerp == 0) return false;
  const float cx = p3.x - p1.x, cy = p3.y - p1.y;
  t = (cx * dy - cy * dx) / bDotDPerp;
  u = (cx * by - cy * bx) / bDotDPerp;
  return true;
}

}  // namespace

bool Mathf::LineIntersection(const Vector2& p1, const Vector2& p2, const Vector2& p3,
                             const Vector2& p4, Vector2& result) {
  float t, u;
  if (!Intersect(p1, p2, p3, p4, t, u)) return false;
  result = Vector2(p1.x + t * (p2.x - p1.x), p1.y + t * (p2.y - p1.y));
  return true;
}

bool Mathf::LineSegmentIntersection(const Vector2& p1, const Vector2& p2, const Vector2& p3,
                                    const Vector2& p4, Vector2& result) {
  float t, u;
  if (!Intersect(p1, p2, p3, p4, t, u)) return false;
  if (t < 0 || t > 1 || u < 0 || u > 1) return false;
  result = Vector2(p1.x + t * (p2.x - p1.x), p1.y + t * (p2.y - p1.y));
  return true;
}

float Mathf::Rad2Deg(float radians) { return static_cast<float>(radians * 180.0 / kPi); }
float Mathf::Deg2Rad(float degrees) { return static_cast<float>(degrees * kPi / 180.0); }

Vector3 Mathf::Rad2Deg(const Vector3& r) { return {Rad2Deg(r.x), Rad2Deg(r.y), Rad2Deg(r.z)}; }
Vector3 Mathf::Deg2Rad(const Vector3& d) { return {Deg2Rad(d.x), Deg2Rad(d.y), Deg2Rad(d.z)}; }

bool Mathf::CompareApproximate(float a, float b, float epsilon) { return Abs(a - b) < epsilon; }
bool Mathf::CompareApproximate(double a, double b, double epsilon) {
  return std::fabs(a - b) < epsilon;
}

}  // namespace Net
