/*
 * Converts between HTML colour text and Color. Parsing brings hex digits and names alike to one
 * 32-bit value, with red in the top byte and alpha in the lowest, then unpacks it through Color32.
 * Writing also goes through Color32, so components are clamped and rounded to bytes before they
 * become digits.
 */
#include "platform/engine/ColorUtility.h"

#include <array>
#include <cstdint>

#include "platform/engine/Color32.h"
#include "platform/os/Hex.h"

namespace VentorEngine {
namespace {

struct NamedColor {
  std::string_view name;
  std::uint32_t rgba;
};

constexpr std::array<NamedColor, 23> kNamed{{
    {"red", 0xFF0000FF},      {"cyan", 0x00FFFFFF},      {"blue", 0x0000FFFF},
    {"darkblue", 0x0000A0FF}, {"lightblue", 0xADD8E6FF}, {"purple", 0x800080FF},
    {"yellow", 0xFFFF00FF},   {"lime", 0x00FF00FF},      {"fuchsia", 0xFF00FFFF},
    {"white", 0xFFFFFFFF},    {"silver", 0xC0C0C0FF},    {"grey", 0x808080FF},
    {"gray", 0x808080FF},     {"black", 0x000000FF},     {"orange", 0xFFA500FF},
    {"brown", 0xA52A2AFF},    {"maroon", 0x800000FF},    {"green", 0x008000FF},
    {"olive", 0x808000FF},    {"navy", 0x000080FF},      {"teal", 0x008080FF},
    {"aqua", 0x00FFFFFF},     {"magenta", 0xFF00FFFF},
}};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Folds ASCII letters only, so matching does not depend on the locale.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

Color FromRgba(std::uint32_t v) {
  return Color32(static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                 static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v));
}

// Leaves rgba untouched on failure. The length test comes first because eight digits fill the 32
// bits exactly. "F80" doubles each digit to 0xFF8800, then gains an opaque alpha: 0xFF8800FF.
bool ParseHex(std::string_view digits, std::uint32_t& rgba) {
  const std::size_t n = digits.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return false;
  std::uint32_t value = 0;
  for (char c : digits) {
    const int d = HexDigit(c);
    if (d < 0) return false;
    value = (value << 4) | static_cast<std::uint32_t>(d);
    if (n <= 4) value = (value << 4) | static_cast<std::uint32_t>(d);  // "F" means "FF"
  }
  if (n == 3 || n == 6) value = (value << 8) | 0xFF;
  rgba = value;
  return true;
}

void AppendHex(std::string& out, std::uint8_t v) { out += Net::Os::Hex::Encode({&v, 1}, true); }

}  // namespace

bool ColorUtility::TryParseHtmlString(std::string_view htmlString, Color& color) noexcept {
  std::uint32_t rgba = 0;
  bool ok = false;
  // A leading "#" commits to the hex form, with no fallback to names. An empty string goes to the
  // name search and matches nothing.
  if (!htmlString.empty() && htmlString[0] == '#') {
    ok = ParseHex(htmlString.substr(1), rgba);
  } else {
    for (const auto& named : kNamed) {
      if (EqualsIgnoreCase(named.name, htmlString)) {
        rgba = named.rgba;
        ok = true;
        break;
      }
    }
  }
  color = ok ? FromRgba(rgba) : Color::clear;
  return ok;
}

// For (1, 0.5, 0) green scales to 127.5, which rounds to the even 128, so the result is "FF8000".
std::string ColorUtility::ToHtmlStringRGB(const Color& color) {
  const Color32 c(color);
  std::string out;
  AppendHex(out, c.r);
  AppendHex(out, c.g);
  AppendHex(out, c.b);
  return out;
}

std::string ColorUtility::ToHtmlStringRGBA(const Color& color) {
  std::string out = ToHtmlStringRGB(color);
  AppendHex(out, Color32(color).a);
  return out;
}

}  // namespace VentorEngine
