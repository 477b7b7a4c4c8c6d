// The version entry of one content package, as the version files list it.
// A plain record; the version dictionaries share entries through
// shared_ptr (a finished download records the server's own entry object
// in the local dictionary). Main thread only, like the rest of the check.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace Main {

struct AssetBundleInfoEntity {
  // Path of the package relative to the resource base address and to the
  // writable data path, e.g. "game/download/hotfix.assetbundle".
  std::string AssetBundleName;
  // Hexadecimal MD5 of the package file; compared without regard to case.
  std::string MD5;
  std::uint64_t Size = 0;
  // Part of the set a first run must have.
  bool IsFirstData = false;
  // Carried through; nothing in the launcher acts on it.
  bool IsEncrypt = false;
};

// The local version file's form of an entry: the five members in field
// order. Reading takes them by name; an absent member keeps its default.
void to_json(nlohmann::ordered_json& json, const AssetBundleInfoEntity& entry);
void from_json(const nlohmann::ordered_json& json, AssetBundleInfoEntity& entry);

}  // namespace Main
