// The packed version file, as packaged with the game and served by the
// resource server ("VersionFile.bytes"): one zlib stream holding a
// little-endian int32 record count N (the version record included), the
// version text, then N-1 package records (name, MD5, uint64 size, the
// first-download and encrypted flag bytes), texts as UTF8String.
//
// The file comes from outside, so the reader is strict: the inflated size is
// capped, N is checked against the bytes that remain before anything is
// made, and a record that runs past the end fails the whole file. A flag
// byte is true only when it is 1; a later record of a name replaces the
// earlier one in its place; bytes after the last record are ignored.
// Stateless; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "launcher/VersionDictionary.h"

namespace Main {

class PackedVersionFile {
 public:
  // Largest inflated version file accepted.
  static constexpr std::size_t kDefaultMaxInflatedBytes = std::size_t{16} << 20;

  // The entries of the file; `version` := the trimmed version text (left as
  // it was when N is below 1). Throws SerializationException naming what is
  // wrong with a stream that does not inflate, inflates past the cap, or is
  // cut short.
  static VersionDictionary Parse(std::span<const std::uint8_t> bytes, std::string& version,
                                 std::size_t maxInflatedBytes = kDefaultMaxInflatedBytes);
};

}  // namespace Main
