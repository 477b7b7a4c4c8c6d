// The engine's preferences store: string values by key, kept in the JSON
// file "PlayerPrefs.json" under the persistent data path. Values are held
// in memory (read from the file on first use, and again whenever the file
// was changed by someone else, such as another process) and every
// change is written out promptly by a background writer, by atomic replace
// (a temporary file renamed over the old one), so a reader never sees half
// a file. Save writes pending changes at once and returns when they are in
// the file; pending changes are also written at normal process exit. A
// crash may lose the changes of its last moments. An absent key, and a
// store whose file is missing or unreadable, read as empty.
//
// Thread safe.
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
  // Writes every pending change now; returns when it is in the file.
  // Throws IOException when the file cannot be written.
  static void Save();
  // Where the store lives now: "{persistentDataPath}/PlayerPrefs.json".
  static std::string FilePath();
};

}  // namespace VentorEngine
