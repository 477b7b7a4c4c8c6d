// The engine's HTML colour text: parsing "#RGB", "#RGBA", "#RRGGBB",
// "#RRGGBBAA" and the named colours, and writing a colour as 6 or 8
// upper-case hex digits. Stateless; any thread.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Color.h"

namespace VentorEngine {

class ColorUtility {
 public:
  // Parses htmlString into color. Hex forms need the leading "#"; a
  // missing alpha is opaque. Names are matched without regard to case.
  // On failure color is (0, 0, 0, 0) and the result false. Never throws.
  static bool TryParseHtmlString(std::string_view htmlString, Color& color) noexcept;
  // "RRGGBB" of the colour's 32-bit form.
  static std::string ToHtmlStringRGB(const Color& color);
  // "RRGGBBAA" of the colour's 32-bit form.
  static std::string ToHtmlStringRGBA(const Color& color);
};

}  // namespace VentorEngine
