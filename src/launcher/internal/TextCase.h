// Case-insensitive comparison and lower-casing of UTF-16 code units, shared
// by the launcher's settings lookup and its text helpers. Covers the
// letters that have a one-unit lower-case form in the Latin, Greek and
// Cyrillic blocks; other units compare as they are. Stateless; any thread.
#pragma once

#include <string_view>

namespace Main::detail {

char16_t ToLower(char16_t c) noexcept;
// Code-unit-wise equality of the lower-case forms.
bool EqualsIgnoreCase(std::u16string_view a, std::u16string_view b) noexcept;
// The same over UTF-8 texts, compared as UTF-16 code units.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace Main::detail
