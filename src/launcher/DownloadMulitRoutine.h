// One batch of package downloads: at most the manager's
// DownloadRoutineCount run at once (at least one), each finished routine
// taking the next waiting name. A download whose transfer has ended gives
// its place to the next name while its work file is checked, so the checks
// overlap the transfers; if a check fails, its retry waits for a place.
// Progress reports the packages finished and the bytes received against
// the batch's totals. The batch completes when every package has arrived;
// if any gave up after its retries (or no name of a non-empty list was
// valid) it reports failure instead, once all its packages have finished
// or failed. A name given twice is fetched once.
//
// Taken from the object pool and started by the download manager, which
// advances it once per frame. Main thread only: the thread that began the
// batch (checked in debug builds).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "launcher/DownloadRoutine.h"
#include "platform/runtime/OwnerThreadCheck.h"

namespace Main {

class DownloadMulitRoutine : public std::enable_shared_from_this<DownloadMulitRoutine> {
 public:
  // (packages finished, packages in the batch, bytes received, bytes in the batch)
  using UpdateCallback = std::function<void(int, int, std::uint64_t, std::uint64_t)>;
  using CompleteCallback = std::function<void(std::shared_ptr<DownloadMulitRoutine>)>;
  // (the batch, the names that could not be fetched)
  using FailCallback =
      std::function<void(std::shared_ptr<DownloadMulitRoutine>, const std::vector<std::string>&)>;

  void BeginDownloadMulit(const std::vector<std::string>& names, UpdateCallback onUpdate,
                          CompleteCallback onComplete, FailCallback onFail = {});
  void OnUpdate();
  void Dispose();

  int DownloadMulitNeedCount() const { return m_DownloadMulitNeedCount; }
  int DownloadMulitCurrCount() const { return m_DownloadMulitCurrCount; }
  std::uint64_t DownloadMulitTotalSize() const { return m_DownloadMulitTotalSize; }
  std::uint64_t DownloadMulitCurrSize() const { return m_DownloadMulitCurrSize; }
  // Downloads running now, those being checked included (for tests and
  // progress views).
  int RunningCount() const { return static_cast<int>(m_DownloadRoutineList.size()); }

 private:
  void StartNext(std::shared_ptr<DownloadRoutine> routine);
  // Fills the places that downloads being checked gave up: held retries
  // first, then waiting names.
  void StartWaiting();
  int Places() const;
  void OnDownloadMulitUpdate(const std::string& name, std::uint64_t bytes, float fraction);
  void OnDownloadMulitComplete(const std::string& name, std::shared_ptr<DownloadRoutine> routine);
  void OnDownloadMulitFail(const std::string& name, std::shared_ptr<DownloadRoutine> routine);
  void OnPackageDone(std::shared_ptr<DownloadRoutine> routine);
  void Report();
  // Reports the batch's end once: completion, or failure with the names.
  void End();

  std::vector<std::shared_ptr<DownloadRoutine>> m_DownloadRoutineList;
  std::vector<std::string> m_NeedDownloadList;
  UpdateCallback m_OnDownloadMulitUpdate;
  CompleteCallback m_OnDownloadMulitComplete;
  FailCallback m_OnDownloadMulitFail;
  int m_DownloadMulitNeedCount = 0;
  int m_DownloadMulitCurrCount = 0;
  int failedCount_ = 0;
  int parallel_ = 1;
  std::uint64_t m_DownloadMulitTotalSize = 0;
  std::uint64_t m_DownloadMulitCurrSize = 0;
  std::map<std::string, std::uint64_t> m_DownloadMulitCurrSizeDic;
  std::map<std::string, std::shared_ptr<AssetBundleInfoEntity>> entries_;
  std::vector<std::string> failedNames_;
  bool listChanged_ = false;  // a download left the list during this frame's walk
  // The batch has reported its end; a failure that comes back into it from
  // a start (a folder that cannot be written fails every name at once)
  // does not report again.
  bool ended_ = false;
  Net::Rt::OwnerThreadCheck owner_;
};

}  // namespace Main
