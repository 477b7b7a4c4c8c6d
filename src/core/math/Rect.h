// The framework's axis-aligned float rectangle, stored as (m_XMin, m_YMin,
// m_Width, m_Height) in that order and reached through properties;
// convertible to and from the engine's rectangle. Comparisons are exact.
// A plain value; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "platform/engine/Rect.h"
#include "platform/runtime/TypeBuilder.h"

namespace Net {
namespace detail {
template <typename V>
struct Components;
}  // namespace detail

struct Rect {
  constexpr Rect() = default;
  constexpr Rect(float x, float y, float width, float height)
      : m_XMin(x), m_YMin(y), m_Width(width), m_Height(height) {}
  constexpr Rect(const Vector2& position, const Vector2& size)
      : m_XMin(position.x), m_YMin(position.y), m_Width(size.x), m_Height(size.y) {}
  constexpr Rect(const VentorEngine::Rect& r)
      : m_XMin(r.x), m_YMin(r.y), m_Width(r.width), m_Height(r.height) {}
  constexpr operator VentorEngine::Rect() const { return {m_XMin, m_YMin, m_Width, m_Height}; }

  static const Rect zero;

  static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }
  void Set(float x, float y, float width, float height);

  float x() const { return m_XMin; }
  void x(float value) { m_XMin = value; }
  float y() const { return m_YMin; }
  void y(float value) { m_YMin = value; }
  float width() const { return m_Width; }
  void width(float value) { m_Width = value; }
  float height() const { return m_Height; }
  void height(float value) { m_Height = value; }
  Vector2 position() const { return {m_XMin, m_YMin}; }
  void position(const Vector2& value);
  Vector2 center() const { return {m_XMin + m_Width / 2.0f, m_YMin + m_Height / 2.0f}; }
  void center(const Vector2& value);
  Vector2 size() const { return {m_Width, m_Height}; }
  void size(const Vector2& value);
  // The setters of the edges keep the opposite edge in place.
  float xMin() const { return m_XMin; }
  void xMin(float value);
  float yMin() const { return m_YMin; }
  void yMin(float value);
  float xMax() const { return m_Width + m_XMin; }
  void xMax(float value) { m_Width = value - m_XMin; }
  float yMax() const { return m_Height + m_YMin; }
  void yMax(float value) { m_Height = value - m_YMin; }
  Vector2 min() const { return {xMin(), yMin()}; }
  void min(const Vector2& value);
  Vector2 max() const { return {xMax(), yMax()}; }
  void max(const Vector2& value);
  float left() const { return m_XMin; }
  float right() const { return m_XMin + m_Width; }
  float top() const { return m_YMin; }
  float bottom() const { return m_YMin + m_Height; }

  // Min edges inclusive, max edges exclusive.
  bool Contains(const Vector2& point) const;
  bool Contains(const Vector3& point) const { return Contains(Vector2(point.x, point.y)); }
  // With allowInverse a negative width or height still contains its points.
  bool Contains(const Vector3& point, bool allowInverse) const;
  // Tests the point's x against the x range and its z against the y range.
  bool ContainsXZ(const Vector3& point) const { return Contains(Vector2(point.x, point.z)); }
  // The same rectangle with a non-negative width and height.
  static Rect OrderMinMax(Rect rect);
  bool Overlaps(const Rect& other) const;
  bool Overlaps(const Rect& other, bool allowInverse) const;
  static Vector2 NormalizedToPoint(const Rect& rectangle, const Vector2& normalizedRectCoordinates);
  static Vector2 PointToNormalized(const Rect& rectangle, const Vector2& point);

  friend bool operator==(const Rect& a, const Rect& b) = default;
  friend bool operator==(const Rect& a, const VentorEngine::Rect& b) { return a == Rect(b); }
  friend bool operator==(const VentorEngine::Rect& a, const Rect& b) { return Rect(a) == b; }

  bool Equals(const Rect& other) const;
  std::int32_t GetHashCode() const;
  // "(x:{0:F2}, y:{1:F2}, width:{2:F2}, height:{3:F2})"
  std::string ToString() const;
  // "(x:{0}, y:{1}, width:{2}, height:{3})" with each value under format;
  // an empty format gives the form above.
  std::string ToString(std::string_view format) const;

 private:
  template <typename>
  friend struct detail::Components;
  NET_TYPE_FRIEND(Net::Rect);

  float m_XMin = 0;
  float m_YMin = 0;
  float m_Width = 0;
  float m_Height = 0;
};

inline constexpr Rect Rect::zero{0, 0, 0, 0};

// Mixed with the engine's rectangle: x, y, width and height one by one,
// the result of the left operand's type.
Rect operator+(const Rect& a, const VentorEngine::Rect& b);
Rect operator-(const Rect& a, const VentorEngine::Rect& b);
Rect operator*(const Rect& a, const VentorEngine::Rect& b);
Rect operator/(const Rect& a, const VentorEngine::Rect& b);
VentorEngine::Rect operator+(const VentorEngine::Rect& a, const Rect& b);
VentorEngine::Rect operator-(const VentorEngine::Rect& a, const Rect& b);
VentorEngine::Rect operator*(const VentorEngine::Rect& a, const Rect& b);
VentorEngine::Rect operator/(const VentorEngine::Rect& a, const Rect& b);

}  // namespace Net

// The stored fields are not public; the properties follow them.
NET_TYPE(Net::Rect, "Net.Rect") {
  using R = Net::Rect;
  b.Field("m_XMin", &R::m_XMin).NonPublic();
  b.Field("m_YMin", &R::m_YMin).NonPublic();
  b.Field("m_Width", &R::m_Width).NonPublic();
  b.Field("m_Height", &R::m_Height).NonPublic();
  auto property = [&b](const char* name, auto get, auto set) {
    b.Property(
        name, [get](const R& r) { return (r.*get)(); },
        [set](R& r, const auto& v) { (r.*set)(v); });
  };
  using F = float (R::*)() const;
  using SF = void (R::*)(float);
  using V = Net::Vector2 (R::*)() const;
  using SV = void (R::*)(const Net::Vector2&);
  property("x", F(&R::x), SF(&R::x));
  property("y", F(&R::y), SF(&R::y));
  property("position", V(&R::position), SV(&R::position));
  property("center", V(&R::center), SV(&R::center));
  property("min", V(&R::min), SV(&R::min));
  property("max", V(&R::max), SV(&R::max));
  property("width", F(&R::width), SF(&R::width));
  property("height", F(&R::height), SF(&R::height));
  property("size", V(&R::size), SV(&R::size));
  property("xMin", F(&R::xMin), SF(&R::xMin));
  property("yMin", F(&R::yMin), SF(&R::yMin));
  property("xMax", F(&R::xMax), SF(&R::xMax));
  property("yMax", F(&R::yMax), SF(&R::yMax));
}
