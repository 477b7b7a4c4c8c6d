// A fresh folder under the system's temporary directory, named after the
// running test and the process, removed with everything in it when the
// object goes. For tests; one thread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Main::Testing {

class TempFolder {
 public:
  // `tag` keeps folders of different fixtures apart.
  explicit TempFolder(std::string_view tag);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Writes `content` to the relative `name`, making its folders.
  std::filesystem::path Write(std::string_view name, std::string_view content) const;
  // The whole file at the relative `name`; empty when absent.
  std::string Read(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

}  // namespace Main::Testing
