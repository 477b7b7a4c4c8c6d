#include "core/math/Rect.h"

#include "core/math/Mathf.h"
#include "core/math/internal/VectorOps.h"

namespace Net {
namespace detail {

template <>
struct Components<Rect> {
  static constexpr std::array<float Rect::*, 4> members{&Rect::m_XMin, &Rect::m_YMin,
                                                        &Rect::m_Width, &Rect::m_Height};
};

}  // namespace detail

namespace {

template <typename R, typename F>
R Combine(const Rect& a, const VentorEngine::Rect& b, F f) {
  return R(f(a.x(), b.x), f(a.y(), b.y), f(a.width(), b.width), f(a.height(), b.height));
}

}  // namespace

void Rect::Set(float x, float y, float width, float height) {
  m_XMin = x;
  m_YMin = y;
  m_Width = width;
  m_Height = height;
}

void Rect::position(const Vector2& value) {
  m_XMin = value.x;
  m_YMin = value.y;
}

void Rect::center(const Vector2& value) {
  m_XMin = value.x - m_Width / 2.0f;
  m_YMin = value.y - m_Height / 2.0f;
}

void Rect::size(const Vector2& value) {
  m_Width = value.x;
  m_Height = value.y;
}

void Rect::xMin(float value) {
  const float oldXMax = xMax();
  m_XMin = value;
  m_Width = oldXMax - m_XMin;
}

void Rect::yMin(float value) {
  const float oldYMax = yMax();
  m_YMin = value;
  m_Height = oldYMax - m_YMin;
}

void Rect::min(const Vector2& value) {
  xMin(value.x);
  yMin(value.y);
}

void Rect::max(const Vector2& value) {
  xMax(value.x);
  yMax(value.y);
}

bool Rect::Contains(const Vector2& point) const {
  return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
}

bool Rect::Contains(const Vector3& point, bool allowInverse) const {
  if (!allowInverse) return Contains(point);
  const bool xAxis = (m_Width < 0 && point.x <= xMin() && point.x > xMax()) ||
                     (m_Width >= 0 && point.x >= xMin() && point.x < xMax());
  const bool yAxis = (m_Height < 0 && point.y <= yMin() && point.y > yMax()) ||
                     (m_Height >= 0 && point.y >= yMin() && point.y < yMax());
  return xAxis && yAxis;
}

Rect Rect::OrderMinMax(Rect rect) {
  if (rect.xMin() > rect.xMax()) {
    const float temp = rect.xMin();
    rect.xMin(rect.xMax());
    rect.xMax(temp);
  }
  if (rect.yMin() > rect.yMax()) {
    const float temp = rect.yMin();
    rect.yMin(rect.yMax());
    rect.yMax(temp);
  }
  return rect;
}

bool Rect::Overlaps(const Rect& other) const {
  return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() &&
         other.yMin() < yMax();
}

bool Rect::Overlaps(const Rect& other, bool allowInverse) const {
  if (!allowInverse) return Overlaps(other);
  return OrderMinMax(*this).Overlaps(OrderMinMax(other));
}

Vector2 Rect::NormalizedToPoint(const Rect& r, const Vector2& n) {
  return {Mathf::Lerp(r.x(), r.xMax(), n.x), Mathf::Lerp(r.y(), r.yMax(), n.y)};
}

Vector2 Rect::PointToNormalized(const Rect& r, const Vector2& p) {
  return {Mathf::InverseLerp(r.x(), r.xMax(), p.x), Mathf::InverseLerp(r.y(), r.yMax(), p.y)};
}

bool Rect::Equals(const Rect& other) const { return detail::ExactEquals(*this, other); }
std::int32_t Rect::GetHashCode() const { return detail::Hash(*this); }

std::string Rect::ToString() const {
  return Rt::Format("(x:{0:F2}, y:{1:F2}, width:{2:F2}, height:{3:F2})", m_XMin, m_YMin, m_Width,
                    m_Height);
}

std::string Rect::ToString(std::string_view format) const {
  if (format.empty()) return ToString();
  return detail::FormatEach("(x:{0}, y:{1}, width:{2}, height:{3})", *this, format);
}

Rect operator+(const Rect& a, const VentorEngine::Rect& b) {
  return Combine<Rect>(a, b, detail::kAdd);
}
Rect operator-(const Rect& a, const VentorEngine::Rect& b) {
  return Combine<Rect>(a, b, detail::kSub);
}
Rect operator*(const Rect& a, const VentorEngine::Rect& b) {
  return Combine<Rect>(a, b, detail::kMul);
}
Rect operator/(const Rect& a, const VentorEngine::Rect& b) {
  return Combine<Rect>(a, b, detail::kDiv);
}

VentorEngine::Rect operator+(const VentorEngine::Rect& a, const Rect& b) {
  return Combine<VentorEngine::Rect>(b, a, detail::Flipped(detail::kAdd));
}
VentorEngine::Rect operator-(const VentorEngine::Rect& a, const Rect& b) {
  return Combine<VentorEngine::Rect>(b, a, detail::Flipped(detail::kSub));
}
VentorEngine::Rect operator*(const VentorEngine::Rect& a, const Rect& b) {
  return Combine<VentorEngine::Rect>(b, a, detail::Flipped(detail::kMul));
}
VentorEngine::Rect operator/(const VentorEngine::Rect& a, const Rect& b) {
  return Combine<VentorEngine::Rect>(b, a, detail::Flipped(detail::kDiv));
}

}  // namespace Net
