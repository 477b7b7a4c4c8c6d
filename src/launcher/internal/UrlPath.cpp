#include "launcher/internal/UrlPath.h"

#include <cstdint>

#include "platform/os/Hex.h"

namespace Main::detail {

std::string EscapeUrlPath(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (const char c : name) {
    const auto b = static_cast<unsigned char>(c);
    const bool keep = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                      b == '-' || b == '.' || b == '_' || b == '~' || b == '/';
    if (keep) {
      out += c;
    } else {
      out += '%';
      const auto byte = static_cast<std::uint8_t>(b);
      out += Net::Os::Hex::Encode({&byte, 1}, true);
    }
  }
  return out;
}

}  // namespace Main::detail
