// SHA-256 of content package assets, shared by the package reader and
// writer. Thread safe.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace VentorEngine::detail {

std::array<std::uint8_t, 32> PackageDigest(std::span<const std::uint8_t> bytes);
// Whether the bytes digest to the expected 32 bytes.
bool DigestMatches(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> expected);

}  // namespace VentorEngine::detail
