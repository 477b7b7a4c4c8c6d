/*
 * Runs a batch of downloads in a limited number of places. Beginning it resolves the names to
 * server entries, adds up their sizes and starts the first downloads; OnUpdate then advances them
 * and lets StartWaiting fill free places. A download's end comes back through the complete or fail
 * handler, which counts it and gives its routine the next name or returns it to the pool. Once
 * finished plus failed reaches the needed count, End reports the result. Starting a download can
 * call these handlers before the start returns, so counters and lists are updated first.
 */
#include "launcher/DownloadMulitRoutine.h"

#include <algorithm>

#include "launcher/DownloadManager.h"
#include "launcher/MainEntry.h"
#include "launcher/internal/DownloadCatalog.h"

namespace Main {

void DownloadMulitRoutine::BeginDownloadMulit(const std::vector<std::string>& names,
                                              UpdateCallback onUpdate, CompleteCallback onComplete,
                                              FailCallback onFail) {
  owner_.Rebind();
  if (names.empty()) {
    if (onComplete) onComplete(shared_from_this());
    return;
  }
  m_OnDownloadMulitUpdate = std::move(onUpdate);
  m_OnDownloadMulitComplete = std::move(onComplete);
  m_OnDownloadMulitFail = std::move(onFail);
  // A pooled batch still carries its last run: Dispose empties only some of the containers, so the
  // counters, the failed names and this flag are reset here.
  ended_ = false;
  m_NeedDownloadList.clear();
  m_DownloadMulitCurrSizeDic.clear();
  m_DownloadRoutineList.clear();
  entries_.clear();
  failedNames_.clear();
  m_DownloadMulitNeedCount = 0;
  m_DownloadMulitCurrCount = 0;
  failedCount_ = 0;
  m_DownloadMulitTotalSize = 0;
  m_DownloadMulitCurrSize = 0;

  std::vector<std::string> invalid;
  for (const auto& name : names) {
    // The size map doubles as the set of accepted names: "a", "a", "b" gives a needed count of 2
    // when both are listed.
    if (m_DownloadMulitCurrSizeDic.contains(name)) continue;  // one fetch per name
    auto entry = detail::FindDownloadable(name);
    if (!entry) {
      invalid.push_back(name);
      continue;
    }
    m_DownloadMulitTotalSize += entry->Size;
    ++m_DownloadMulitNeedCount;
    m_NeedDownloadList.push_back(name);
    m_DownloadMulitCurrSizeDic[name] = 0;
    entries_[name] = entry;
  }
  if (m_DownloadMulitNeedCount == 0) {
    // Nothing this batch could fetch: say so rather than never finishing.
    auto self = shared_from_this();
    auto fail = m_OnDownloadMulitFail;
    if (fail) fail(self, invalid);
    return;
  }

  auto manager = MainEntry::Download();
  // Read once, so a later change of the manager's count affects only batches begun afterwards. A
  // count of 4 with two names starts two downloads; a count of 0 becomes 1.
  parallel_ = std::max(1, manager ? manager->DownloadRoutineCount() : 1);
  const int starts = std::min(parallel_, m_DownloadMulitNeedCount);
  // The list is checked again on each turn because a download that fails at once takes further
  // names from it inside StartNext.
  for (int i = 0; i < starts && !m_NeedDownloadList.empty(); ++i) {
    auto routine = detail::TakePooled<DownloadRoutine>();
    m_DownloadRoutineList.push_back(routine);
    StartNext(routine);
  }
}

void DownloadMulitRoutine::StartNext(std::shared_ptr<DownloadRoutine> routine) {
  const std::string name = m_NeedDownloadList.front();
  // Removed before the start, so that an immediate failure moves on to the following name and not
  // to this one again.
  m_NeedDownloadList.erase(m_NeedDownloadList.begin());
  auto found = entries_.find(name);
  auto entry = found == entries_.end() ? nullptr : found->second;
  // The batch owns its routines and they hold these callbacks; a strong reference would form a
  // cycle that keeps both alive.
  std::weak_ptr<DownloadMulitRoutine> weak = weak_from_this();
  auto update = [weak](const std::string& n, std::uint64_t bytes, float fraction) {
    if (auto self = weak.lock()) self->OnDownloadMulitUpdate(n, bytes, fraction);
  };
  auto complete = [weak](const std::string& n, std::shared_ptr<DownloadRoutine> r) {
    if (auto self = weak.lock()) self->OnDownloadMulitComplete(n, std::move(r));
  };
  auto fail = [weak](const std::string& n, std::shared_ptr<DownloadRoutine> r) {
    if (auto self = weak.lock()) self->OnDownloadMulitFail(n, std::move(r));
  };
  routine->BeginDownload(name, entry, update, complete, fail);
}

void DownloadMulitRoutine::OnUpdate() {
  owner_.Check();
  listChanged_ = false;
  // The end callback may drop the owner's reference, and StartWaiting still needs the batch after
  // the walk.
  auto keep = shared_from_this();
  for (std::size_t i = 0; i < m_DownloadRoutineList.size(); ++i) {
    auto routine = m_DownloadRoutineList[i];
    routine->OnUpdate();
    // A download that left the list ends this frame's walk.
    if (listChanged_) break;
  }
  StartWaiting();
}

int DownloadMulitRoutine::Places() const {
  // A held download stays listed and is still advanced, but takes no place: three listed with one
  // held count as two.
  return static_cast<int>(std::count_if(m_DownloadRoutineList.begin(), m_DownloadRoutineList.end(),
                                        [](const auto& r) { return !r->IsRetryHeld(); }));
}

void DownloadMulitRoutine::StartWaiting() {
  bool retries = false;
  for (const auto& routine : m_DownloadRoutineList) {
    // Holding a download under verification takes it out of Places, so another transfer can start
    // meanwhile.
    if (routine->IsVerifying()) routine->HoldRetry();
    retries = retries || routine->IsRetryWaiting();
  }
  if (retries) {
    // A start may end a package, or the batch, at once: work on a copy,
    // skip what left the list and count the places again each time.
    const auto routines = m_DownloadRoutineList;
    for (const auto& routine : routines) {
      // Waiting retries go before new names; with the places full, the loop below would start
      // nothing either.
      if (Places() >= parallel_) return;
      const bool listed = std::find(m_DownloadRoutineList.begin(), m_DownloadRoutineList.end(),
                                    routine) != m_DownloadRoutineList.end();
      if (listed && routine->IsRetryWaiting()) routine->StartRetry();
    }
  }
  // Places is counted afresh because a start can fail at once and free its place. Each turn uses
  // up at least one name, so the loop ends.
  while (Places() < parallel_ && !m_NeedDownloadList.empty()) {
    auto routine = detail::TakePooled<DownloadRoutine>();
    m_DownloadRoutineList.push_back(routine);
    StartNext(routine);
  }
}

void DownloadMulitRoutine::OnDownloadMulitUpdate(const std::string& name, std::uint64_t bytes,
                                                 float) {
  // This is the name's running total, not an increment, so a lower value after a restart corrects
  // the sum. The sum is capped: 300 and 500 received against a total of 700 report 700.
  m_DownloadMulitCurrSizeDic[name] = bytes;
  std::uint64_t sum = 0;
  for (const auto& [key, value] : m_DownloadMulitCurrSizeDic) sum += value;
  m_DownloadMulitCurrSize = std::min(sum, m_DownloadMulitTotalSize);
  Report();
}

void DownloadMulitRoutine::Report() {
  if (m_OnDownloadMulitUpdate)
    m_OnDownloadMulitUpdate(m_DownloadMulitCurrCount, m_DownloadMulitNeedCount,
                            m_DownloadMulitCurrSize, m_DownloadMulitTotalSize);
}

void DownloadMulitRoutine::OnPackageDone(std::shared_ptr<DownloadRoutine> routine) {
  // One that gave its place away leaves; StartWaiting fills the places.
  if (!routine->IsRetryHeld() && !m_NeedDownloadList.empty()) {
    // The routine keeps its list position for the next name, so the walk in OnUpdate can go on.
    StartNext(routine);
    return;
  }
  auto it = std::find(m_DownloadRoutineList.begin(), m_DownloadRoutineList.end(), routine);
  if (it != m_DownloadRoutineList.end()) {
    m_DownloadRoutineList.erase(it);
    // Erasing index 1 of three moves the last entry to index 1, and the walk would step past it;
    // the flag ends the walk instead.
    listChanged_ = true;
  }
  detail::ReturnPooled(std::move(routine));
}

void DownloadMulitRoutine::OnDownloadMulitComplete(const std::string& name,
                                                   std::shared_ptr<DownloadRoutine> routine) {
  (void)name;
  auto self = shared_from_this();
  m_DownloadMulitCurrCount += 1;
  OnPackageDone(std::move(routine));
  // Passing the routine on may have started downloads that failed at once and ended the batch;
  // progress must not follow the end.
  if (ended_) return;
  Report();
  if (m_DownloadMulitCurrCount + failedCount_ < m_DownloadMulitNeedCount) return;
  End();
}

void DownloadMulitRoutine::End() {
  // With three names that all fail on starting, the handlers nest: the innermost counts 3 and ends
  // the batch, then the outer two also see 3 and return here.
  if (ended_) return;
  ended_ = true;
  auto self = shared_from_this();
  if (failedCount_ > 0) {
    auto fail = m_OnDownloadMulitFail;
    if (fail) fail(self, failedNames_);
    return;
  }
  // The last progress report shows the full size, whatever byte counts the downloads reported.
  m_DownloadMulitCurrSize = m_DownloadMulitTotalSize;
  Report();
  // A copy is called because the callback can put this batch back in the pool and begin it again,
  // overwriting the member while it runs.
  auto complete = m_OnDownloadMulitComplete;
  if (complete) complete(self);
}

void DownloadMulitRoutine::OnDownloadMulitFail(const std::string& name,
                                               std::shared_ptr<DownloadRoutine> routine) {
  auto self = shared_from_this();
  // Counted before the routine is passed on, so that a nested failure sees the right total.
  failedCount_ += 1;
  failedNames_.push_back(name);
  OnPackageDone(std::move(routine));
  if (m_DownloadMulitCurrCount + failedCount_ < m_DownloadMulitNeedCount) return;
  End();
}

void DownloadMulitRoutine::Dispose() {
  owner_.Check();
  m_DownloadMulitCurrSizeDic.clear();
  entries_.clear();
  m_DownloadRoutineList.clear();
  m_NeedDownloadList.clear();
  // Stops a walk in progress from continuing over the emptied list. With no names left,
  // StartWaiting starts nothing.
  listChanged_ = true;
}

}  // namespace Main
