// One package download into the writable data path: the bytes go to the
// work file "{target}.temp" as they arrive, flushed every FlushSize bytes;
// an interrupted download of the same package version (the preference named
// after the package holds the entry's MD5) resumes with "Range: bytes={n}-";
// a failed attempt is retried at once (or, held by a batch, when the batch
// has a place for it), up to the manager's Retry times. The finished file
// is checked against the entry's MD5 (and, where the manager has one, its
// content check) before it is renamed into place and recorded; a mismatch
// is a failed attempt that discards the work file. Nothing unverified ever
// reaches the target path.
//
// Taken from the object pool and started with BeginDownload; advanced once
// per frame with OnUpdate. On success it reports to its completion, after
// its last failed retry to its failure callback, and then does nothing more.
// Main thread only: the thread that began the download (checked in debug
// builds).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "launcher/AssetBundleInfoEntity.h"
#include "launcher/internal/WorkFileWriter.h"
#include "platform/runtime/OwnerThreadCheck.h"

namespace VentorEngine {
class VentorWebRequest;
}

namespace Main {

class DownloadRoutine : public std::enable_shared_from_this<DownloadRoutine> {
 public:
  // (package name, bytes of the current response, their fraction of it)
  using UpdateCallback = std::function<void(const std::string&, std::uint64_t, float)>;
  // (package name, this routine)
  using CompleteCallback =
      std::function<void(const std::string&, std::shared_ptr<DownloadRoutine>)>;

  DownloadRoutine();
  ~DownloadRoutine();
  DownloadRoutine(const DownloadRoutine&) = delete;
  DownloadRoutine& operator=(const DownloadRoutine&) = delete;

  // Starts the download of package `name` with the server's entry. The
  // target file is deleted first. REQUIRES: a safe relative name.
  void BeginDownload(const std::string& name, std::shared_ptr<AssetBundleInfoEntity> entry,
                     UpdateCallback onUpdate, CompleteCallback onComplete,
                     CompleteCallback onFail = {});
  void OnUpdate();
  // Releases the request and the work file (once what was handed to it is
  // written) and zeroes the per-response counters (the resume offset and
  // the retry count stay).
  void Reset();

  const std::string& CurrFileUrl() const { return m_CurrFileUrl; }
  bool IsRequesting() const { return m_VentorWebRequest != nullptr || verifying_; }
  // Gave up after its last retry (until it is started again).
  bool IsStopped() const { return stopped_; }
  // The transfer has ended; only the check of the work file remains.
  bool IsVerifying() const { return verifying_; }
  // Once held, a failed attempt waits for StartRetry instead of fetching
  // again at once: a batch holds the downloads that gave their place to
  // another while they were checked, so it never runs more than its count.
  // StartRetry and BeginDownload lift the hold.
  void HoldRetry() { holdRetry_ = true; }
  bool IsRetryHeld() const { return holdRetry_; }
  bool IsRetryWaiting() const { return retryWaiting_; }
  void StartRetry();
  std::int32_t CurrRetry() const { return m_CurrRetry; }
  std::uint64_t BeginPos() const { return m_BeginPos; }

 private:
  void DownloadInner();
  // From nothing: a new work file, the preference, a plain request.
  void BeginDownload();
  void Download(const std::string& url, std::uint64_t beginPos);
  void Download(const std::string& url);
  void Send(std::unique_ptr<VentorEngine::VentorWebRequest> request);
  // Writes the bytes of the current response from m_PrevWriteSize up to
  // `size`; flushes at FlushSize and when `isEnd` (the response is done and
  // released next, so its buffer may be handed over).
  void Sava(std::uint64_t size, bool isEnd);
  // Releases the request and zeroes the per-response counters.
  void ReleaseRequest();
  // Checks the response's status against the request once its headers are
  // in; false when the attempt was handled (restarted or failed) here.
  bool CheckResponse();
  // The work file is complete: check it (once its digest is ready) and
  // install it.
  void Verify();
  void Succeed();
  // A failed attempt: retry at once or, past Retry, give up.
  void Failed(const std::string& url, const std::string& error, bool discardWorkFile);
  void DiscardWorkFile();
  std::string TargetPath() const;
  std::string RequestUrl() const;
  // The manager's content check of this package, or null.
  const std::function<std::string(const std::string&)>* FindContentCheck() const;

  std::unique_ptr<VentorEngine::VentorWebRequest> m_VentorWebRequest;
  // The open work file, written (and hashed) off the main thread.
  detail::WorkFileWriter m_FileStream;
  std::int64_t m_CurrWaitFlushSize = 0;
  std::uint64_t m_PrevWriteSize = 0;
  std::uint64_t m_TotalSize = 0;
  std::uint64_t m_CurrDownloaderSize = 0;
  std::uint64_t m_BeginPos = 0;
  std::string m_CurrFileUrl;
  std::shared_ptr<AssetBundleInfoEntity> m_CurrAssetBundleInfo;
  std::int32_t m_CurrRetry = 0;
  std::string m_DownloadLocalFilePath;
  UpdateCallback m_OnUpdate;
  CompleteCallback m_OnComplete;
  CompleteCallback m_OnFail;

  bool ranged_ = false;    // the current request asked for a range
  bool checked_ = false;   // the current response's status was checked
  bool writable_ = false;  // its body belongs in the work file
  bool stopped_ = false;
  bool verifying_ = false;  // waiting for the work file's digest
  bool holdRetry_ = false;
  bool retryWaiting_ = false;  // a held retry
  Net::Rt::OwnerThreadCheck owner_;
};

}  // namespace Main
