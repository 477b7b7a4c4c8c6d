#include "launcher/DownloadRoutine.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "launcher/ChannelConfigEntity.h"
#include "launcher/DownloadManager.h"
#include "launcher/LocalAssetsManager.h"
#include "launcher/MainEntry.h"
#include "launcher/SysDataMgr.h"
#include "launcher/internal/DownloadCatalog.h"
#include "launcher/internal/TextCase.h"
#include "launcher/internal/UrlPath.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/VentorWebRequest.h"
#include "platform/runtime/DebugCheck.h"
#include "platform/runtime/Format.h"

namespace Main {
namespace {

namespace fs = std::filesystem;
using VentorEngine::PlayerPrefs;
using VentorEngine::VentorWebRequest;
using Category = MainEntry::LogCategory;

std::uint64_t ParseU64(std::string_view text, bool& ok) {
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  ok = ec == std::errc() && end == text.data() + text.size() && !text.empty();
  return ok ? value : 0;
}

// The first byte position of "bytes a-b/total"; false if it is not that form.
bool ContentRangeStart(const std::string& header, std::uint64_t& start) {
  std::string_view text(header);
  if (!text.starts_with("bytes ")) return false;
  text.remove_prefix(6);
  auto dash = text.find('-');
  if (dash == std::string_view::npos) return false;
  bool ok = false;
  start = ParseU64(text.substr(0, dash), ok);
  return ok;
}

bool SameMd5(const std::string& a, const std::string& b) {
  return !a.empty() && detail::EqualsIgnoreCase(std::string_view(a), std::string_view(b));
}

DownloadManager* Manager() { return MainEntry::Download().get(); }

}  // namespace

const DownloadManager::ContentCheck* DownloadRoutine::FindContentCheck() const {
  const DownloadManager* manager = Manager();
  if (!manager) return nullptr;
  const auto it = manager->ContentChecks.find(m_CurrFileUrl);
  return it == manager->ContentChecks.end() || !it->second ? nullptr : &it->second;
}

DownloadRoutine::DownloadRoutine() = default;

DownloadRoutine::~DownloadRoutine() { Reset(); }

std::string DownloadRoutine::TargetPath() const {
  return Net::Rt::FormatNoThrow("{0}/{1}", detail::DownloadRoot(), m_CurrFileUrl);
}

std::string DownloadRoutine::RequestUrl() const {
  std::string base;
  if (auto data = MainEntry::Data())
    if (auto channel = data->CurrChannelConfig()) base = channel->RealSourceUrl();
  return Net::Rt::FormatNoThrow("{0}{1}", base, detail::EscapeUrlPath(m_CurrFileUrl));
}

void DownloadRoutine::BeginDownload(const std::string& name,
                                    std::shared_ptr<AssetBundleInfoEntity> entry,
                                    UpdateCallback onUpdate, CompleteCallback onComplete,
                                    CompleteCallback onFail) {
  owner_.Rebind();
  NET_DCHECK(LocalAssetsManager::IsSafeRelativePath(name));
  Reset();
  m_CurrFileUrl = name;
  m_CurrAssetBundleInfo = std::move(entry);
  m_OnUpdate = std::move(onUpdate);
  m_OnComplete = std::move(onComplete);
  m_OnFail = std::move(onFail);
  m_CurrRetry = 0;
  m_BeginPos = 0;
  stopped_ = false;
  verifying_ = false;
  holdRetry_ = false;
  retryWaiting_ = false;

  // The old package is gone from the moment its download starts, unless its
  // content is checked: then it stays until the new one has passed.
  std::error_code ec;
  const std::string target = TargetPath();
  if (!FindContentCheck()) fs::remove(target, ec);
  m_DownloadLocalFilePath = target + ".temp";
  DownloadInner();
}

void DownloadRoutine::DownloadInner() {
  std::error_code ec;
  const std::string& md5 = m_CurrAssetBundleInfo->MD5;
  if (fs::is_regular_file(m_DownloadLocalFilePath, ec)) {
    const std::uint64_t length = fs::file_size(m_DownloadLocalFilePath, ec);
    const bool sameVersion = SameMd5(PlayerPrefs::GetString(m_CurrFileUrl), md5);
    // A work file longer than the package cannot be a prefix of it.
    if (sameVersion && !ec && length <= m_CurrAssetBundleInfo->Size) {
      if (m_FileStream.Open(m_DownloadLocalFilePath, true, length)) {
        m_BeginPos = length;
        Download(RequestUrl(), m_BeginPos);
        return;
      }
    }
    fs::remove(m_DownloadLocalFilePath, ec);
  }
  BeginDownload();
}

void DownloadRoutine::BeginDownload() {
  std::error_code ec;
  const fs::path folder = fs::path(m_DownloadLocalFilePath).parent_path();
  fs::create_directories(folder, ec);
  m_BeginPos = 0;
  if (ec) {
    // Say which folder and why; opening the file would only report that it
    // is not there.
    Failed(
        RequestUrl(),
        Net::Rt::FormatNoThrow("cannot create the folder {0}: {1}", folder.string(), ec.message()),
        false);
    return;
  }
  if (!m_FileStream.Open(m_DownloadLocalFilePath, false, 0)) {
    Failed(RequestUrl(), m_FileStream.Error(), false);
    return;
  }
  PlayerPrefs::SetString(m_CurrFileUrl, m_CurrAssetBundleInfo->MD5);
  Download(RequestUrl());
}

void DownloadRoutine::Download(const std::string& url, std::uint64_t beginPos) {
  auto request = VentorWebRequest::Get(url);
  request->SetRequestHeader("Range", Net::Rt::FormatNoThrow("bytes={0}-", beginPos));
  ranged_ = true;
  Send(std::move(request));
}

void DownloadRoutine::Download(const std::string& url) {
  ranged_ = false;
  Send(VentorWebRequest::Get(url));
}

void DownloadRoutine::Send(std::unique_ptr<VentorWebRequest> request) {
  checked_ = false;
  writable_ = false;
  if (DownloadManager* manager = Manager()) {
    // A transfer that goes quiet ends as a connection error and resumes.
    if (manager->StallSeconds > 0)
      request->SetLowSpeedLimit(manager->StallBytesPerSecond, manager->StallSeconds);
  }
  m_VentorWebRequest = std::move(request);
  m_VentorWebRequest->SendWebRequest();
}

bool DownloadRoutine::CheckResponse() {
  VentorWebRequest& request = *m_VentorWebRequest;
  if (checked_ || (request.downloadedBytes() == 0 && !request.isDone())) return true;
  checked_ = true;
  const long code = request.responseCode();
  if (!ranged_) {
    writable_ = code == 200;
    return true;
  }
  if (code == 206) {
    std::uint64_t start = 0;
    if (!ContentRangeStart(request.GetResponseHeader("Content-Range"), start) ||
        start != m_BeginPos) {
      // Not the bytes we asked for: fetch the whole package again.
      Reset();
      DiscardWorkFile();
      BeginDownload();
      return false;
    }
    writable_ = true;
    return true;
  }
  if (code == 200) {
    // The whole package instead of the range: start the work file over.
    if (!m_FileStream.Open(m_DownloadLocalFilePath, false, 0)) {
      const std::string url = request.url();
      Failed(url, m_FileStream.Error(), true);
      return false;
    }
    m_BeginPos = 0;
    writable_ = true;
    return true;
  }
  if (code == 416 && request.isDone()) {
    // The work file may already hold the whole package (a run that ended
    // between the last byte and the rename).
    std::error_code ec;
    if (fs::file_size(m_DownloadLocalFilePath, ec) == m_CurrAssetBundleInfo->Size && !ec) {
      ReleaseRequest();
      Verify();
      return false;
    }
    const std::string url = request.url();
    const std::string error = request.error();
    Failed(url, error, true);
    return false;
  }
  return true;  // an error status: its body is not ours; the done step retries
}

void DownloadRoutine::OnUpdate() {
  owner_.Check();
  if (verifying_) {
    // The last bytes are written and hashed off the main thread; the other
    // downloads go on meanwhile.
    if (m_FileStream.Ready()) Succeed();
    return;
  }
  if (!m_VentorWebRequest) return;
  VentorWebRequest& request = *m_VentorWebRequest;
  if (m_TotalSize == 0) {
    bool ok = false;
    m_TotalSize = ParseU64(request.GetResponseHeader("Content-Length"), ok);
  }
  if (!CheckResponse()) return;
  const auto fraction = [&] {
    return m_TotalSize == 0 ? 0.0f
                            : static_cast<float>(static_cast<double>(m_CurrDownloaderSize) /
                                                 static_cast<double>(m_TotalSize));
  };

  if (!request.isDone()) {
    if (request.downloadedBytes() > m_CurrDownloaderSize) {
      m_CurrDownloaderSize = request.downloadedBytes();
      if (writable_) Sava(m_CurrDownloaderSize, false);
      if (m_OnUpdate) m_OnUpdate(m_CurrFileUrl, m_CurrDownloaderSize, fraction());
    }
    return;
  }

  const auto result = request.result();
  if (result != VentorWebRequest::Result::Success || !writable_) {
    // Keep what did arrive of a good response, so the retry resumes after it.
    if (writable_) Sava(request.downloadedBytes(), true);
    const std::string url = request.url();
    std::string error = request.error();
    if (error.empty()) error = Net::Rt::FormatNoThrow("HTTP {0}", request.responseCode());
    Failed(url, error, false);
    return;
  }
  m_CurrDownloaderSize = request.downloadedBytes();
  Sava(m_CurrDownloaderSize, true);
  if (m_OnUpdate) m_OnUpdate(m_CurrFileUrl, m_CurrDownloaderSize, fraction());
  ReleaseRequest();
  Verify();
}

void DownloadRoutine::Verify() {
  verifying_ = true;
  if (m_FileStream.Ready()) Succeed();
}

void DownloadRoutine::Succeed() {
  verifying_ = false;
  const std::string expected = m_CurrAssetBundleInfo->MD5;
  if (!m_FileStream.Close()) {
    Failed(RequestUrl(), m_FileStream.Error(), true);
    return;
  }
  const std::string actual = m_FileStream.Digest();
  if (!SameMd5(actual, expected)) {
    Failed(RequestUrl(),
           Net::Rt::FormatNoThrow("MD5 mismatch: expected {0}, got {1}", expected, actual), true);
    return;
  }
  if (const auto* check = FindContentCheck()) {
    std::string problem;
    try {
      problem = (*check)(m_DownloadLocalFilePath);
    } catch (const std::exception& e) {
      problem = e.what();
    }
    if (!problem.empty()) {
      Failed(RequestUrl(), "content check failed: " + problem, true);
      return;
    }
  }
  const std::string target = TargetPath();
  std::error_code ec;
  fs::rename(m_DownloadLocalFilePath, target, ec);
  if (ec) {
    Failed(RequestUrl(),
           Net::Rt::FormatNoThrow("cannot rename {0} into place: {1}", target, ec.message()), true);
    return;
  }
  m_DownloadLocalFilePath.clear();
  if (PlayerPrefs::HasKey(m_CurrFileUrl)) PlayerPrefs::DeleteKey(m_CurrFileUrl);
  try {
    detail::RecordDownloaded(m_CurrAssetBundleInfo);
  } catch (const std::exception& e) {
    // The package is in place but cannot be recorded (the local version file
    // cannot be written): fetching it again would not help.
    m_CurrRetry = std::max(m_CurrRetry, Manager() ? Manager()->Retry() : 0);
    Failed(RequestUrl(), std::string("cannot record the package: ") + e.what(), false);
    return;
  }
  // The callback may start this routine on the next package, replacing
  // the callback and the name while it runs: call copies.
  auto self = shared_from_this();
  const std::string name = m_CurrFileUrl;
  const CompleteCallback complete = m_OnComplete;
  if (complete) complete(name, self);
}

void DownloadRoutine::Failed(const std::string& url, const std::string& error,
                             bool discardWorkFile) {
  Reset();
  if (discardWorkFile) DiscardWorkFile();
  m_CurrRetry += 1;
  const std::int32_t retry = Manager() ? Manager()->Retry() : 0;
  if (m_CurrRetry > retry) {
    MainEntry::LogError(Category::Resource, "下载失败, URL {0} Error= {1}", url, error);
    if (DownloadManager* manager = Manager()) manager->LastError = url + ": " + error;
    stopped_ = true;
    auto self = shared_from_this();
    const std::string name = m_CurrFileUrl;
    const CompleteCallback fail = m_OnFail;
    if (fail) fail(name, self);
    return;
  }
  MainEntry::Log(Category::Resource, "下载文件URL {0} 出错, 正在进行重试, 当前重试次数{1}", url,
                 m_CurrRetry);
  if (holdRetry_) {
    retryWaiting_ = true;
    return;
  }
  DownloadInner();
}

void DownloadRoutine::StartRetry() {
  owner_.Check();
  holdRetry_ = false;
  if (!retryWaiting_) return;
  retryWaiting_ = false;
  DownloadInner();
}

void DownloadRoutine::DiscardWorkFile() {
  std::error_code ec;
  fs::remove(m_DownloadLocalFilePath, ec);
  PlayerPrefs::DeleteKey(m_CurrFileUrl);
}

void DownloadRoutine::Sava(std::uint64_t size, bool isEnd) {
  if (!m_VentorWebRequest || !m_FileStream.IsOpen()) return;
  const auto& data = m_VentorWebRequest->data();
  if (size > data.size()) size = data.size();
  if (size > m_PrevWriteSize) {
    const std::size_t count = static_cast<std::size_t>(size - m_PrevWriteSize);
    if (isEnd && size == data.size())
      // The response is released next: its buffer goes over whole, uncopied.
      m_FileStream.Append(m_VentorWebRequest->TakeData(),
                          static_cast<std::size_t>(m_PrevWriteSize));
    else
      m_FileStream.Append(data.data() + m_PrevWriteSize, count);
    m_CurrWaitFlushSize += static_cast<std::int64_t>(count);
    m_PrevWriteSize = size;
  }
  const std::int32_t flushSize = Manager() ? Manager()->FlushSize() : 0;
  if (m_CurrWaitFlushSize >= flushSize || isEnd) {
    m_CurrWaitFlushSize = 0;
    m_FileStream.Flush();
  }
}

void DownloadRoutine::ReleaseRequest() {
  m_VentorWebRequest.reset();
  m_CurrWaitFlushSize = 0;
  m_PrevWriteSize = 0;
  m_TotalSize = 0;
  m_CurrDownloaderSize = 0;
  checked_ = false;
  writable_ = false;
}

void DownloadRoutine::Reset() {
  ReleaseRequest();
  m_FileStream.Close();
  verifying_ = false;
}

}  // namespace Main
