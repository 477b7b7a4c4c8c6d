#include "platform/engine/PlayerPrefs.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <system_error>
#include <vector>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/os/AtomicFile.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/NamedThread.h"

namespace VentorEngine {
namespace {

using Json = nlohmann::ordered_json;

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

// What identifies one version of a store's file: a replace makes a new
// inode, an outside edit changes the time or the size.
struct FileStamp {
  bool exists = false;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t mtimeNs = 0;
  bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return {true, st.st_ino, st.st_size,
          static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// Not forced to storage: the launcher changes a preference at every
// download's start and end, and a forced write each time would cost more
// than a small package's transfer. Losing a recent change only costs a
// download again, since every download is verified before it is used.
void Store(const std::string& path, const std::string& text) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  try {
    Net::Os::AtomicFile::Write(path, text, Net::Os::AtomicFile::Durability::Unflushed);
  } catch (const Net::Rt::IOException&) {
    throw Net::Rt::IOException("Cannot write the preferences: " + path);
  }
}

class Stores {
 public:
  static Stores& Get() {
    static Stores* stores = [] {
      auto* s = new Stores;  // never destroyed: the writer may outlive statics
      std::atexit([] { Get().FlushNoThrow(); });
      return s;
    }();
    return *stores;
  }

  template <typename F>
  auto Read(F&& f) {
    std::lock_guard guard(lock_);
    return f(Doc(PlayerPrefs::FilePath()));
  }

  // f changes the document and returns whether it did.
  template <typename F>
  void Change(F&& f) {
    {
      std::lock_guard guard(lock_);
      const std::string path = PlayerPrefs::FilePath();
      if (!f(Doc(path))) return;
      dirty_.insert(path);
      if (!writer_.Joinable())
        writer_ = Net::Rt::NamedThread("PrefsWriter", [this](std::stop_token s) { Run(s); });
    }
    wake_.notify_one();
  }

  // Writes every dirty store; the I/O lock keeps snapshots in order.
  void Flush() {
    std::lock_guard io(ioLock_);
    std::vector<std::pair<std::string, std::string>> pending;
    {
      std::lock_guard guard(lock_);
      for (const auto& path : dirty_)
        pending.emplace_back(path, docs_[path].dump(2, ' ', false, Json::error_handler_t::replace));
      dirty_.clear();
    }
    for (const auto& [path, text] : pending) {
      Store(path, text);
      const FileStamp stamp = StampOf(path);
      std::lock_guard guard(lock_);
      stamps_[path] = stamp;
    }
  }

  void FlushNoThrow() noexcept {
    try {
      Flush();
    } catch (const std::exception& e) {
      Debug::LogError(std::string("PlayerPrefs: ") + e.what());
    }
  }

 private:
  // The store of `path`, read again when its file changed behind our back
  // (another process, or a run before this one) and we have nothing
  // pending for it.
  Json& Doc(const std::string& path) {
    const FileStamp now = StampOf(path);
    auto it = docs_.find(path);
    if (it == docs_.end()) {
      it = docs_.emplace(path, Load(path)).first;
      stamps_[path] = now;
    } else if (!dirty_.contains(path) && stamps_[path] != now) {
      it->second = Load(path);
      stamps_[path] = now;
    }
    return it->second;
  }

  void Run(std::stop_token stop) {
    while (true) {
      {
        std::unique_lock guard(lock_);
        if (!wake_.wait(guard, stop, [this] { return !dirty_.empty(); })) return;
      }
      FlushNoThrow();
    }
  }

  std::mutex ioLock_;
  std::mutex lock_;
  std::condition_variable_any wake_;
  std::map<std::string, Json> docs_;
  std::map<std::string, FileStamp> stamps_;
  std::set<std::string> dirty_;
  Net::Rt::NamedThread writer_;
};

}  // namespace

std::string PlayerPrefs::FilePath() {
  return Application::persistentDataPath() + "/PlayerPrefs.json";
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Stores::Get().Read([&](const Json& doc) {
    auto it = doc.find(std::string(key));
    if (it == doc.end() || !it->is_string()) return std::string(defaultValue);
    return it->get<std::string>();
  });
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Stores::Get().Change([&](Json& doc) {
    auto it = doc.find(std::string(key));
    if (it != doc.end() && it->is_string() && it->get<std::string>() == value) return false;
    doc[std::string(key)] = std::string(value);
    return true;
  });
}

bool PlayerPrefs::HasKey(std::string_view key) {
  return Stores::Get().Read([&](const Json& doc) { return doc.contains(std::string(key)); });
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  Stores::Get().Change([&](Json& doc) { return doc.erase(std::string(key)) > 0; });
}

void PlayerPrefs::DeleteAll() {
  Stores::Get().Change([&](Json& doc) {
    doc = Json::object();
    return true;
  });
}

void PlayerPrefs::Save() { Stores::Get().Flush(); }

}  // namespace VentorEngine
