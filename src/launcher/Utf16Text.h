// A text parameter of the allocation-free string helpers: UTF-16 code units
// seen through a view. UTF-16 arguments are viewed in place; UTF-8
// arguments (the rest of the system's text) are converted once, into the
// parameter itself. Lives for one call: the helpers take it by const
// reference and keep only copies. An empty text plays the managed null.
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/Utf.h"

class Utf16Text {
 public:
  Utf16Text(std::u16string_view units) : view_(units) {}
  Utf16Text(const char16_t* units)
      : view_(units ? std::u16string_view(units) : std::u16string_view()) {}
  Utf16Text(const std::u16string& units) : view_(units) {}
  Utf16Text(std::string_view utf8) : owned_(Net::Rt::Utf8ToUtf16(utf8)), view_(owned_) {}
  Utf16Text(const char* utf8) : Utf16Text(utf8 ? std::string_view(utf8) : std::string_view()) {}
  Utf16Text(const std::string& utf8) : Utf16Text(std::string_view(utf8)) {}
  Utf16Text(const Utf16Text&) = delete;
  Utf16Text& operator=(const Utf16Text&) = delete;

  std::u16string_view View() const { return view_; }
  bool empty() const { return view_.empty(); }
  std::size_t size() const { return view_.size(); }

 private:
  std::u16string owned_;
  std::u16string_view view_;
};
