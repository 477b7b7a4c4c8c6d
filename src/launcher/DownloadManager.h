// The owner of every package download: single downloads
// (BeginDownloadSingle, used by the hot-update step and the game) and
// batches (BeginDownloadMulit, used by the version check), advanced once per
// frame by OnUpdate from the launcher's per-frame step and dropped by
// Dispose at quit. Work files and their preferences outlive the process, so
// the next start resumes unfinished downloads of the same package version.
//
// A download that gives up after its retries, and a name the server does
// not list (or that is not a safe relative path), reports to the optional
// failure callback instead of leaving its caller waiting.
//
// Main thread only (the thread that made it; checked in debug builds).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/DownloadMulitRoutine.h"
#include "launcher/DownloadRoutine.h"
#include "platform/runtime/OwnerThreadCheck.h"

namespace Main {

class DownloadManager {
 public:
  using SingleUpdateCallback = DownloadRoutine::UpdateCallback;
  using SingleCompleteCallback = std::function<void(const std::string&)>;
  using MulitUpdateCallback = DownloadMulitRoutine::UpdateCallback;
  using MulitCompleteCallback = std::function<void()>;
  using MulitFailCallback = std::function<void(const std::vector<std::string>&)>;

  // Retry, DownloadRoutineCount and FlushSize from the grade settings
  // "Download_Retry", "Download_RoutineCount" and "Download_FlushSize".
  void Init();

  void BeginDownloadSingle(const std::string& name, SingleUpdateCallback onUpdate,
                           SingleCompleteCallback onComplete, SingleCompleteCallback onFail = {});
  void BeginDownloadMulit(const std::vector<std::string>& names, MulitUpdateCallback onUpdate,
                          MulitCompleteCallback onComplete, MulitFailCallback onFail = {});
  void OnUpdate();
  void Dispose();

  std::int32_t FlushSize() const { return flushSize_; }
  void FlushSize(std::int32_t value) { flushSize_ = value; }
  // A batch runs at least one download at a time, whatever this says.
  std::int32_t DownloadRoutineCount() const { return downloadRoutineCount_; }
  void DownloadRoutineCount(std::int32_t value) { downloadRoutineCount_ = value; }
  std::int32_t Retry() const { return retry_; }
  void Retry(std::int32_t value) { retry_ = value; }

  // Where the download engine finds a package's server entry, where it
  // records a finished one and the folder it downloads into. Empty (the
  // default): MainEntry::ResourceManager()'s GetAssetBundleInfo,
  // SaveVersion and LocalFilePath. A host or a test may supply its own.
  std::function<std::shared_ptr<AssetBundleInfoEntity>(std::string_view)> GetAssetBundleInfo;
  std::function<void(std::shared_ptr<AssetBundleInfoEntity>)> SaveVersion;
  std::function<std::string()> LocalFilePath;

  // A package whose content can be checked beyond its MD5 (the code
  // package: its index and per-asset digests). The check gets the verified
  // work file's path and returns why it fails, empty when it passes; it runs
  // before the file is renamed into place, and a failure is a failed
  // attempt that discards the work file. Such a package's installed file
  // also stays in place until its replacement has passed, so a bad release
  // never destroys a working one.
  using ContentCheck = std::function<std::string(const std::string& workFile)>;
  std::map<std::string, ContentCheck, std::less<>> ContentChecks;

  // A transfer that moves fewer than StallBytesPerSecond for StallSeconds in
  // a row is a failed attempt (then resumed); StallSeconds 0 turns it off.
  long StallSeconds = 30;
  long StallBytesPerSecond = 1;

  // The error of the download that gave up last ("{url}: {error}"), for
  // messages that say why; empty until one does.
  std::string LastError;

  int SingleCount() const { return static_cast<int>(m_DownloadSingleRoutineList.size()); }
  int MulitCount() const { return static_cast<int>(m_DownloadMulitRoutineList.size()); }

 private:
  std::int32_t flushSize_ = 0;
  std::int32_t downloadRoutineCount_ = 0;
  std::int32_t retry_ = 0;
  std::vector<std::shared_ptr<DownloadRoutine>> m_DownloadSingleRoutineList;
  std::vector<std::shared_ptr<DownloadMulitRoutine>> m_DownloadMulitRoutineList;
  Net::Rt::OwnerThreadCheck owner_;
};

}  // namespace Main
