// The launcher's fixed names: version files, preference keys, package paths
// and the keys of its settings. Constants only; any thread.
#pragma once

namespace Main {

struct QuenzaConstDefine {
  static constexpr const char* VersionFileName = "VersionFile.bytes";
  static constexpr const char* ResourceVersion = "ResourceVersion";
  static constexpr const char* AssetInfoName = "AssetInfo.bytes";
  static constexpr const char* DataTableAssetBundlePath = "game/download/datatable.assetbundle";
  static constexpr const char* HotfixAssetBundlePath = "game/download/hotfix.assetbundle";
  // The entry object lives in the code package.
  static constexpr const char* GameEntryAssetBundlePath = "game/download/hotfix.assetbundle";
  static constexpr const char* CusShadersAssetBundlePath = "game/download/shader.assetbundle";

  // Settings keys; each holds its own name.
  static constexpr const char* Http_Retry = "Http_Retry";
  static constexpr const char* Http_RetryInterval = "Http_RetryInterval";
  static constexpr const char* Download_Retry = "Download_Retry";
  static constexpr const char* Download_RetryInterval = "Download_RetryInterval";
  static constexpr const char* Download_RoutineCount = "Download_RoutineCount";
  static constexpr const char* Download_FlushSize = "Download_FlushSize";
  static constexpr const char* Pool_ReleaseClassObjectInterval = "Pool_ReleaseClassObjectInterval";
  static constexpr const char* Pool_ReleaseAssetBundleInterval = "Pool_ReleaseAssetBundleInterval";
  static constexpr const char* Pool_ReleaseAssetInterval = "Pool_ReleaseAssetInterval";
  static constexpr const char* UI_PoolMaxCount = "UI_PoolMaxCount";
  static constexpr const char* UI_Expire = "UI_Expire";
  static constexpr const char* UI_ClearInterval = "UI_ClearInterval";
};

}  // namespace Main
