#include "launcher/HotfixManager.h"

#include <exception>

#include "launcher/DownloadManager.h"
#include "launcher/IOUtil.h"
#include "launcher/JsonHelper.h"
#include "launcher/LocalAssetsManager.h"
#include "launcher/MainEntry.h"
#include "launcher/QuenzaConstDefine.h"
#include "launcher/ResourceManager.h"
#include "launcher/internal/TextCase.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/ObjectTemplate.h"
#include "platform/os/CodeModule.h"
#include "platform/os/Md5.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"

namespace Main {
namespace {

constexpr auto kResource = MainEntry::LogCategory::Resource;

std::shared_ptr<VentorEngine::AssetBundle>& LoadedPackage() {
  static auto* package = new std::shared_ptr<VentorEngine::AssetBundle>();
  return *package;
}

std::string CannotDownload(const std::string& name) {
  const auto download = MainEntry::Download();
  return "the game's code package " + name + " could not be downloaded" +
         (download && !download->LastError.empty() ? " (" + download->LastError + ")"
                                                   : std::string());
}

std::string CannotLoad(const std::exception& e) {
  return std::string("the game's code could not be loaded: ") + e.what();
}

std::string ModuleName(std::string_view asset) {
  // "Tarnwick.dll.bytes" is the module "Tarnwick.dll".
  return std::string(asset.substr(0, asset.size() - std::string_view(".bytes").size()));
}

}  // namespace

const std::vector<std::string>& HotfixManager::AOTMetaAssemblyNames() {
  static const std::vector<std::string> names{"mscorlib.dll", "System.dll", "System.Core.dll",
                                              "Tarnwick-firstpass.dll", "Tarnwick.dll"};
  return names;
}

std::shared_ptr<VentorEngine::AssetBundle> HotfixManager::hotfixAb() { return LoadedPackage(); }

HotfixManager::HotfixManager() = default;

HotfixManager::~HotfixManager() {
  // The entry object's code lives in the modules: it goes first.
  gameEntry_.reset();
  modules_.clear();
}

void HotfixManager::Init() {
  owner_.Check();
  auto resources = MainEntry::ResourceManager();
  if (!resources) throw Net::Rt::InvalidOperationException("no resource manager");
  std::weak_ptr<HotfixManager> self = weak_from_this();
  resources->CheckVersionComplete = [self] {
    if (auto me = self.lock()) me->OnCheckVersionComplete();
  };
  resources->CheckVersionFailed = [self] {
    auto me = self.lock();
    auto check = MainEntry::ResourceManager();
    if (me) me->Finish(false, check ? check->FailureReason() : std::string());
  };
  // A downloaded code package must parse whole (index and every asset's
  // digest) before it replaces the installed one.
  if (auto download = MainEntry::Download())
    download->ContentChecks[QuenzaConstDefine::HotfixAssetBundlePath] =
        [](const std::string& workFile) -> std::string {
      auto bytes = IOUtil::GetFileBuffer(workFile);
      if (!bytes) return "the work file " + workFile + " is gone";
      try {
        VentorEngine::AssetBundle::Parse(std::move(*bytes));
      } catch (const std::exception& e) {
        return e.what();
      }
      return {};
    };
  state_ = State::CheckingVersion;
  resources->InitStreamingAssetsBundleInfo();
}

void HotfixManager::OnCheckVersionComplete() {
  state_ = State::LoadingCode;
  std::weak_ptr<HotfixManager> self = weak_from_this();
  try {
    CheckAndDownload(
        QuenzaConstDefine::HotfixAssetBundlePath,
        [self](const std::string& name) {
          if (auto me = self.lock()) me->OnCodePackageReady(name);
        },
        [self](const std::string& name) {
          if (auto me = self.lock()) me->Finish(false, CannotDownload(name));
        });
  } catch (const std::exception& e) {
    MainEntry::LogError(kResource, "代码加载失败=>" + Net::Rt::Describe(e));
    Finish(false, CannotLoad(e));
  }
}

void HotfixManager::CheckAndDownload(const std::string& name,
                                     std::function<void(const std::string&)> onComplete,
                                     std::function<void(const std::string&)> onFail) {
  owner_.Check();
  auto resources = MainEntry::ResourceManager();
  if (resources && resources->CheckVersionChangeSingle(name)) {
    MainEntry::Log(kResource, "资源没变化, 不用重新下载, url==" + name);
    if (onComplete) onComplete(name);
    return;
  }
  MainEntry::Log(kResource, "资源有更新, 重新下载, url==" + name);
  auto download = MainEntry::Download();
  if (!download) throw Net::Rt::InvalidOperationException("no download manager");
  download->BeginDownloadSingle(name, nullptr, std::move(onComplete), std::move(onFail));
}

void HotfixManager::LoadMetadataForAOTAssemblies() {
  const auto package = hotfixAb();
  for (const auto& name : AOTMetaAssemblyNames()) {
    const auto asset = package ? package->LoadAsset(name + ".bytes") : nullptr;
    if (asset)
      Net::Os::CodeModule::LoadMetadataForBuiltInModule(
          name, asset->bytes(), Net::Os::CodeModule::MetadataMode::SuperSet);
  }
  MainEntry::Log(kResource, "补充元数据Dll加载完毕==" + JsonHelper::ToJson(AOTMetaAssemblyNames()));
}

void HotfixManager::OnCodePackageReady(const std::string& name) {
  if (state_ != State::LoadingCode) return;
  try {
    if (LoadCode(name)) Finish(true);
  } catch (const std::exception& e) {
    MainEntry::LogError(kResource, "代码加载失败=>" + Net::Rt::Describe(e));
    Finish(false, CannotLoad(e));
  }
}

bool HotfixManager::LoadCode(const std::string& name) {
  const auto resources = MainEntry::ResourceManager();
  const auto entry = resources ? resources->GetAssetBundleInfo(name) : nullptr;
  if (!entry) {
    MainEntry::LogError(kResource, "无效资源包=>" + name);
    Finish(false, "the resource server does not list the game's code package " + name);
    return false;
  }
  // Read once; the MD5, the package's digests and the modules all see these
  // same bytes.
  std::optional<std::vector<std::uint8_t>> bytes;
  try {
    bytes = IOUtil::GetFileBuffer(LocalAssetsManager::JoinSafe(resources->LocalFilePath(), name));
  } catch (const std::exception&) {
    bytes.reset();
  }
  std::shared_ptr<VentorEngine::AssetBundle> package;
  if (bytes &&
      detail::EqualsIgnoreCase(Net::Os::Md5::ToHex(Net::Os::Md5::Hash(*bytes), true), entry->MD5))
    package = VentorEngine::AssetBundle::LoadFromMemory(std::move(*bytes));
  if (!package) {
    Refetch(name, /*missing=*/!bytes.has_value());
    return false;
  }

  LoadedPackage() = package;
  LoadMetadataForAOTAssemblies();

  for (const char* assetName : {kMainModuleAsset, kFirstPassModuleAsset}) {
    const auto asset = package->LoadAsset(assetName);
    if (!asset) throw Net::Rt::KeyNotFoundException(std::string("code package lacks ") + assetName);
    modules_.push_back(
        Net::Os::CodeModule::LoadFromBytes(ModuleName(assetName), asset->bytes(), &scripts_));
  }
  MainEntry::Log(kResource, "Tarnwick.dll加载完毕");
  MainEntry::Log(kResource, "Tarnwick-firstpass.dll加载完毕");

  const std::string templateName =
      std::string(kGameEntryTemplate) + VentorEngine::ObjectTemplate::kExtension;
  const auto asset = package->LoadAsset(templateName);
  if (!asset) throw Net::Rt::KeyNotFoundException("code package lacks " + templateName);
  gameEntry_ = std::make_unique<VentorEngine::ObjectInstance>(
      VentorEngine::ObjectTemplate::FromAsset(*asset).Instantiate(scripts_));
  return true;
}

void HotfixManager::Refetch(const std::string& name, bool missing) {
  // A package that failed its checks never stays where a start would load it.
  const auto resources = MainEntry::ResourceManager();
  try {
    IOUtil::DeleteFile(LocalAssetsManager::JoinSafe(resources->LocalFilePath(), name));
  } catch (const std::exception& e) {
    MainEntry::LogError(kResource, "代码加载失败=>" + Net::Rt::Describe(e));
    Finish(false, CannotLoad(e));
    return;
  }
  if (refetched_) {
    MainEntry::LogError(kResource,
                        missing ? "无效资源包=>" + name : "代码包校验失败, 停止加载, url==" + name);
    Finish(false, missing ? "the game's code package " + name + " is not installed"
                          : "the game's code package " + name +
                                " fails its check even when downloaded again");
    return;
  }
  refetched_ = true;
  // Current by version but not in the writable area (the packaged copy
  // matched the server): an ordinary download, not a failed check.
  if (missing)
    MainEntry::Log(kResource, "资源有更新, 重新下载, url==" + name);
  else
    MainEntry::LogError(kResource, "代码包校验失败, 重新下载, url==" + name);
  auto download = MainEntry::Download();
  if (!download) throw Net::Rt::InvalidOperationException("no download manager");
  std::weak_ptr<HotfixManager> self = weak_from_this();
  download->BeginDownloadSingle(
      name, nullptr,
      [self](const std::string& n) {
        if (auto me = self.lock()) me->OnCodePackageReady(n);
      },
      [self](const std::string& n) {
        if (auto me = self.lock()) me->Finish(false, CannotDownload(n));
      });
}

void HotfixManager::Finish(bool started, const std::string& reason) {
  if (state_ == State::Started || state_ == State::Failed) return;
  state_ = started ? State::Started : State::Failed;
  if (!started) failureReason_ = reason.empty() ? "the start-up flow stopped" : reason;
  if (OnFinished) OnFinished(started);
}

}  // namespace Main
