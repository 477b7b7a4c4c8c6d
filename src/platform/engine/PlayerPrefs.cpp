#include "platform/engine/PlayerPrefs.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/runtime/Exceptions.h"

namespace VentorEngine {
namespace {

using Json = nlohmann::ordered_json;

std::mutex& Lock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

Json Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Json::object();
  std::stringstream text;
  text << in.rdbuf();
  Json doc = Json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Debug::LogWarning("PlayerPrefs: unreadable store ignored: " + path);
    return Json::object();
  }
  return doc;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void Store(const std::string& path, const Json& doc) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  const std::string temp = path + ".tmp";
  const std::string text = doc.dump(2, ' ', false, Json::error_handler_t::replace);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw Net::Rt::IOException("Cannot write the preferences: " + temp);
  const bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    throw Net::Rt::IOException("Cannot write the preferences: " + path);
  }
}

}  // namespace

std::string PlayerPrefs::FilePath() {
  return Application::persistentDataPath() + "/PlayerPrefs.json";
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  std::lock_guard guard(Lock());
  Json doc = Load(FilePath());
  auto it = doc.find(std::string(key));
  if (it == doc.end() || !it->is_string()) return std::string(defaultValue);
  return it->get<std::string>();
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  std::lock_guard guard(Lock());
  const std::string path = FilePath();
  Json doc = Load(path);
  doc[std::string(key)] = std::string(value);
  Store(path, doc);
}

bool PlayerPrefs::HasKey(std::string_view key) {
  std::lock_guard guard(Lock());
  return Load(FilePath()).contains(std::string(key));
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  std::lock_guard guard(Lock());
  const std::string path = FilePath();
  Json doc = Load(path);
  if (doc.erase(std::string(key)) > 0) Store(path, doc);
}

void PlayerPrefs::DeleteAll() {
  std::lock_guard guard(Lock());
  Store(FilePath(), Json::object());
}

void PlayerPrefs::Save() {}

}  // namespace VentorEngine
