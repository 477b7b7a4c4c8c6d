// Component-wise algorithms shared by the framework's vector-like value
// types. A type takes part by specialising Components<V> with the list of
// its float members in declaration order. Used only inside the math types'
// own source files. Any thread.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/runtime/Format.h"

namespace Net::detail {

template <typename V>
struct Components;  // static constexpr std::array<float V::*, N> members;

template <typename V>
constexpr const auto& Members() {
  return Components<V>::members;
}

template <typename V, typename F>
V Map(const V& a, F f) {
  V r;
  for (auto m : Members<V>()) r.*m = f(a.*m);
  return r;
}

template <typename V, typename F>
V Zip(const V& a, const V& b, F f) {
  V r;
  for (auto m : Members<V>()) r.*m = f(a.*m, b.*m);
  return r;
}

// Summed left to right in single precision, as the types' own formulas are.
template <typename V>
float Dot(const V& a, const V& b) {
  const auto& ms = Members<V>();
  float s = a.*ms[0] * b.*ms[0];
  for (std::size_t i = 1; i < ms.size(); ++i) s += a.*ms[i] * b.*ms[i];
  return s;
}

template <typename V>
float SqrLength(const V& a) {
  return Dot(a, a);
}

template <typename V>
float SqrDistance(const V& a, const V& b) {
  return SqrLength(Zip(a, b, [](float x, float y) { return x - y; }));
}

template <typename V>
V Scaled(const V& a, float d) {
  return Map(a, [d](float x) { return x * d; });
}

template <typename V>
V LerpUnclamped(const V& a, const V& b, float t) {
  return Zip(a, b, [t](float x, float y) { return x + (y - x) * t; });
}

template <typename V>
V Lerp(const V& a, const V& b, float t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return LerpUnclamped(a, b, t);
}

// Length above 1e-5: divided by it; otherwise (and for NaN) zero.
template <typename V>
V NormalizeByLength(const V& a) {
  const float length = std::sqrt(SqrLength(a));
  if (length > 0.00001f) return Map(a, [length](float x) { return x / length; });
  return V{};
}

// Squared length below 1e-5: unchanged; otherwise times 1 / sqrt of it.
template <typename V>
V NormalizeBySquare(const V& a, float sqrLength) {
  if (sqrLength < 0.00001f) return a;
  const float k = 1.0f / std::sqrt(sqrLength);
  return Scaled(a, k);
}

template <typename V>
V MoveTowards(const V& current, const V& target, float maxDistanceDelta) {
  const V to = Zip(target, current, [](float x, float y) { return x - y; });
  const float sqDist = SqrLength(to);
  if (sqDist == 0 || (maxDistanceDelta >= 0 && sqDist <= maxDistanceDelta * maxDistanceDelta))
    return target;
  const float dist = std::sqrt(sqDist);
  return Zip(current, to, [dist, maxDistanceDelta](float c, float d) {
    return c + d / dist * maxDistanceDelta;
  });
}

template <typename V>
V ClampMagnitude(const V& v, float maxLength) {
  const float sq = SqrLength(v);
  if (sq > maxLength * maxLength) return Scaled(NormalizeByLength(v), maxLength);
  return v;
}

// Each component first limited to the maximum, then to the minimum.
template <typename V>
V Clamp(const V& value, const V& min, const V& max) {
  V r;
  for (auto m : Members<V>()) {
    float c = value.*m;
    c = c > max.*m ? max.*m : c;
    c = c < min.*m ? min.*m : c;
    r.*m = c;
  }
  return r;
}

template <typename V>
V Min(const V& a, const V& b) {
  return Zip(a, b, [](float x, float y) { return x < y ? x : y; });
}

template <typename V>
V Max(const V& a, const V& b) {
  return Zip(a, b, [](float x, float y) { return x > y ? x : y; });
}

// t clamped to [0, 1], blended with t^2 (3 - 2t) in double precision.
template <typename V>
V SmoothStep(const V& from, const V& to, float t) {
  const double s = t < 0 ? 0.0 : (t > 1 ? 1.0 : static_cast<double>(t));
  const double k = s * s * (3.0 - 2.0 * s);
  return Zip(from, to, [k](float a, float b) {
    return static_cast<float>(a + (static_cast<double>(b) - a) * k);
  });
}

template <typename V>
V Hermite(const V& value1, const V& tangent1, const V& value2, const V& tangent2, float amount) {
  const float sq = amount * amount, cube = amount * sq;
  const float h1 = 2.0f * cube - 3.0f * sq + 1.0f;
  const float h2 = -2.0f * cube + 3.0f * sq;
  const float h3 = cube - 2.0f * sq + amount;
  const float h4 = cube - sq;
  V r;
  for (auto m : Members<V>())
    r.*m = value1.*m * h1 + value2.*m * h2 + tangent1.*m * h3 + tangent2.*m * h4;
  return r;
}

template <typename V>
V SmoothDamp(const V& current, V target, V& currentVelocity, float smoothTime, float maxSpeed,
             float deltaTime) {
  smoothTime = smoothTime > 0.0001f ? smoothTime : 0.0001f;
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const V originalTo = target;
  V change = Zip(current, target, [](float c, float t) { return c - t; });
  const float maxChange = maxSpeed * smoothTime;
  const float sq = SqrLength(change);
  if (sq > maxChange * maxChange) change = Scaled(change, maxChange / std::sqrt(sq));
  target = Zip(current, change, [](float c, float d) { return c - d; });
  V output;
  for (auto m : Members<V>()) {
    const float temp = (currentVelocity.*m + omega * change.*m) * deltaTime;
    currentVelocity.*m = (currentVelocity.*m - omega * temp) * exp;
    output.*m = target.*m + (change.*m + temp) * exp;
  }
  const V origMinusCurrent = Zip(originalTo, current, [](float a, float b) { return a - b; });
  const V outMinusOrig = Zip(output, originalTo, [](float a, float b) { return a - b; });
  if (Dot(origMinusCurrent, outMinusOrig) > 0) {
    currentVelocity = V{};
    return originalTo;
  }
  return output;
}

// The four component-wise operations of the mixed framework/engine operators.
constexpr auto kAdd = [](float p, float q) { return p + q; };
constexpr auto kSub = [](float p, float q) { return p - q; };
constexpr auto kMul = [](float p, float q) { return p * q; };
constexpr auto kDiv = [](float p, float q) { return p / q; };

// For an engine value on the left: the operation with its operands swapped
// back, so the framework value can still be passed first.
template <typename F>
auto Flipped(F f) {
  return [f](float p, float q) { return f(q, p); };
}

// Exact comparison that treats two NaNs as equal, like the managed Equals.
inline bool FloatEquals(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

template <typename V>
bool ExactEquals(const V& a, const V& b) {
  for (auto m : Members<V>())
    if (!FloatEquals(a.*m, b.*m)) return false;
  return true;
}

// Hash consistent with FloatEquals: both zeros alike, every NaN alike.
inline std::int32_t FloatHash(float f) {
  if (f == 0) f = 0;
  if (std::isnan(f)) f = std::numeric_limits<float>::quiet_NaN();
  std::int32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

template <typename V>
std::int32_t Hash(const V& a) {
  std::uint32_t h = 0;
  int shift = 0;
  for (auto m : Members<V>()) {
    h ^= static_cast<std::uint32_t>(FloatHash(a.*m)) << shift;
    shift += 2;
  }
  return static_cast<std::int32_t>(h);
}

// Each component rendered under format, e.g. "({0}, {1}, {2})".
template <typename V>
std::string FormatEach(std::string_view pattern, const V& v, std::string_view format) {
  std::array<std::string, Components<V>::members.size()> parts;
  for (std::size_t i = 0; i < parts.size(); ++i)
    parts[i] = Rt::FormatArg(v.*Members<V>()[i]).Render(format);
  return std::apply([&](const auto&... p) { return Rt::Format(pattern, p...); }, parts);
}

}  // namespace Net::detail
