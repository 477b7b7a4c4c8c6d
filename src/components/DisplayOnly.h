// The inspector mark that asks the editor to show a field read-only, with
// an optional text. Put on a member of a type's description:
//
//   b.Field("hp", &Hero::hp).Mark(DisplayOnly::MarkName, DisplayOnly{"HP"}.Values());
//
// How the editor draws it is outside this system. A value type; any thread.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Mark.h"
#include "platform/runtime/Object.h"

struct DisplayOnly {
  static constexpr const char* MarkName = "DisplayOnly";

  std::string text{};

  // The mark's positional values: the text, when there is one.
  std::vector<Net::Rt::Object> Values() const;
  // Reads a mark written by Values; no text leaves text empty.
  static DisplayOnly FromMark(const Net::Rt::Mark& mark);
};
