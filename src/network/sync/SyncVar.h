// The synchronised-variable mark: what a described field or property
// carries (as the mark "SyncVar" in its type's description) to be sent to
// the peer when it changes. `id` names the variable on the wire (0: the
// networked object numbers it), `hook` a method of the target's type that
// receives the old and the new value, `authorize` whether copies that do not
// own the object may send it.
//
//   SyncVarField(b, "hp", &Hero::hp_, {.id = 1, .hook = "OnHpChanged"});
//
// A value type; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/Mark.h"
#include "platform/runtime/Object.h"

namespace Net::Share {

struct SyncVar {
  // The mark's name in a member's description.
  static constexpr const char* MarkName = "SyncVar";

  std::uint16_t id = 0;
  std::string hook{};
  bool authorize = true;

  // The named values of the mark ("id", "hook", "authorize").
  std::vector<std::pair<std::string, Rt::Object>> Named() const;
  // Reads a mark written by Named (or by hand: "id" may be any integer kind
  // that fits 16 bits); missing values keep their defaults.
  static SyncVar FromMark(const Rt::Mark& mark);
};

}  // namespace Net::Share
