// Test helpers: byte arrays written as hex text, and their text form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace StreamTest {

// "04 FF 00" -> {0x04, 0xFF, 0x00}; spaces and commas are ignored.
std::vector<std::uint8_t> Hex(std::string_view text);
// {0x04, 0xFF} -> "04 FF".
std::string ToHex(const std::vector<std::uint8_t>& bytes);
// The first n bytes of bytes.
std::vector<std::uint8_t> Head(const std::vector<std::uint8_t>& bytes, std::size_t n);

}  // namespace StreamTest
