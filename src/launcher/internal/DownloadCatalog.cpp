#include "launcher/internal/DownloadCatalog.h"

#include "launcher/LocalAssetsManager.h"
#include "launcher/ResourceManager.h"

namespace Main::detail {

std::shared_ptr<AssetBundleInfoEntity> FindDownloadable(const std::string& name) {
  std::shared_ptr<AssetBundleInfoEntity> entry;
  // The name comes from the server: it only touches the file system when it
  // is a plain relative path below the writable folder.
  if (LocalAssetsManager::IsSafeRelativePath(name))
    if (auto resources = MainEntry::ResourceManager()) entry = resources->GetAssetBundleInfo(name);
  if (!entry) MainEntry::LogError(MainEntry::LogCategory::Resource, std::string("无效资源包=>") + name);
  return entry;
}

}  // namespace Main::detail
