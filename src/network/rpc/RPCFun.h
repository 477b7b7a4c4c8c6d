// The remote-method mark: a method of a described type is remote when it
// carries a mark named "RPCFun", "Rpc" or "rpc" (the first of them in the
// method's mark list counts). The mark's first positional value is the call
// kind (a NetCmd byte, 0 when absent); its named value "hash" is the 16-bit
// method hash (0: none). `RPCFun::On` writes the mark in a type description.
//
// Threads: any; marks are immutable once described.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/runtime/Method.h"
#include "platform/runtime/Object.h"

namespace Net::Share {

struct RPCFun {
  std::uint8_t cmd = 0;
  std::uint16_t hash = 0;

  // The method's remote mark, or none when it has no remote mark.
  static std::optional<RPCFun> Of(const Rt::Method& method);
  // Whether a mark name is one of the three remote-method marks.
  static bool IsRpcMark(const std::string& name);

  // Marks the method added last to `builder`:
  // `RPCFun::On(b.Method("Hit", &Hero::Hit), NetCmd::SafeCall, 7)`.
  template <typename Builder>
  static Builder& On(Builder& builder, std::uint8_t cmd = 0, std::uint16_t hash = 0,
                     std::string name = "Rpc") {
    return builder.Mark(std::move(name), {Rt::Object(cmd)}, {{"hash", Rt::Object(hash)}});
  }
};

}  // namespace Net::Share
