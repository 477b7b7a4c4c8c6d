#include "launcher/ResourceManager.h"

#include <exception>
#include <filesystem>

#include "launcher/BaseParams.h"
#include "launcher/ClassObjectPool.h"
#include "launcher/DownloadManager.h"
#include "launcher/EncryptUtil.h"
#include "launcher/HttpCallBackArgs.h"
#include "launcher/HttpRoutine.h"
#include "launcher/IOUtil.h"
#include "launcher/JsonHelper.h"
#include "launcher/MainEntry.h"
#include "launcher/PackedVersionFile.h"
#include "launcher/ParamsSettings.h"
#include "launcher/QuenzaConstDefine.h"
#include "launcher/StringBuilderExtension.h"
#include "launcher/StringHelper.h"
#include "launcher/SysDataMgr.h"
#include "launcher/internal/TextCase.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"

namespace Main {
namespace {

constexpr auto kResource = MainEntry::LogCategory::Resource;

bool SameMd5(const std::string& a, const std::string& b) { return detail::EqualsIgnoreCase(a, b); }

std::string Join(const std::vector<std::string>& names) {
  std::string text;
  for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

std::shared_ptr<BaseParams> TakeParams() {
  auto pool = MainEntry::ClassObjectPool();
  auto params = pool ? pool->Dequeue<BaseParams>() : std::make_shared<BaseParams>();
  params->Reset();
  return params;
}

}  // namespace

ResourceManager::ResourceManager()
    : StreamingAssetsManager(std::make_shared<Main::StreamingAssetsManager>()),
      LocalAssetsManager(std::make_shared<Main::LocalAssetsManager>()) {}

void ResourceManager::Init() {
  owner_.Check();
  localFilePath_ = VentorEngine::Application::persistentDataPath();
}

VersionDictionary ResourceManager::GetAssetBundleVersionList(std::span<const std::uint8_t> bytes,
                                                             std::string& version) {
  return PackedVersionFile::Parse(bytes, version);
}

std::shared_ptr<AssetBundleInfoEntity> ResourceManager::GetAssetBundleInfo(
    std::string_view name) const {
  owner_.Check();
  return m_CDNVersionDic.Find(name);
}

bool ResourceManager::CheckVersionChangeSingle(std::string_view name) const {
  owner_.Check();
  const auto server = m_CDNVersionDic.Find(name);
  if (!server) return false;
  auto mine = m_LocalAssetsVersionDic ? m_LocalAssetsVersionDic->Find(name) : nullptr;
  if (!mine) mine = m_StreamingAssetsVersionDic.Find(name);
  return mine && SameMd5(mine->MD5, server->MD5);
}

void ResourceManager::SaveVersion(std::shared_ptr<AssetBundleInfoEntity> entity) {
  owner_.Check();
  if (!entity) throw Net::Rt::ArgumentNullException("entity");
  if (!m_LocalAssetsVersionDic) m_LocalAssetsVersionDic = std::make_unique<VersionDictionary>();
  const std::string name = entity->AssetBundleName;
  m_LocalAssetsVersionDic->Set(name, std::move(entity));
  LocalAssetsManager->SaveVersionFile(*m_LocalAssetsVersionDic);
}

void ResourceManager::SetResourceVersion() {
  owner_.Check();
  m_LocalAssetsVersion = m_CDNVersion;
  LocalAssetsManager->SetResourceVersion(m_LocalAssetsVersion);
}

void ResourceManager::Fail(const char* what, const std::exception& e, const std::string& reason) {
  MainEntry::LogError(kResource, "{0}=>{1}", what, Net::Rt::Describe(e));
  Fail(reason + ": " + e.what());
}

void ResourceManager::Fail(const std::string& reason) {
  if (failed_) return;
  failed_ = true;
  failureReason_ = reason;
  if (CheckVersionFailed) CheckVersionFailed();
}

// Step 1: the packaged version file.
void ResourceManager::InitStreamingAssetsBundleInfo() {
  owner_.Check();
  std::weak_ptr<ResourceManager> self = weak_from_this();
  StreamingAssetsManager->ReadAssetBundleAsync(QuenzaConstDefine::VersionFileName,
                                               [self](const std::vector<std::uint8_t>* bytes) {
                                                 if (auto me = self.lock())
                                                   me->OnReadStreamingAssets(bytes);
                                               });
}

// Step 2.
void ResourceManager::OnReadStreamingAssets(const std::vector<std::uint8_t>* bytes) {
  if (bytes) {
    try {
      std::string version = m_StreamingAssetsVersion;
      auto dictionary = GetAssetBundleVersionList(*bytes, version);
      m_StreamingAssetsVersionDic = std::move(dictionary);
      m_StreamingAssetsVersion = std::move(version);
    } catch (const std::exception& e) {
      Fail("只读区版本文件损坏", e, "the version file packaged with the game is damaged");
      return;
    }
    m_IsExistsStreamingAssetsBundleInfo = true;
    MainEntry::Log(kResource, "读取只读区的资源包成功=>ReadStreamingAssetsBundle=>onComplete()");
  }
  InitCDNAssetBundleInfo();
}

// Step 3: the server's version file.
void ResourceManager::InitCDNAssetBundleInfo() {
  const auto data = MainEntry::Data();
  const auto channel = data ? data->CurrChannelConfig() : nullptr;
  if (!channel) throw Net::Rt::InvalidOperationException("no channel configuration");
  auto sb = StringHelper::PoolNew();
  StringBuilderExtension::AppendFormatNoGC(sb.get(), "{0}{1}", channel->RealSourceUrl(),
                                           QuenzaConstDefine::VersionFileName);
  const std::string url = StringHelper::PoolRet(sb);
  cdnUrl_ = url;
  auto pool = MainEntry::ClassObjectPool();
  auto routine = pool ? pool->Dequeue<HttpRoutine>() : std::make_shared<HttpRoutine>();
  if (routine->IsBusy()) return;
  std::weak_ptr<ResourceManager> self = weak_from_this();
  routine->Get(url, [self](HttpCallBackArgs& args) {
    if (auto me = self.lock()) me->OnInitCDNAssetBundleInfo(args);
  });
}

// Step 4.
void ResourceManager::OnInitCDNAssetBundleInfo(HttpCallBackArgs& args) {
  if (args.HasError) {
    VentorEngine::Debug::LogError("UITipLogOut");
    Fail(Net::Rt::FormatNoThrow("the resource server could not be reached ({0}: {1})", cdnUrl_,
                                args.Value));
    return;
  }
  try {
    std::string version = m_CDNVersion;
    auto dictionary = GetAssetBundleVersionList(args.Data, version);
    m_CDNVersionDic = std::move(dictionary);
    m_CDNVersion = std::move(version);
  } catch (const std::exception& e) {
    Fail("CDN版本文件损坏", e, "the resource server's version file is damaged");
    return;
  }
  MainEntry::Log(kResource, "OnInitCDNAssetBundleInfo");
  CheckVersionFileExistsInLocal();
}

// Step 5: the local copy, seeded from the packaged one on a first run.
void ResourceManager::CheckVersionFileExistsInLocal() {
  MainEntry::Log(kResource, "CheckVersionFileExistsInLocal");
  if (LocalAssetsManager->GetVersionFileExists()) {
    if (!InitLocalAssetsBundleInfo()) return;
  } else if (m_IsExistsStreamingAssetsBundleInfo) {
    try {
      InitVersionFileFormStreamingAssetsToLocal();
    } catch (const std::exception& e) {
      Fail("可写区版本文件写入失败", e, "the installed version file cannot be written");
      return;
    }
  }
  CheckVersionChange();
}

bool ResourceManager::InitLocalAssetsBundleInfo() {
  MainEntry::Log(kResource, "InitLocalAssetsBundleInfo");
  try {
    std::string version;
    auto dictionary = LocalAssetsManager->GetAssetBundleVersionList(version);
    m_LocalAssetsVersionDic = std::move(dictionary);
    m_LocalAssetsVersion = std::move(version);
  } catch (const std::exception& e) {
    Fail("可写区版本文件损坏", e, "the installed version file is damaged");
    return false;
  }
  return true;
}

void ResourceManager::InitVersionFileFormStreamingAssetsToLocal() {
  MainEntry::Log(kResource,
                 "将只读区版本文件初始化到可写区=>InitVersionFileFormStreamingAssetsToLocal()");
  m_LocalAssetsVersionDic = std::make_unique<VersionDictionary>();
  for (const auto& [name, entry] : m_StreamingAssetsVersionDic.Items())
    m_LocalAssetsVersionDic->Set(name, std::make_shared<AssetBundleInfoEntity>(*entry));
  LocalAssetsManager->SaveVersionFile(*m_LocalAssetsVersionDic);
  m_LocalAssetsVersion = m_StreamingAssetsVersion;
  LocalAssetsManager->SetResourceVersion(m_LocalAssetsVersion);
}

// Step 6.
void ResourceManager::CheckVersionChange() {
  MainEntry::Log(kResource, "检查更新=>CheckVersionChange(), 版本号=>{0}", m_LocalAssetsVersion);
  if (!LocalAssetsManager->GetVersionFileExists()) {
    DownloadInitResources();
  } else if (m_LocalAssetsVersion.empty() || m_LocalAssetsVersion != m_CDNVersion) {
    MainEntry::Log(kResource, "可写区版本号和CDN版本号不一致 开始检查更新");
    BeginCheckVersionChange();
  } else {
    MainEntry::Log(kResource, "可写区版本号和CDN版本号一致 进入预加载流程");
    const auto repair = FindPackagesToRepair();
    if (repair.empty()) {
      if (CheckVersionComplete) CheckVersionComplete();
      return;
    }
    // Installed files that went missing or bad are fetched as an ordinary
    // batch, verified before they are installed.
    m_DownloadingParams = TakeParams();
    CheckVersionBeginDownload.Invoke();
    MainEntry::Log(kResource, "下载更新资源,文件数量==>{0}==>{1}", repair.size(),
                   JsonHelper::ToJson(repair));
    BeginDownloadMulit(repair);
  }
}

std::vector<std::string> ResourceManager::FindPackagesToRepair() {
  std::vector<std::string> repair;
  if (!m_LocalAssetsVersionDic) return repair;
  const auto settings = MainEntry::ParamsSettings();
  const bool fullCheck = settings && settings->VerifyInstalledMD5;
  for (const auto& [name, local] : m_LocalAssetsVersionDic->Items()) {
    const auto server = m_CDNVersionDic.Find(name);
    // Changed and stale packages are the difference's business.
    if (!server || !SameMd5(server->MD5, local->MD5)) continue;
    if (!LocalAssetsManager::IsSafeRelativePath(name)) continue;
    const std::string path = LocalAssetsManager::JoinSafe(localFilePath_, name);
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    std::string reason;
    if (ec) {
      const auto packaged = m_StreamingAssetsVersionDic.Find(name);
      if (packaged && SameMd5(packaged->MD5, local->MD5)) continue;  // the packaged copy serves
      reason = "missing";
    } else if (size != server->Size) {
      reason = Net::Rt::FormatNoThrow("{0} bytes instead of {1}", size, server->Size);
    } else if (fullCheck && !SameMd5(EncryptUtil::GetFileMD5(path), server->MD5)) {
      reason = "MD5 differs";
    } else {
      continue;
    }
    MainEntry::LogWarning(kResource, "已安装资源包损坏, 重新下载=>{0}=>{1}", name, reason);
    repair.push_back(name);
  }
  return repair;
}

// Step 7: a first run with neither a local nor a packaged copy.
void ResourceManager::DownloadInitResources() {
  CheckVersionBeginDownload.Invoke();
  m_DownloadingParams = TakeParams();
  m_NeedDownloadList.clear();
  for (const auto& [name, entry] : m_CDNVersionDic.Items())
    if (entry->IsFirstData) m_NeedDownloadList.push_back(name);
  if (!m_NeedDownloadList.empty()) {
    MainEntry::Log(kResource, "下载初始资源,文件数量==>>{0}", m_NeedDownloadList.size());
    BeginDownloadMulit(m_NeedDownloadList);
  } else {
    BeginCheckVersionChange();
  }
}

// Step 8: the difference of local, server and packaged entries.
void ResourceManager::BeginCheckVersionChange() {
  m_DownloadingParams = TakeParams();
  std::vector<std::string> deleteList, changed, download;
  if (m_LocalAssetsVersionDic) {
    for (const auto& [name, local] : m_LocalAssetsVersionDic->Items()) {
      const auto server = m_CDNVersionDic.Find(name);
      if (!server)
        deleteList.push_back(name);
      else if (!SameMd5(server->MD5, local->MD5))
        changed.push_back(name);
    }
  }
  for (const auto& name : changed) {
    const auto server = m_CDNVersionDic.Find(name);
    const auto packaged = m_StreamingAssetsVersionDic.Find(name);
    if (packaged && SameMd5(server->MD5, packaged->MD5))
      deleteList.push_back(name);
    else
      download.push_back(name);
  }

  MainEntry::Log(kResource, "删除旧资源=>{0}", JsonHelper::ToJson(deleteList));
  for (const auto& name : deleteList) DeleteLocalPackage(name);
  deleteList.clear();

  for (const auto& [name, server] : m_CDNVersionDic.Items()) {
    if (!server->IsFirstData) continue;
    if (m_LocalAssetsVersionDic && m_LocalAssetsVersionDic->Contains(name)) continue;
    const auto packaged = m_StreamingAssetsVersionDic.Find(name);
    if (!packaged || !SameMd5(packaged->MD5, server->MD5)) download.push_back(name);
  }
  for (auto& name : FindPackagesToRepair()) download.push_back(std::move(name));

  CheckVersionBeginDownload.Invoke();
  MainEntry::Log(kResource, "下载更新资源,文件数量==>{0}==>{1}", download.size(),
                 JsonHelper::ToJson(download));
  BeginDownloadMulit(download);
}

void ResourceManager::DeleteLocalPackage(const std::string& name) {
  if (!LocalAssetsManager::IsSafeRelativePath(name)) {
    MainEntry::LogError(kResource, "无效资源包=>" + name);
    return;
  }
  try {
    IOUtil::DeleteFile(LocalAssetsManager::JoinSafe(localFilePath_, name));
  } catch (const std::exception& e) {
    MainEntry::LogError(kResource, "删除旧资源失败=>{0}=>{1}", name, Net::Rt::Describe(e));
  }
}

// Step 9: the batch.
void ResourceManager::BeginDownloadMulit(const std::vector<std::string>& names) {
  auto download = MainEntry::Download();
  if (!download) throw Net::Rt::InvalidOperationException("no download manager");
  std::weak_ptr<ResourceManager> self = weak_from_this();
  download->BeginDownloadMulit(
      names,
      [self](int finished, int total, std::uint64_t received, std::uint64_t totalBytes) {
        if (auto me = self.lock()) me->OnDownloadMulitUpdate(finished, total, received, totalBytes);
      },
      [self] {
        if (auto me = self.lock()) me->OnDownloadMulitComplete();
      },
      [self](const std::vector<std::string>& failed) {
        if (auto me = self.lock()) me->OnDownloadMulitFailed(failed);
      });
}

void ResourceManager::OnDownloadMulitUpdate(int finished, int total, std::uint64_t received,
                                            std::uint64_t totalBytes) {
  if (!m_DownloadingParams) return;
  m_DownloadingParams->IntParam1 = finished;
  m_DownloadingParams->IntParam2 = total;
  m_DownloadingParams->ULongParam1 = received;
  m_DownloadingParams->ULongParam2 = totalBytes;
  CheckVersionDownloadUpdate.Invoke(m_DownloadingParams.get());
}

void ResourceManager::OnDownloadMulitFailed(const std::vector<std::string>& failed) {
  // The version is not stored, so the next start runs the difference again.
  MainEntry::LogError(kResource, "检查更新下载失败=>{0}", JsonHelper::ToJson(failed));
  if (auto pool = MainEntry::ClassObjectPool()) pool->Enqueue(std::move(m_DownloadingParams));
  m_DownloadingParams.reset();
  const auto download = MainEntry::Download();
  const std::string why =
      download && !download->LastError.empty() ? " (" + download->LastError + ")" : std::string();
  Fail("these packages could not be downloaded: " + Join(failed) + why);
}

void ResourceManager::OnDownloadMulitComplete() {
  SetResourceVersion();
  CheckVersionDownloadComplete.Invoke();
  if (auto pool = MainEntry::ClassObjectPool()) pool->Enqueue(std::move(m_DownloadingParams));
  m_DownloadingParams.reset();
  MainEntry::Log(kResource, "检查更新下载完毕 进入预加载流程");
  if (CheckVersionComplete) CheckVersionComplete();
}

}  // namespace Main
