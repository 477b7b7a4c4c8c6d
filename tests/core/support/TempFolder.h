// Test helper: a fresh folder under the system's temporary folder, removed
// with everything in it when the helper goes.
#pragma once

#include <string>

namespace Net::Test {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace Net::Test
