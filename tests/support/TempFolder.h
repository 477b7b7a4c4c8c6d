// Test helper: a fresh folder of its own under the system's temporary
// folder (mkdtemp, so parallel test processes never share one), removed with
// everything in it when the helper goes. One thread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Net::Test {

class TempFolder {
 public:
  // `tag` starts the folder's name, to tell whose it is.
  explicit TempFolder(std::string_view tag = "net-test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The path of the relative `name` inside the folder, as text.
  std::string File(std::string_view name) const;
  // Writes `content` to the relative `name`, making its folders.
  std::filesystem::path Write(std::string_view name, std::string_view content) const;
  // The whole file at the relative `name`; empty when absent.
  std::string Read(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

}  // namespace Net::Test
