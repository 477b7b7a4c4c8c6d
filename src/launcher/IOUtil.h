// Whole-file text and byte access, deletion and a folder copy for the
// launcher's files. Files are rewritten by atomic replace, so a crash never
// leaves a half-written file. Stateless; any thread (the file system
// decides between two writers of one file).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IOUtil {
 public:
  // The whole file as UTF-8 text; a UTF-8 or UTF-16 byte-order mark is
  // honoured and invalid sequences become U+FFFD. The empty text when the
  // file does not exist; IOException when it exists but cannot be read.
  static std::string GetFileText(const std::string& path);
  // Replaces the file whole with the text as UTF-8 without a byte-order
  // mark. The folder must exist. Throws IOException.
  static void CreateTextFile(const std::string& path, std::string_view text);
  // The whole file; none when it does not exist; IOException when it exists
  // but cannot be read.
  static std::optional<std::vector<std::uint8_t>> GetFileBuffer(const std::string& path);
  // Deletes the file if it exists. Throws IOException when it cannot.
  static void DeleteFile(const std::string& path);
  // Copies the files of `source` into `target` (made with the source's
  // permissions when missing) and its folders into folders of the same
  // name, recursively. A file whose copy exists already, and files ending
  // in ".meta" or ".manifest" (any letter case), are skipped; copies are
  // made writable by their owner. Folders reached through symbolic links
  // are not entered. Throws IOException.
  static void CopyDirectory(const std::string& source, const std::string& target);
};
