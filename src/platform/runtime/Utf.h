// UTF-8 and UTF-16 conversion for texts that cross into the managed 16-bit
// character world. Invalid sequences become U+FFFD; nothing throws.
#pragma once

#include <string>
#include <string_view>

namespace Net::Rt {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
// Appends the UTF-8 form of one code point (U+FFFD for surrogates or values
// past U+10FFFF).
void AppendUtf8(std::string& out, char32_t codePoint);
// Replaces every invalid UTF-8 sequence with U+FFFD.
std::string SanitizeUtf8(std::string_view text);

}  // namespace Net::Rt
