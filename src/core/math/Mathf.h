// Scalar constants and functions of the framework's math value types.
//
// The trigonometric and logarithmic functions work in double precision on
// the float argument and round once; Sqrt, Ceil and Floor stay in single
// precision; Round and RoundToInt round halves to even. Conversions to int
// saturate at the int range and give 0 for NaN. Stateless; any thread.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>
#include <vector>

namespace Net {

struct Vector2;
struct Vector3;

class Mathf {
 public:
  static constexpr float PI = 3.14159274f;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
  static constexpr float _Deg2Rad = 0.0174532924f;
  static constexpr float _Rad2Deg = 57.29578f;
  static constexpr float Epsilon = 0.00001f;
  static constexpr float CosAngle20 = 0.9396926f;
  static constexpr float CompareEpsilon = 0.000001f;

  static float Sin(float f);
  static float Cos(float f);
  static float Tan(float f);
  static float Asin(float f);
  static float Acos(float f);
  static float Atan(float f);
  static float Atan2(float y, float x);
  static float Pow(float f, float p);
  static float Exp(float power);
  static float Log(float f);
  static float Log(float f, float p);
  static float Log10(float f);
  static float Sqrt(float f);

  static float Abs(float f);
  // Throws OverflowException for the smallest int, which has no positive twin.
  static int Abs(int value);
  static float Min(float a, float b) { return a < b ? a : b; }
  static int Min(int a, int b) { return a < b ? a : b; }
  static float Max(float a, float b) { return a > b ? a : b; }
  static int Max(int a, int b) { return a > b ? a : b; }
  // 0 for an empty list.
  static float Min(std::span<const float> values);
  static int Min(std::span<const int> values);
  static float Max(std::span<const float> values);
  static int Max(std::span<const int> values);
  static float Min(std::initializer_list<float> v) {
    return Min(std::span<const float>(v.begin(), v.size()));
  }
  static float Max(std::initializer_list<float> v) {
    return Max(std::span<const float>(v.begin(), v.size()));
  }
  static int Min(std::initializer_list<int> v) {
    return Min(std::span<const int>(v.begin(), v.size()));
  }
  static int Max(std::initializer_list<int> v) {
    return Max(std::span<const int>(v.begin(), v.size()));
  }

  static float Ceil(float f);
  static float Floor(float f);
  static int CeilToInt(float f);
  static int FloorToInt(float f);
  static float Round(float f);
  static int RoundToInt(float f);
  // 1 for zero and positive values, -1 otherwise.
  static float Sign(float f) { return f >= 0 ? 1.0f : -1.0f; }

  static float Clamp(float value, float min, float max);
  static int Clamp(int value, int min, int max);
  static float Clamp01(float value);
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  static float LerpAngle(float a, float b, float t);
  static float MoveTowards(float current, float target, float maxDelta);
  static float MoveTowardsAngle(float current, float target, float maxDelta);
  static float SmoothStep(float from, float to, float t);
  static float Gamma(float value, float absmax, float gamma);
  static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                          float maxSpeed, float deltaTime);
  static float SmoothDampAngle(float current, float target, float& currentVelocity,
                               float smoothTime, float maxSpeed, float deltaTime);
  static float Repeat(float t, float length);
  static float PingPong(float t, float length);
  static float InverseLerp(float a, float b, float value);
  static float DeltaAngle(float current, float target);

  // Intersection of the lines through p1, p2 and p3, p4; false when parallel.
  static bool LineIntersection(const Vector2& p1, const Vector2& p2, const Vector2& p3,
                               const Vector2& p4, Vector2& result);
  // The same for the segments; false when they do not meet.
  static bool LineSegmentIntersection(const Vector2& p1, const Vector2& p2, const Vector2& p3,
                                      const Vector2& p4, Vector2& result);

  // A non-negative 64-bit value from eight random bytes of r.
  template <typename Random>
  requires requires(Random& r, std::vector<std::uint8_t>& b) { r.NextBytes(b); }
  static std::int64_t RandomToLong(Random& r) {
    std::vector<std::uint8_t> buffer(8);
    r.NextBytes(buffer);
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | buffer[static_cast<std::size_t>(i)];
    return static_cast<std::int64_t>(v & 0x7FFFFFFFFFFFFFFFull);
  }

  // Degrees and radians, in double precision with pi = 3.141592653589793.
  static float Rad2Deg(float radians);
  static float Deg2Rad(float degrees);
  static Vector3 Rad2Deg(const Vector3& radians);
  static Vector3 Deg2Rad(const Vector3& degrees);

  // |a - b| below epsilon.
  static bool CompareApproximate(float a, float b, float epsilon = CompareEpsilon);
  static bool CompareApproximate(double a, double b, double epsilon = CompareEpsilon);
};

}  // namespace Net
