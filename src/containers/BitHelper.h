// Bit marks over slot positions, kept in 32-bit words that the caller
// provides: on the call stack for small sets (useStackAlloc) or in an array.
// The set operations of HashSetSafe use them instead of temporary sets.
// Belongs to the thread that made it.
#pragma once

#include <cstdint>
#include <vector>

namespace Net::System {

class BitHelper {
 public:
  static constexpr std::uint8_t MarkedBitFlag = 1;
  static constexpr std::uint8_t IntSize = 32;

  // Words on the caller's stack.
  BitHelper(std::int32_t* bitArrayPtr, std::int32_t length) noexcept
      : m_length(length), m_arrayPtr(bitArrayPtr), useStackAlloc(true) {}
  // Words in an array.
  BitHelper(std::vector<std::int32_t>& bitArray, std::int32_t length) noexcept
      : m_length(length), m_array(&bitArray), useStackAlloc(false) {}

  // Word bitPosition / 32 (truncating), bit bitPosition mod 32 (the shift
  // taken modulo 32, as the managed shift does); nothing outside the words.
  void MarkBit(std::int32_t bitPosition) noexcept {
    std::int32_t* word = Word(bitPosition);
    if (word != nullptr)
      *word = static_cast<std::int32_t>(static_cast<std::uint32_t>(*word) | Mask(bitPosition));
  }
  bool IsMarked(std::int32_t bitPosition) const noexcept {
    const std::int32_t* word = const_cast<BitHelper*>(this)->Word(bitPosition);
    return word != nullptr && (static_cast<std::uint32_t>(*word) & Mask(bitPosition)) != 0;
  }

  // Words needed for n bits.
  static std::int32_t ToIntArrayLength(std::int32_t n) noexcept {
    return n > 0 ? ((n - 1) / IntSize + 1) : 0;
  }

 private:
  std::int32_t* Word(std::int32_t bitPosition) noexcept {
    const std::int32_t index = bitPosition / IntSize;
    if (index < 0 || index >= m_length) return nullptr;
    if (!useStackAlloc && static_cast<std::size_t>(index) >= m_array->size()) return nullptr;
    return useStackAlloc ? m_arrayPtr + index : m_array->data() + index;
  }
  static std::uint32_t Mask(std::int32_t bitPosition) noexcept {
    return std::uint32_t{MarkedBitFlag}
           << (static_cast<std::uint32_t>(bitPosition % IntSize) & 31u);
  }

  std::int32_t m_length;
  std::int32_t* m_arrayPtr = nullptr;
  std::vector<std::int32_t>* m_array = nullptr;
  bool useStackAlloc;
};

}  // namespace Net::System
