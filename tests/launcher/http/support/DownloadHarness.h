// A fresh launcher for download tests: its own hub context with an object
// pool, a data manager whose resource base address is "{baseUrl}1.0.0/Android/",
// and a download manager whose package entries, finished-package records
// and download folder are the harness's own (no version check needed).
// Packages can be written under the served folder with their entries
// registered in one step. The persistent data path (and so the preferences)
// points at `persistent` while the harness lives.
//
// Main thread only; used by the download tests and their child process.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "launcher/AssetBundleInfoEntity.h"
#include "launcher/DownloadManager.h"
#include "launcher/MainEntryContext.h"

namespace Main::Testing {

class DownloadHarness {
 public:
  DownloadHarness(std::string baseUrl, std::filesystem::path served,
                  std::filesystem::path persistent);
  ~DownloadHarness();
  DownloadHarness(const DownloadHarness&) = delete;
  DownloadHarness& operator=(const DownloadHarness&) = delete;

  // Writes `content` as package `name` under the served folder (unless
  // `serve` is false) and registers its entry; the MD5 is written in upper
  // or lower case as asked (it compares without case).
  std::shared_ptr<AssetBundleInfoEntity> AddPackage(const std::string& name,
                                                    const std::string& content,
                                                    bool upperCaseMd5 = true, bool serve = true);
  void Register(std::shared_ptr<AssetBundleInfoEntity> entry);

  DownloadManager& Manager() { return *manager_; }
  // The path the server sees for a package.
  static std::string ServedPath(const std::string& name) { return "/1.0.0/Android/" + name; }
  std::filesystem::path Target(const std::string& name) const { return persistent_ / name; }
  std::filesystem::path WorkFile(const std::string& name) const {
    return persistent_ / (name + ".temp");
  }
  const std::filesystem::path& Persistent() const { return persistent_; }
  // Entries recorded as finished, in order.
  const std::vector<std::shared_ptr<AssetBundleInfoEntity>>& Saved() const { return saved_; }

  // Engine frames, each followed by the manager's OnUpdate, until done().
  bool RunUntil(const std::function<bool()>& done,
                std::chrono::milliseconds limit = std::chrono::seconds(60));
  void RunFrames(int count);

 private:
  std::filesystem::path served_;
  std::filesystem::path persistent_;
  std::string previousPath_;
  std::shared_ptr<MainEntryContext> previous_;
  std::shared_ptr<DownloadManager> manager_;
  std::map<std::string, std::shared_ptr<AssetBundleInfoEntity>> entries_;
  std::vector<std::shared_ptr<AssetBundleInfoEntity>> saved_;
};

// The file's bytes; empty when it does not exist.
std::string ReadFile(const std::filesystem::path& path);
// Bytes of a recognisable pattern (no two nearby offsets alike).
std::string PatternBytes(std::size_t size, unsigned seed = 1);

}  // namespace Main::Testing
