// A decoded remote call: the method's name or hash, its argument values and
// whether decoding failed. Produced by the call codecs; a plain value record.
// `pars` is empty (not a separate null) after a decoding failure: `error`
// tells the two apart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "network/share/ArgumentReader.h"
#include "platform/runtime/Object.h"

namespace Net::Share {

struct FuncData : detail::ArgumentReader<FuncData> {
  std::string name;
  std::uint16_t hash = 0;
  std::vector<Rt::Object> pars;
  bool error = false;
  std::int32_t parsIndex = 0;

  FuncData() = default;
  FuncData(std::string func, std::vector<Rt::Object> arguments)
      : name(std::move(func)), pars(std::move(arguments)) {}

  // The argument at i, without moving the read position.
  const Rt::Object& operator[](std::size_t i) const;
  // "{0}:{1}": the name and the argument array's type name.
  std::string ToString() const;
};

}  // namespace Net::Share
