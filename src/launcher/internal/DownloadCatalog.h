// What the download engine asks of the rest of the launcher: the server's
// entry of a name that is safe to join to the writable path (an invalid
// name is logged as "无效资源包=>" and yields null), the record of a
// finished package, the download folder (through the download manager's
// hooks, or the resource manager), and routines and batches from the
// object pool. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "launcher/AssetBundleInfoEntity.h"
#include "launcher/ClassObjectPool.h"
#include "launcher/MainEntry.h"

namespace Main::detail {

std::shared_ptr<AssetBundleInfoEntity> FindDownloadable(const std::string& name);
// Records a finished download.
void RecordDownloaded(std::shared_ptr<AssetBundleInfoEntity> entry);
// The folder packages are downloaded into (the writable data path).
std::string DownloadRoot();

template <typename T>
std::shared_ptr<T> TakePooled() {
  if (auto pool = MainEntry::ClassObjectPool()) return pool->Dequeue<T>();
  return std::make_shared<T>();
}

template <typename T>
void ReturnPooled(std::shared_ptr<T> object) {
  if (auto pool = MainEntry::ClassObjectPool()) pool->Enqueue(std::move(object));
}

}  // namespace Main::detail
