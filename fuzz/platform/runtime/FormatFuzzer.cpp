// Arbitrary bytes as format strings and as UTF-8 text: the formatter may
// reject a format, but never crash, and UTF conversion always round-trips to
// valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/Format.h"
#include "platform/runtime/Utf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  (void)Net::Rt::FormatNoThrow(input, 42, -1.5, "text", true, std::uint8_t{7});
  const std::string clean = Net::Rt::SanitizeUtf8(input);
  if (Net::Rt::SanitizeUtf8(clean) != clean) __builtin_trap();
  if (Net::Rt::Utf16ToUtf8(Net::Rt::Utf8ToUtf16(input)) != clean) __builtin_trap();
  return 0;
}
