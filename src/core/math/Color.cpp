/*
 * Converts, blends, compares, prints and calculates with colours. The arithmetic operators go
 * through Channels, which applies one function to the four channels and builds the requested
 * result type, while blending, Equals and hashing use vector helpers that reach the channels
 * through the Components specialisation. Colours computed here start with an empty hex, so their
 * numbers count when they are converted to the engine's type. Writing a channel of an existing
 * colour leaves its hex as it was, and that text still decides the conversion.
 */
#include "core/math/Color.h"

#include "core/math/Mathf.h"
#include "core/math/internal/FloatToInt.h"
#include "core/math/internal/VectorOps.h"
#include "platform/engine/ColorUtility.h"
#include "platform/runtime/Exceptions.h"

namespace Net {
namespace detail {

// Has to stand before the first helper call that instantiates it. hex is not listed, so the
// helpers work on the four floats alone.
template <>
struct Components<Color> {
  static constexpr std::array<float Color::*, 4> members{&Color::r, &Color::g, &Color::b,
                                                         &Color::a};
};

}  // namespace detail

namespace {

// x supplies the first argument of f. The second comes as four loose floats, so a scalar can be
// repeated or another colour type unpacked.
template <typename C, typename F>
C Channels(const Color& x, float r, float g, float b, float a, F f) {
  return C(f(x.r, r), f(x.g, g), f(x.b, b), f(x.a, a));
}

template <typename C, typename F>
C Channels(const Color& x, const VentorEngine::Color& y, F f) {
  return Channels<C>(x, y.r, y.g, y.b, y.a, f);
}

}  // namespace

// Since hex is filled here, converting back parses two hex digits per channel and does not return
// the original floats.
Color::Color(const VentorEngine::Color& c)
    : r(c.r), g(c.g), b(c.b), a(c.a), hex(VentorEngine::ColorUtility::ToHtmlStringRGBA(c)) {}

Color::operator VentorEngine::Color() const {
  if (hex.empty()) return {r, g, b, a};
  VentorEngine::Color parsed;
  VentorEngine::ColorUtility::TryParseHtmlString("#" + hex, parsed);
  return parsed;
}

// Shares the switch below; that overload writes nothing itself, so constants such as white can be
// read through the cast.
float Color::operator[](int index) const { return const_cast<Color&>(*this)[index]; }

float& Color::operator[](int index) {
  switch (index) {
    case 0:
      return r;
    case 1:
      return g;
    case 2:
      return b;
    case 3:
      return a;
    default:
      throw Rt::IndexOutOfRangeException("Invalid Vector3 index!");
  }
}

Color Color::Lerp(const Color& x, const Color& y, float t) {
  return LerpUnclamped(x, y, Mathf::Clamp01(t));
}

Color Color::LerpUnclamped(const Color& x, const Color& y, float t) {
  // Rebuilding both ends from their floats keeps hex out of the blend.
  return detail::LerpUnclamped(Color(x.r, x.g, x.b, x.a), Color(y.r, y.g, y.b, y.a), t);
}

float Color::maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }

// For (0.2, 0.4, 0.8) blue dominates: V = 0.8, diff = 0.6, S = 0.75, and H = (4 - 0.2 / 0.6) / 6,
// about 0.611.
void Color::RGBToHSV(const Color& c, float& H, float& S, float& V) {
  // Hue sector offset of the dominant channel, then the other two in order.
  auto helper = [&](float offset, float dominant, float one, float two) {
    V = dominant;
    // Black leaves here, before the division by V.
    if (V == 0) {
      S = 0;
      H = 0;
      return;
    }
    const float smallest = one > two ? two : one;
    const float diff = V - smallest;
    if (diff != 0) {
      S = diff / V;
      H = offset + (one - two) / diff;
    } else {
      S = 0;
      H = offset + (one - two);
    }
    H /= 6.0f;
    // Red with more blue than green lands below zero: (1, 0, 0.5) gives -0.5 / 6, which wraps to
    // about 0.917.
    if (H < 0) H += 1.0f;
  };
  // The comparisons are strict, so ties with red go to the last branch. Greys end there too, with
  // diff 0 and hue 0.
  if (c.b > c.g && c.b > c.r)
    helper(4.0f, c.b, c.r, c.g);
  else if (c.g > c.r)
    helper(2.0f, c.g, c.b, c.r);
  else
    helper(0.0f, c.r, c.g, c.b);
}

