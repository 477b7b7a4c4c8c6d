// Sequential readers over a call's argument array, shared by RPCModel and
// FuncData: Obj, To<T>, As<T> and the typed readers. The read index advances
// before the checks, so a failed read still moves on, as callers expect.
// One thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Object.h"

namespace Net::Share::detail {

template <typename Record>
class ArgumentReader {
 public:
  // The next argument as it is.
  Rt::Object Obj() { return Next(); }
  // The next argument as exactly a T: a null or another type fails with
  // InvalidCastException (NullReferenceException for a null value type);
  // past the last argument with IndexOutOfRangeException. For
  // T = std::shared_ptr<U> a null argument gives null.
  template <typename T>
  T To() {
    return Next().template As<T>();
  }
  // The next argument as a T, or null/empty when it is null or not a T.
  template <typename T>
  std::shared_ptr<T> As() {
    const Rt::Object value = Next();
    if (!value.template Is<T>()) return nullptr;
    return value.template As<std::shared_ptr<T>>();
  }

  std::uint8_t AsByte() { return To<std::uint8_t>(); }
  std::int8_t AsSbyte() { return To<std::int8_t>(); }
  bool AsBoolen() { return To<bool>(); }
  std::int16_t AsShort() { return To<std::int16_t>(); }
  std::uint16_t AsUshort() { return To<std::uint16_t>(); }
  char16_t AsChar() { return To<char16_t>(); }
  std::int32_t AsInt() { return To<std::int32_t>(); }
  std::uint32_t AsUint() { return To<std::uint32_t>(); }
  float AsFloat() { return To<float>(); }
  std::int64_t AsLong() { return To<std::int64_t>(); }
  std::uint64_t AsUlong() { return To<std::uint64_t>(); }
  double AsDouble() { return To<double>(); }
  // Empty when the argument is null or not text.
  std::string AsString() {
    const Rt::Object value = Next();
    return value.template Is<std::string>() ? value.template As<std::string>() : std::string();
  }

 private:
  Rt::Object Next() {
    auto& self = static_cast<Record&>(*this);
    const std::int32_t at = self.parsIndex++;
    if (at < 0 || static_cast<std::size_t>(at) >= self.pars.size())
      throw Rt::IndexOutOfRangeException("Index was outside the bounds of the array.");
    return self.pars[static_cast<std::size_t>(at)];
  }
};

}  // namespace Net::Share::detail
