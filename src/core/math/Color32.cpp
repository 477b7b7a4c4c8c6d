#include "core/math/Color32.h"

#include "core/math/Mathf.h"
#include "core/math/internal/FloatToInt.h"
#include "platform/engine/ColorUtility.h"
#include "platform/runtime/Format.h"

namespace Net {
namespace {

std::uint8_t ToByte(float component) {
  return detail::TruncToByte(Mathf::Clamp01(component) * 255.0f);
}

std::uint8_t LerpByte(std::uint8_t a, std::uint8_t b, float t) {
  return detail::TruncToByte(static_cast<float>(a) + static_cast<float>(b - a) * t);
}

}  // namespace

Color32::Color32(const VentorEngine::Color32& c)
    : r(c.r),
      g(c.g),
      b(c.b),
      a(c.a),
      hex(VentorEngine::ColorUtility::ToHtmlStringRGB(static_cast<VentorEngine::Color>(c))) {}

Color32::operator VentorEngine::Color32() const {
  if (hex.empty()) return {r, g, b, a};
  VentorEngine::Color parsed;
  VentorEngine::ColorUtility::TryParseHtmlString("#" + hex, parsed);
  return VentorEngine::Color32(parsed);
}

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32::operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

Color32 Color32::Lerp(const Color32& x, const Color32& y, float t) {
  return LerpUnclamped(x, y, Mathf::Clamp01(t));
}

Color32 Color32::LerpUnclamped(const Color32& x, const Color32& y, float t) {
  return {LerpByte(x.r, y.r, t), LerpByte(x.g, y.g, t), LerpByte(x.b, y.b, t),
          LerpByte(x.a, y.a, t)};
}

std::string Color32::ToString() const { return Rt::Format("RGBA({0}, {1}, {2}, {3})", r, g, b, a); }

std::string Color32::ToString(std::string_view format) const {
  if (format.empty()) return ToString();
  return Rt::Format("RGBA({0}, {1}, {2}, {3})", Rt::FormatArg(r).Render(format),
                    Rt::FormatArg(g).Render(format), Rt::FormatArg(b).Render(format),
                    Rt::FormatArg(a).Render(format));
}

}  // namespace Net
