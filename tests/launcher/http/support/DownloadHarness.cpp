#include "support/DownloadHarness.h"

#include <fstream>
#include <sstream>

#include "launcher/ClassObjectPool.h"
#include "launcher/MainEntry.h"
#include "launcher/SysDataMgr.h"
#include "launcher/support/EngineFrames.h"
#include "platform/engine/Application.h"
#include "platform/os/Md5.h"

namespace Main::Testing {

DownloadHarness::DownloadHarness(std::string baseUrl, std::filesystem::path served,
                                 std::filesystem::path persistent)
    : served_(std::move(served)), persistent_(std::move(persistent)) {
  std::filesystem::create_directories(persistent_);
  previousPath_ = VentorEngine::Application::persistentDataPath();
  VentorEngine::Application::SetPersistentDataPath(persistent_.string());
  previous_ = MainEntry::SetContext(std::make_shared<MainEntryContext>());
  MainEntry::ClassObjectPool(std::make_shared<ClassObjectPool>());
  auto data = std::make_shared<SysDataMgr>();
  data->CurrChannelConfig()->SourceUrl = baseUrl;
  data->CurrChannelConfig()->SourceVersion = "1.0.0";
  MainEntry::Data(data);
  manager_ = std::make_shared<DownloadManager>();
  manager_->Retry(2);
  manager_->DownloadRoutineCount(4);
  manager_->FlushSize(64 * 1024);
  manager_->GetAssetBundleInfo = [this](std::string_view name) {
    auto it = entries_.find(std::string(name));
    return it == entries_.end() ? nullptr : it->second;
  };
  manager_->SaveVersion = [this](std::shared_ptr<AssetBundleInfoEntity> e) { saved_.push_back(e); };
  manager_->LocalFilePath = [this] { return persistent_.string(); };
  MainEntry::Download(manager_);
}

DownloadHarness::~DownloadHarness() {
  manager_->Dispose();
  MainEntry::SetContext(previous_);
  VentorEngine::Application::SetPersistentDataPath(previousPath_);
}

std::shared_ptr<AssetBundleInfoEntity> DownloadHarness::AddPackage(const std::string& name,
                                                                   const std::string& content,
                                                                   bool upperCaseMd5, bool serve) {
  if (serve) {
    const auto file = served_ / "1.0.0" / "Android" / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
  }
  auto entry = std::make_shared<AssetBundleInfoEntity>();
  entry->AssetBundleName = name;
  entry->MD5 = Net::Os::Md5::ToHex(Net::Os::Md5::Hash(std::string_view(content)), upperCaseMd5);
  entry->Size = content.size();
  Register(entry);
  return entry;
}

void DownloadHarness::Register(std::shared_ptr<AssetBundleInfoEntity> entry) {
  entries_[entry->AssetBundleName] = std::move(entry);
}

bool DownloadHarness::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  return EngineFrames::RunUntil(
      done, [this] { manager_->OnUpdate(); }, 0.25, limit);
}

void DownloadHarness::RunFrames(int count) {
  EngineFrames::Run(count, [this] { manager_->OnUpdate(); });
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string PatternBytes(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  std::uint32_t x = 2463534242u ^ seed;
  for (auto& b : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<char>(x & 0xFF);
  }
  return bytes;
}

}  // namespace Main::Testing