Color Color::HSVToRGB(float H, float S, float V, bool hdr) {
  // Starting from white sets alpha to 1; the steps below change only r, g and b.
  Color result = white;
  if (S == 0) {
    result.r = result.g = result.b = V;
    return result;
  }
  if (V == 0) {
    result.r = result.g = result.b = 0;
    return result;
  }
  const float scaled = H * 6.0f;
  // H = 0.25, S = 0.5, V = 0.8 gives scaled 1.5, sector 1 and t 0.5, so v1 = 0.4, v2 = v3 = 0.6
  // and the result is (0.6, 0.8, 0.4).
  const int sector = detail::TruncToInt32(Mathf::Floor(scaled));
  const float t = scaled - static_cast<float>(sector);
  const float v1 = V * (1 - S);
  const float v2 = V * (1 - S * t);
  const float v3 = V * (1 - S * (1 - t));
  result.r = result.g = result.b = 0;
  switch (sector) {
    // H = 1 scales to sector 6 with t = 0, the same red as hue 0.
    case 6:
    case 0:
      result.r = V, result.g = v3, result.b = v1;
      break;
    case 1:
      result.r = v2, result.g = V, result.b = v1;
      break;
    case 2:
      result.r = v1, result.g = V, result.b = v3;
      break;
    case 3:
      result.r = v1, result.g = v2, result.b = V;
      break;
    case 4:
      result.r = v3, result.g = v1, result.b = V;
      break;
    // A slightly negative hue wraps: -0.05 floors to sector -1 with t = 0.7, the same as 0.95.
    case -1:
    case 5:
      result.r = V, result.g = v1, result.b = v2;
      break;
    default:
      break;
  }
  if (!hdr) {
    result.r = Mathf::Clamp01(result.r);
    result.g = Mathf::Clamp01(result.g);
    result.b = Mathf::Clamp01(result.b);
  }
  return result;
}

bool operator==(const Color& x, const Color& y) {
  return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

// Compares the floats directly; converting x first would let its hex override them.
bool operator==(const Color& x, const VentorEngine::Color& y) {
  return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

bool Color::Equals(const Color& other) const { return detail::ExactEquals(*this, other); }
// Colours that differ only in hex are equal and must share a hash, so hex stays out.
std::int32_t Color::GetHashCode() const { return detail::Hash(*this); }

std::string Color::ToString() const {
  return Rt::Format("RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})", r, g, b, a);
}

std::string Color::ToString(std::string_view format) const {
  if (format.empty()) return ToString();
  return detail::FormatEach("RGBA({0}, {1}, {2}, {3})", *this, format);
}

Color operator+(const Color& x, const Color& y) {
  return Channels<Color>(x, y.r, y.g, y.b, y.a, detail::kAdd);
}
Color operator-(const Color& x, const Color& y) {
  return Channels<Color>(x, y.r, y.g, y.b, y.a, detail::kSub);
}
Color operator*(const Color& x, const Color& y) {
  return Channels<Color>(x, y.r, y.g, y.b, y.a, detail::kMul);
}
// Alpha is scaled too, unlike in RGBMultiplied: white * 0.5f has alpha 0.5.
Color operator*(const Color& x, float d) { return Channels<Color>(x, d, d, d, d, detail::kMul); }
Color operator*(float d, const Color& x) { return x * d; }
Color operator/(const Color& x, float d) { return Channels<Color>(x, d, d, d, d, detail::kDiv); }

Color operator+(const Color& x, const VentorEngine::Color& y) {
  return Channels<Color>(x, y, detail::kAdd);
}
Color operator-(const Color& x, const VentorEngine::Color& y) {
  return Channels<Color>(x, y, detail::kSub);
}
Color operator*(const Color& x, const VentorEngine::Color& y) {
  return Channels<Color>(x, y, detail::kMul);
}
Color operator/(const Color& x, const VentorEngine::Color& y) {
  return Channels<Color>(x, y, detail::kDiv);
}

// Channels takes the Net colour first, so the operands go in swapped and Flipped restores their
// order. This matters for - and /: engine 0.75 minus 0.25 must give 0.5, not -0.5.
VentorEngine::Color operator+(const VentorEngine::Color& x, const Color& y) {
  return Channels<VentorEngine::Color>(y, x, detail::Flipped(detail::kAdd));
}
VentorEngine::Color operator-(const VentorEngine::Color& x, const Color& y) {
  return Channels<VentorEngine::Color>(y, x, detail::Flipped(detail::kSub));
}
VentorEngine::Color operator*(const VentorEngine::Color& x, const Color& y) {
  return Channels<VentorEngine::Color>(y, x, detail::Flipped(detail::kMul));
}
VentorEngine::Color operator/(const VentorEngine::Color& x, const Color& y) {
  return Channels<VentorEngine::Color>(y, x, detail::Flipped(detail::kDiv));
}

}  // namespace Net
