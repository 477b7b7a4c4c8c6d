#include "launcher/internal/DownloadCatalog.h"

#include "launcher/DownloadManager.h"
#include "launcher/LocalAssetsManager.h"
#include "launcher/ResourceManager.h"

namespace Main::detail {

std::shared_ptr<AssetBundleInfoEntity> FindDownloadable(const std::string& name) {
  std::shared_ptr<AssetBundleInfoEntity> entry;
  // The name comes from the server: it only touches the file system when it
  // is a plain relative path below the writable folder.
  if (LocalAssetsManager::IsSafeRelativePath(name)) {
    auto manager = MainEntry::Download();
    if (manager && manager->GetAssetBundleInfo)
      entry = manager->GetAssetBundleInfo(name);
    else if (auto resources = MainEntry::ResourceManager())
      entry = resources->GetAssetBundleInfo(name);
  }
  if (!entry)
    MainEntry::LogError(MainEntry::LogCategory::Resource, std::string("无效资源包=>") + name);
  return entry;
}

void RecordDownloaded(std::shared_ptr<AssetBundleInfoEntity> entry) {
  auto manager = MainEntry::Download();
  if (manager && manager->SaveVersion)
    manager->SaveVersion(std::move(entry));
  else if (auto resources = MainEntry::ResourceManager())
    resources->SaveVersion(std::move(entry));
}

std::string DownloadRoot() {
  auto manager = MainEntry::Download();
  if (manager && manager->LocalFilePath) return manager->LocalFilePath();
  auto resources = MainEntry::ResourceManager();
  return resources ? resources->LocalFilePath() : std::string();
}

}  // namespace Main::detail
