#include "platform/engine/SystemInfo.h"

#include <sys/utsname.h>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/Hex.h"
#include "platform/os/SecureRandom.h"

namespace VentorEngine {
namespace {

constexpr std::size_t kDigits = 32;

bool IsIdentifier(const std::string& text) {
  if (text.size() != kDigits) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string ReadStored(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
  return text;
}

}  // namespace

std::string SystemInfo::deviceUniqueIdentifier() {
  static std::mutex lock;
  // Per folder, so a test that moves the persistent data path gets the
  // identifier of that folder.
  static std::map<std::string, std::string> known;
  const std::string folder = Application::persistentDataPath();
  std::lock_guard guard(lock);
  if (auto it = known.find(folder); it != known.end()) return it->second;

  const std::string path = folder + "/" + kIdentifierFileName;
  std::string id = ReadStored(path);
  if (!IsIdentifier(id)) {
    std::uint8_t bytes[kDigits / 2];
    Net::Os::SecureRandom::Fill(bytes);
    id = Net::Os::Hex::Encode(bytes, false);
    try {
      std::filesystem::create_directories(folder);
      Net::Os::AtomicFile::Write(path, std::string_view(id));
    } catch (const std::exception& e) {
      // Still usable for this run; the next start makes another one.
      Debug::LogWarning(std::string("cannot keep the device identifier: ") + e.what());
    }
  }
  known.emplace(folder, id);
  return id;
}

std::string SystemInfo::deviceModel() {
  if (const char* model = std::getenv("NET_DEVICE_MODEL"); model && *model) return model;
  utsname name{};
  if (::uname(&name) != 0) return "unknown";
  return std::string(name.sysname) + " " + name.machine;
}

}  // namespace VentorEngine
