/*
 * Starts single downloads and batches, holds the running ones in two lists and advances both lists
 * from OnUpdate. Routines come from the object pool, and each start wraps the caller's callbacks
 * in a finish step that unlists the routine and returns it to the pool before the caller hears of
 * the end. Init reads the limits from the grade settings.
 */
#include "launcher/DownloadManager.h"

#include <algorithm>

#include "launcher/MainEntry.h"
#include "launcher/ParamsSettings.h"
#include "launcher/QuenzaConstDefine.h"
#include "launcher/internal/DownloadCatalog.h"

namespace Main {
namespace {

std::int32_t GradeSetting(const char* key) {
  // Without settings each value becomes 0, so Init has to run after they are available. A routine
  // count of 0 still lets a batch run one download at a time.
  auto settings = MainEntry::ParamsSettings();
  return settings ? settings->GetGradeParamData(key, MainEntry::CurrDeviceGrade()) : 0;
}

template <typename T>
bool Remove(std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& item) {
  // Compares pointers, not contents. Erasing shifts the later entries down one index, which
  // matters to a walk in progress.
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

}  // namespace

void DownloadManager::Init() {
  owner_.Check();
  Retry(GradeSetting(QuenzaConstDefine::Download_Retry));
  DownloadRoutineCount(GradeSetting(QuenzaConstDefine::Download_RoutineCount));
  FlushSize(GradeSetting(QuenzaConstDefine::Download_FlushSize));
}

void DownloadManager::BeginDownloadSingle(const std::string& name, SingleUpdateCallback onUpdate,
                                          SingleCompleteCallback onComplete,
                                          SingleCompleteCallback onFail) {
  owner_.Check();
  auto entry = detail::FindDownloadable(name);
  if (!entry) {
    // An unknown name is reported before this call returns, and no routine is taken for it.
    if (onFail) onFail(name);
    return;
  }
  auto routine = detail::TakePooled<DownloadRoutine>();
  // Listed before it begins, so that a download which ends during BeginDownload is already there
  // for finish to remove.
  m_DownloadSingleRoutineList.push_back(routine);
  auto finish = [this](std::shared_ptr<DownloadRoutine> r) {
    // Unlisted first, so the pool cannot hand out a routine that OnUpdate still advances here.
    Remove(m_DownloadSingleRoutineList, r);
    detail::ReturnPooled(std::move(r));
  };
  routine->BeginDownload(
      name, entry, std::move(onUpdate),
      [finish, onComplete](const std::string& n, std::shared_ptr<DownloadRoutine> r) {
        finish(std::move(r));
        if (onComplete) onComplete(n);
      },
      [finish, onFail](const std::string& n, std::shared_ptr<DownloadRoutine> r) {
        finish(std::move(r));
        if (onFail) onFail(n);
      });
}

void DownloadManager::BeginDownloadMulit(const std::vector<std::string>& names,
                                         MulitUpdateCallback onUpdate,
                                         MulitCompleteCallback onComplete,
                                         MulitFailCallback onFail) {
  owner_.Check();
  auto batch = detail::TakePooled<DownloadMulitRoutine>();
  // Shared with finish because a batch can end inside BeginDownloadMulit, for instance with an
  // empty name list. It is then already back in the pool, and the flag keeps it from being listed
  // below.
  auto ended = std::make_shared<bool>(false);
  auto finish = [this, ended](std::shared_ptr<DownloadMulitRoutine> b) {
    *ended = true;
    Remove(m_DownloadMulitRoutineList, b);
    b->Dispose();
    detail::ReturnPooled(std::move(b));
  };
  batch->BeginDownloadMulit(
      names, std::move(onUpdate),
      [finish, onComplete](std::shared_ptr<DownloadMulitRoutine> b) {
        finish(std::move(b));
        if (onComplete) onComplete();
      },
      [finish, onFail](std::shared_ptr<DownloadMulitRoutine> b,
                       const std::vector<std::string>& failed) {
        const std::vector<std::string> copy = failed;  // the batch is reset by finish
        finish(std::move(b));
        if (onFail) onFail(copy);
      });
  if (!*ended) m_DownloadMulitRoutineList.push_back(batch);
}

void DownloadManager::OnUpdate() {
  owner_.Check();
  // A download or batch that ends leaves its list: that list's walk stops
  // there for this frame, the rest go on in the next.
  for (std::size_t i = 0; i < m_DownloadSingleRoutineList.size(); ++i) {
    const std::size_t before = m_DownloadSingleRoutineList.size();
    // The local reference keeps the routine alive while its own update removes it from the list.
    auto routine = m_DownloadSingleRoutineList[i];
    routine->OnUpdate();
    if (m_DownloadSingleRoutineList.size() != before) break;
  }
  for (std::size_t i = 0; i < m_DownloadMulitRoutineList.size(); ++i) {
    const std::size_t before = m_DownloadMulitRoutineList.size();
    auto batch = m_DownloadMulitRoutineList[i];
    batch->OnUpdate();
    if (m_DownloadMulitRoutineList.size() != before) break;
  }
}

void DownloadManager::Dispose() {
  owner_.Check();
  // Work files and preferences stay for the next start; dropping the
  // routines closes their requests and files.
  m_DownloadSingleRoutineList.clear();
  // Disposing explicitly makes a batch let go of its downloads even if something else still holds
  // the batch. No completion or failure callback is called here.
  for (auto& batch : m_DownloadMulitRoutineList) batch->Dispose();
  m_DownloadMulitRoutineList.clear();
}

}  // namespace Main
