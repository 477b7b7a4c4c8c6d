#include "launcher/StringBuilder.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Utf.h"

namespace {

constexpr const char* kIndexOutside = "Index was outside the bounds of the array.";

}  // namespace

StringBuilder::StringBuilder(std::int32_t capacity) {
  if (capacity < 0) throw Net::Rt::ArgumentOutOfRangeException("capacity");
  chars_.reserve(static_cast<std::size_t>(capacity));
}

StringBuilder::StringBuilder(std::string_view utf8) : chars_(Net::Rt::Utf8ToUtf16(utf8)) {}

void StringBuilder::Length(std::int32_t value) {
  if (value < 0) throw Net::Rt::ArgumentOutOfRangeException("value");
  chars_.resize(static_cast<std::size_t>(value), u'\0');
}

void StringBuilder::EnsureCapacity(std::int32_t capacity) {
  if (capacity < 0) throw Net::Rt::ArgumentOutOfRangeException("capacity");
  chars_.reserve(static_cast<std::size_t>(capacity));
}

char16_t StringBuilder::operator[](std::int32_t index) const {
  if (index < 0 || index >= Length()) throw Net::Rt::IndexOutOfRangeException(kIndexOutside);
  return chars_[static_cast<std::size_t>(index)];
}

char16_t& StringBuilder::operator[](std::int32_t index) {
  if (index < 0 || index >= Length()) throw Net::Rt::IndexOutOfRangeException(kIndexOutside);
  return chars_[static_cast<std::size_t>(index)];
}

StringBuilder& StringBuilder::Append(char16_t c) {
  chars_.push_back(c);
  return *this;
}

StringBuilder& StringBuilder::Append(std::u16string_view text) {
  chars_.append(text);
  return *this;
}

StringBuilder& StringBuilder::Append(std::string_view utf8) {
  chars_.append(Net::Rt::Utf8ToUtf16(utf8));
  return *this;
}

StringBuilder& StringBuilder::Insert(std::int32_t index, std::u16string_view text) {
  if (index < 0 || index > Length()) throw Net::Rt::ArgumentOutOfRangeException("index");
  chars_.insert(static_cast<std::size_t>(index), text);
  return *this;
}

StringBuilder& StringBuilder::Insert(std::int32_t index, char16_t c) {
  return Insert(index, std::u16string_view(&c, 1));
}

StringBuilder& StringBuilder::Remove(std::int32_t startIndex, std::int32_t length) {
  if (startIndex < 0 || length < 0 || static_cast<std::int64_t>(startIndex) + length > Length())
    throw Net::Rt::ArgumentOutOfRangeException(startIndex < 0 ? "startIndex" : "length");
  chars_.erase(static_cast<std::size_t>(startIndex), static_cast<std::size_t>(length));
  return *this;
}

StringBuilder& StringBuilder::Clear() {
  chars_.clear();
  return *this;
}

std::string StringBuilder::ToString() const { return Net::Rt::Utf16ToUtf8(chars_); }
