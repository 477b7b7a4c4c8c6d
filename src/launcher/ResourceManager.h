// The resource version check: once per start it compares the packaged, the
// server's and the local version files, hands the packages to fetch to the
// download manager, deletes stale ones, keeps the local version file and the
// "ResourceVersion" preference current, raises progress events and ends by
// calling CheckVersionComplete. At every start it also fetches again the
// installed packages whose files are missing or damaged (size, or MD5 when
// the settings ask for the full check). Afterwards it answers single-package
// questions for code loading and downloads.
//
// Reached through MainEntry::ResourceManager(). Everything runs on the
// engine's main thread; the check advances from one callback to the next.
// Only the events' subscription is safe from other threads; the entries
// check their thread in debug builds.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/AssetBundleInfoEntity.h"
#include "launcher/LocalAssetsManager.h"
#include "launcher/StreamingAssetsManager.h"
#include "launcher/VersionDictionary.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/OwnerThreadCheck.h"

class BaseParams;
class HttpCallBackArgs;

namespace Main {

class ResourceManager : public std::enable_shared_from_this<ResourceManager> {
 public:
  ResourceManager();
  ResourceManager(const ResourceManager&) = delete;
  ResourceManager& operator=(const ResourceManager&) = delete;

  // Area helpers (read-write properties).
  std::shared_ptr<Main::StreamingAssetsManager> StreamingAssetsManager;
  std::shared_ptr<Main::LocalAssetsManager> LocalAssetsManager;

  // Root of downloaded packages: the writable data path.
  const std::string& LocalFilePath() const { return localFilePath_; }
  void LocalFilePath(std::string value) { localFilePath_ = std::move(value); }
  // The server's version text.
  const std::string& CDNVersion() const { return m_CDNVersion; }

  // LocalFilePath := the writable data path.
  void Init();
  // First step of the check; start-up calls it after setting
  // CheckVersionComplete.
  void InitStreamingAssetsBundleInfo();

  // The server's entry of a package, or null.
  std::shared_ptr<AssetBundleInfoEntity> GetAssetBundleInfo(std::string_view name) const;
  // Whether the package is current: the local entry (or, without one, the
  // packaged entry) has the server entry's MD5, ignoring case.
  bool CheckVersionChangeSingle(std::string_view name) const;
  // Records a finished download in the local dictionary and rewrites the
  // local version file.
  void SaveVersion(std::shared_ptr<AssetBundleInfoEntity> entity);
  // Local version := server version, stored in "ResourceVersion".
  void SetResourceVersion();

  // Entries of a packed version file (zlib stream of records); sets
  // `version` from the trimmed version record. Strict: throws
  // SerializationException for a stream that does not inflate, inflates past
  // the cap, or whose counts and records run past its bytes.
  static VersionDictionary GetAssetBundleVersionList(std::span<const std::uint8_t> bytes,
                                                     std::string& version);

  Net::Rt::Event<> CheckVersionBeginDownload;
  Net::Rt::Event<BaseParams*> CheckVersionDownloadUpdate;
  Net::Rt::Event<> CheckVersionDownloadComplete;
  // Called once when the check ends; set by start-up (the hot-update step).
  std::function<void()> CheckVersionComplete;
  // Called once when the check stops without completing (the server's
  // version file was not fetched or did not parse, a version file was
  // damaged, or a download of the batch failed); the check does not go on.
  std::function<void()> CheckVersionFailed;
  // Why the check stopped, in words for the person starting the game (empty
  // while it has not failed).
  const std::string& FailureReason() const { return failureReason_; }

  // State of the check.
  const std::string& LocalAssetsVersion() const { return m_LocalAssetsVersion; }
  const std::string& StreamingAssetsVersion() const { return m_StreamingAssetsVersion; }
  bool IsExistsStreamingAssetsBundleInfo() const { return m_IsExistsStreamingAssetsBundleInfo; }
  const VersionDictionary& StreamingAssetsVersionDic() const { return m_StreamingAssetsVersionDic; }
  const VersionDictionary& CDNVersionDic() const { return m_CDNVersionDic; }
  // Null until the local dictionary is loaded, seeded or first written.
  const VersionDictionary* LocalAssetsVersionDic() const { return m_LocalAssetsVersionDic.get(); }

 private:
  void OnReadStreamingAssets(const std::vector<std::uint8_t>* bytes);
  void InitCDNAssetBundleInfo();
  void OnInitCDNAssetBundleInfo(HttpCallBackArgs& args);
  void CheckVersionFileExistsInLocal();
  bool InitLocalAssetsBundleInfo();
  void InitVersionFileFormStreamingAssetsToLocal();
  void CheckVersionChange();
  void DownloadInitResources();
  void BeginCheckVersionChange();
  // Installed packages that are current by version but whose file is
  // missing, has another size or (with VerifyInstalledMD5) another MD5;
  // each is logged. A missing file that the packaged copy serves is fine.
  std::vector<std::string> FindPackagesToRepair();
  void BeginDownloadMulit(const std::vector<std::string>& names);
  void OnDownloadMulitUpdate(int finished, int total, std::uint64_t received,
                             std::uint64_t totalBytes);
  void OnDownloadMulitComplete();
  void OnDownloadMulitFailed(const std::vector<std::string>& failed);
  void DeleteLocalPackage(const std::string& name);
  // Logs what failed and stops the check (CheckVersionFailed, once);
  // `reason` becomes FailureReason().
  void Fail(const char* what, const std::exception& e, const std::string& reason);
  void Fail(const std::string& reason);

  std::vector<std::string> m_NeedDownloadList;
  std::shared_ptr<BaseParams> m_DownloadingParams;
  std::string localFilePath_;
  std::string m_StreamingAssetsVersion;
  VersionDictionary m_StreamingAssetsVersionDic;
  bool m_IsExistsStreamingAssetsBundleInfo = false;
  std::string m_CDNVersion;
  VersionDictionary m_CDNVersionDic;
  std::string m_LocalAssetsVersion;
  std::unique_ptr<VersionDictionary> m_LocalAssetsVersionDic;
  bool failed_ = false;
  std::string failureReason_;
  std::string cdnUrl_;  // where the server's version file is fetched
  Net::Rt::OwnerThreadCheck owner_;
};

}  // namespace Main
