/*
 * Creates the folder with mkdtemp in the constructor, reads and writes files below it by relative
 * name, and removes the whole tree in the destructor.
 */
#include "support/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace Net::Test {

TempFolder::TempFolder(std::string_view tag) {
  const std::string pattern =
      (std::filesystem::temp_directory_path() / (std::string(tag) + "-XXXXXX")).string();
  // mkdtemp replaces the X's in place, so it needs a writable buffer ending in a null; path_ then
  // takes the finished name.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed: " + pattern);
  path_ = buffer.data();
}

TempFolder::~TempFolder() {
  // Given an error_code, remove_all reports a file system failure there instead of throwing, which
  // would end the process from a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::File(std::string_view name) const {
  return (path_ / std::filesystem::path(name)).string();
}

std::filesystem::path TempFolder::Write(std::string_view name, std::string_view content) const {
  const auto file = path_ / std::filesystem::path(name);
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  return file;
}

std::string TempFolder::Read(std::string_view name) const {
  std::ifstream in(path_ / std::filesystem::path(name), std::ios::binary);
  if (!in) return {};
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace Net::Test
