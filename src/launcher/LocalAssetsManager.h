// Access to the writable data area for the version check: the local version
// file "{writable}/VersionFile.bytes" (indented JSON, replaced whole on every
// change), package files under the writable data path, and the
// "ResourceVersion" preference. Holds no state. Main thread only.
//
// Relative package names come from the resource server: a name that is not
// a safe relative path (absolute, "..", empty part, backslash, NUL) is never
// joined to the writable path; such a name reads as absent.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/VersionDictionary.h"

namespace Main {

class LocalAssetsManager {
 public:
  // "{0}/{1}" of the writable data path and "VersionFile.bytes".
  std::string LocalVersionFilePath() const;
  bool GetVersionFileExists() const;
  // The bytes of "{writable}/{relativePath}", none when the file is absent.
  std::optional<std::vector<std::uint8_t>> GetFileBuffer(std::string_view relativePath) const;
  bool CheckFileExists(std::string_view relativePath) const;
  // Preference "ResourceVersion" := version.
  void SetResourceVersion(const std::string& version) const;
  // Writes the dictionary as the local version file.
  void SaveVersionFile(const VersionDictionary& dictionary) const;
  // version := preference "ResourceVersion"; returns the dictionary of the
  // local version file, null for an absent or empty file. Throws
  // SerializationException for a file that is not a version dictionary.
  std::unique_ptr<VersionDictionary> GetAssetBundleVersionList(std::string& version) const;

  // The local version file's JSON text of a dictionary, and back (null for
  // empty or blank text).
  static std::string ToJson(const VersionDictionary& dictionary);
  static std::unique_ptr<VersionDictionary> FromJson(std::string_view text);

  // Whether a package name from outside may be joined to a local folder: a
  // relative path of non-empty parts, none of them "." or "..", without
  // backslash or NUL.
  static bool IsSafeRelativePath(std::string_view name);
  // "{root}/{name}" for a safe name; throws ArgumentException otherwise.
  static std::string JoinSafe(const std::string& root, std::string_view name);
};

}  // namespace Main
