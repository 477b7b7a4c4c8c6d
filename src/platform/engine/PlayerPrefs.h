// The engine's preferences store: string values by key, kept in the JSON
// file "PlayerPrefs.json" under the persistent data path. Every change is
// written through at once by atomic replace (a temporary file, flushed, then
// renamed over the old one), so a value that was set survives a crash of the
// process and a reader never sees half a file. An absent key, and a store
// whose file is missing or unreadable, read as empty.
//
// Thread safe; the file is read again on every access, so another process
// (or a restarted one) sees the latest committed values.
#pragma once

#include <string>
#include <string_view>

namespace VentorEngine {

class PlayerPrefs {
 public:
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Changes are already on disk; kept for callers that save explicitly.
  static void Save();
  // Where the store lives now: "{persistentDataPath}/PlayerPrefs.json".
  static std::string FilePath();
};

}  // namespace VentorEngine
