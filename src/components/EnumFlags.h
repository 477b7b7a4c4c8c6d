// The inspector mark that asks the editor to show an enumeration field as
// a set of flags. It has no values:
//
//   b.Field("layers", &Hero::layers).Mark(EnumFlags::MarkName);
//
// How the editor draws it is outside this system.
#pragma once

struct EnumFlags {
  static constexpr const char* MarkName = "EnumFlags";
};
