// Everything the launcher's hub reaches: the settings, the device grade,
// the managers, the HTTP retry settings and the launcher component. One
// context is current at a time (MainEntry::SetContext); a test makes its own
// to get a fresh launcher.
//
// Written on the main thread at start-up and read afterwards.
#pragma once

#include <cstdint>
#include <memory>

#include "launcher/ParamsSettings.h"

namespace Main {

class ClassObjectPool;
class DownloadManager;
class HotfixManager;
class MainEntry;
class ResourceManager;
class SysDataMgr;

struct MainEntryContext {
  std::shared_ptr<::ParamsSettings> ParamsSettings;
  ::ParamsSettings::DeviceGrade CurrDeviceGrade = ::ParamsSettings::DeviceGrade::Low;
  std::shared_ptr<Main::DownloadManager> Download;
  std::shared_ptr<Main::ResourceManager> ResourceManager;
  std::shared_ptr<Main::ClassObjectPool> ClassObjectPool;
  std::shared_ptr<Main::SysDataMgr> Data;
  std::shared_ptr<Main::HotfixManager> Hotfix;
  std::int32_t HttpRetry = 0;
  std::int32_t HttpRetryInterval = 0;
  // The launcher component; owned by the host, not by the context.
  Main::MainEntry* Instance = nullptr;
};

}  // namespace Main
