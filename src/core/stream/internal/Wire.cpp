#include "core/stream/internal/Wire.h"

#include "platform/runtime/DebugCheck.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/InputLimits.h"
#include "platform/runtime/Utf.h"

namespace Net::System::detail {

void ThrowNullBuffer() {
  throw Rt::NullReferenceException("Object reference not set to an instance of an object.");
}

void ThrowOutOfRange() {
  throw Rt::IndexOutOfRangeException("Index was outside the bounds of the array.");
}

void ThrowNegativeCount() {
  throw Rt::OverflowException("Arithmetic operation resulted in an overflow.");
}

void WriteBlock(Bytes* buf, std::int32_t& pos, const std::vector<std::uint8_t>& value,
                std::int32_t index, std::int32_t count) {
  if (index < 0) throw Rt::ArgumentOutOfRangeException("index");
  if (count < 0) throw Rt::ArgumentOutOfRangeException("count");
  if (static_cast<std::size_t>(index) + static_cast<std::size_t>(count) > value.size())
    throw Rt::ArgumentOutOfRangeException("count");
  WriteRaw(buf, pos, value.data() + index, static_cast<std::size_t>(count));
}

std::vector<std::uint8_t> CopyOut(Bytes* buf, std::int32_t from, std::int32_t count) {
  if (count < 0) ThrowNegativeCount();
  const std::uint8_t* p = At(buf, from, static_cast<std::size_t>(count));
  return std::vector<std::uint8_t>(p, p + count);
}

bool IsValidUtf8(std::string_view text) noexcept {
  const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    // Eight ASCII bytes at a time: the common case for protocol names.
    if (i + 8 <= n) {
      std::uint64_t word;
      std::memcpy(&word, p + i, 8);
      if ((word & 0x8080808080808080ull) == 0) {
        i += 8;
        continue;
      }
    }
    const std::uint8_t b0 = p[i];
    if (b0 < 0x80) {
      ++i;
      continue;
    }
    std::size_t need;
    std::uint8_t lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      need = 1;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      need = 2;
      if (b0 == 0xE0) lo = 0xA0;
      if (b0 == 0xED) hi = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      need = 3;
      if (b0 == 0xF0) lo = 0x90;
      if (b0 == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
    } else {
      return false;
    }
    if (n - i - 1 < need) return false;
    for (std::size_t k = 1; k <= need; ++k) {
      const std::uint8_t b = p[i + k];
      if (b < lo || b > hi) return false;
      lo = 0x80;
      hi = 0xBF;
    }
    i += need + 1;
  }
  return true;
}

void WriteStringRecord(Bytes* buf, std::int32_t& pos, std::string_view text, unsigned lengthBytes) {
  if (text.empty()) {
    *At(buf, pos, 1) = 0;
    pos += 1;
    return;
  }
  std::string repaired;
  if (!IsValidUtf8(text)) {
    repaired = Rt::SanitizeUtf8(text);
    text = repaired;
  }
  const std::uint64_t length = text.size();
  // REQUIRES: lengthBytes is 2 or 4. A 4-byte length stops at the 32-bit
  // cursor's limit, so a reader never sees it negative.
  NET_DCHECK(lengthBytes == 2 || lengthBytes == 4);
  const std::uint64_t maxLength =
      lengthBytes >= 4 ? std::uint64_t{INT32_MAX} : (std::uint64_t{1} << (8 * lengthBytes)) - 1;
  if (length > maxLength)
    throw Rt::ArgumentOutOfRangeException(
        "value", "The text's UTF-8 form is longer than its string record can hold.");
  std::uint8_t* p = At(buf, pos, 1 + lengthBytes + text.size());
  p[0] = static_cast<std::uint8_t>(lengthBytes);
  for (unsigned i = 0; i < lengthBytes; ++i)
    p[1 + i] = static_cast<std::uint8_t>(length >> (8 * i));
  std::memcpy(p + 1 + lengthBytes, text.data(), text.size());
  pos += static_cast<std::int32_t>(1 + lengthBytes + text.size());
}

std::string ReadStringRecord(Bytes* buf, std::int32_t& pos) {
  std::int32_t p = pos;
  const std::uint32_t length = ReadCompact<std::uint32_t>(buf, p);
  if (length == 0) {
    pos = p;
    return {};
  }
  // The length comes from the peer: it must fit in what the buffer holds
  // and in the text limit before anything is allocated.
  // (p lies inside the buffer: the length was read there.)
  Rt::CheckTextBytes(length, std::int64_t{LengthOf(*buf)} - p);
  const auto* bytes = reinterpret_cast<const char*>(buf->data() + p);
  const std::string_view raw(bytes, length);
  std::string text = IsValidUtf8(raw) ? std::string(raw) : Rt::SanitizeUtf8(raw);
  pos = p + static_cast<std::int32_t>(length);
  return text;
}

}  // namespace Net::System::detail
