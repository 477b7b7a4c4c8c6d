#include "support/LauncherRig.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "VersionFileWriter.h"
#include "launcher/BaseParams.h"
#include "launcher/ClassObjectPool.h"
#include "launcher/DownloadManager.h"
#include "launcher/JsonHelper.h"
#include "launcher/MainEntry.h"
#include "launcher/QuenzaConstDefine.h"
#include "launcher/ResourceManager.h"
#include "launcher/SysDataMgr.h"
#include "platform/engine/Application.h"
#include "platform/engine/AssetBundleBuilder.h"
#include "platform/engine/EngineHost.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Time.h"
#include "platform/engine/WebRequestPump.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/Md5.h"

namespace Main::Testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Packer::VersionFileWriter Writer(const std::string& version,
                                 const std::vector<PackageSpec>& packages) {
  Packer::VersionFileWriter w(version);
  for (const auto& p : packages) {
    AssetBundleInfoEntity e;
    e.AssetBundleName = p.name;
    e.MD5 = p.md5.empty() ? LauncherRig::Md5(p.bytes) : p.md5;
    e.Size = p.bytes.size();
    e.IsFirstData = p.first;
    w.Add(e);
  }
  return w;
}

}  // namespace

LauncherRig::LauncherRig() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  root_ = fs::temp_directory_path() / ("launcher-rig-" + std::to_string(::getpid()) + "-" +
                                       test->test_suite_name() + "-" + test->name());
  fs::remove_all(root_);
  serverRoot_ = root_ / "server";
  persistent_ = root_ / "persistent";
  streaming_ = root_ / "streaming";
  for (const auto& dir : {serverRoot_, persistent_, streaming_, ReleaseDir()})
    fs::create_directories(dir);
  VentorEngine::Application::SetPersistentDataPath(persistent_.string());
  VentorEngine::Application::SetStreamingAssetsPath(streaming_.string());
  server_ = std::make_unique<Net::Test::TestHttpServer>(serverRoot_);
  log_ = std::make_unique<VentorEngine::LogCapture>();
}

LauncherRig::~LauncherRig() {
  EndRun();
  server_->Stop();
  log_.reset();
  // The preferences are written in the background: let them land first.
  try {
    VentorEngine::PlayerPrefs::Save();
  } catch (const std::exception&) {
  }
  std::error_code ec;
  fs::remove_all(root_, ec);
}

fs::path LauncherRig::ReleaseDir() const { return serverRoot_ / "1.0.0" / "Android"; }

std::string LauncherRig::UrlPath(const std::string& name) { return "/1.0.0/Android/" + name; }

std::vector<std::uint8_t> LauncherRig::CodePackage(const std::string& tag) {
  VentorEngine::AssetBundleBuilder b;
  b.Add("Tarnwick.dll.bytes", ReadFile(NET_TEST_GAME_MAIN));
  b.Add("Tarnwick-firstpass.dll.bytes", ReadFile(NET_TEST_GAME_FIRSTPASS));
  b.Add("gameentry.prefab",
        std::string_view(R"({"name":"GameEntry","components":["Tarnwick.GameEntry"]})"));
  if (!tag.empty()) b.Add("build.txt", std::string_view(tag));
  return b.Build();
}

std::vector<std::uint8_t> LauncherRig::DataPackage(const std::string& text) {
  VentorEngine::AssetBundleBuilder b;
  b.Add("data.bytes", std::string_view(text));
  return b.Build();
}

std::string LauncherRig::Md5(const std::vector<std::uint8_t>& bytes) {
  return Net::Os::Md5::ToHex(Net::Os::Md5::Hash(bytes), true);
}

void LauncherRig::Publish(const std::string& version, const std::vector<PackageSpec>& packages) {
  for (const auto& p : packages) {
    const fs::path path = ReleaseDir() / p.name;
    fs::create_directories(path.parent_path());
    Net::Os::AtomicFile::Write(path.string(), p.bytes);
  }
  PublishVersionFileBytes(Writer(version, packages).Build());
}

void LauncherRig::PublishVersionFileBytes(const std::vector<std::uint8_t>& bytes) {
  Net::Os::AtomicFile::Write((ReleaseDir() / QuenzaConstDefine::VersionFileName).string(), bytes);
}

void LauncherRig::Package(const std::string& version, const std::vector<PackageSpec>& packages) {
  Writer(version, packages)
      .WriteToFile((streaming_ / (std::string(QuenzaConstDefine::VersionFileName) + "AssetBundle"))
                       .string());
}

::ParamsSettings LauncherRig::Settings() const {
  auto s = ::ParamsSettings::Default();
  s.SourceUrl = server_->BaseUrl();
  s.SourceVersion = "1.0.0";
  return s;
}

void LauncherRig::SetGrade(::ParamsSettings& settings, const std::string& key, std::int32_t value) {
  for (auto& g : settings.GradeParams)
    if (g.Key == key) g.LowValue = g.MiddleValue = g.HighValue = value;
}

std::string LauncherRig::WriteSettingsFile(const ::ParamsSettings& settings) const {
  JsonHelper::Json json = JsonHelper::Json::object();
  json["SourceUrl"] = settings.SourceUrl;
  json["SourceVersion"] = settings.SourceVersion;
  json["GradeParams"] = JsonHelper::Json::array();
  for (const auto& g : settings.GradeParams)
    json["GradeParams"].push_back({{"Key", g.Key},
                                   {"LowValue", g.LowValue},
                                   {"MiddleValue", g.MiddleValue},
                                   {"HighValue", g.HighValue}});
  const std::string path = (root_ / "settings.json").string();
  Net::Os::AtomicFile::Write(path, JsonHelper::Dump(json));
  return path;
}

void LauncherRig::BeginRun() {
  EndRun();
  MainEntry::SetContext(nullptr);
  VentorEngine::EngineHost::Start();
  VentorEngine::Time::Reset();
}

void LauncherRig::EndRun() {
  if (component_) component_->OnApplicationQuit();
  component_.reset();
  // The old managers, modules and objects go with the old context.
  MainEntry::SetContext(nullptr);
}

HotfixManager::State LauncherRig::RunStartup(const ::ParamsSettings& settings) {
  BeginRun();
  component_ = std::make_unique<MainEntryComponent>(std::make_shared<::ParamsSettings>(settings),
                                                    ::ParamsSettings::DeviceGrade::Low);
  component_->Awake();
  auto hotfix = MainEntry::Hotfix();
  RunFrames([&] {
    const auto state = hotfix->CurrentState();
    return state == HotfixManager::State::Started || state == HotfixManager::State::Failed;
  });
  return hotfix->CurrentState();
}

LauncherRig::CheckResult LauncherRig::RunCheck(const ::ParamsSettings& settings) {
  BeginRun();
  component_ = std::make_unique<MainEntryComponent>(std::make_shared<::ParamsSettings>(settings),
                                                    ::ParamsSettings::DeviceGrade::Low);
  // Start-up's managers without the hot-update step.
  MainEntry::Instance(component_.get());
  MainEntry::ParamsSettings(component_->m_ParamsSettings);
  MainEntry::HttpRetry(
      settings.GetGradeParamData(QuenzaConstDefine::Http_Retry, MainEntry::CurrDeviceGrade()));
  MainEntry::HttpRetryInterval(settings.GetGradeParamData(QuenzaConstDefine::Http_RetryInterval,
                                                          MainEntry::CurrDeviceGrade()));
  MainEntry::Download(std::make_shared<DownloadManager>());
  MainEntry::ResourceManager(std::make_shared<ResourceManager>());
  MainEntry::ClassObjectPool(std::make_shared<ClassObjectPool>());
  MainEntry::Data(std::make_shared<SysDataMgr>());
  MainEntry::Download()->Init();
  auto resources = MainEntry::ResourceManager();
  resources->LocalFilePath(persistent_.string());

  auto result = std::make_shared<CheckResult>();
  resources->CheckVersionComplete = [result] { result->completed = true; };
  resources->CheckVersionFailed = [result] { result->failed = true; };
  resources->CheckVersionBeginDownload.Add([result] { ++result->beginDownloadEvents; });
  resources->CheckVersionDownloadUpdate.Add([result](BaseParams* p) {
    ++result->updateEvents;
    result->finished = p->IntParam1;
    result->total = p->IntParam2;
    result->received = p->ULongParam1;
    result->totalBytes = p->ULongParam2;
  });
  resources->CheckVersionDownloadComplete.Add([result] { ++result->completeEvents; });
  resources->InitStreamingAssetsBundleInfo();
  RunFrames([&] { return result->completed || result->failed; });
  return *result;
}

bool LauncherRig::RunFrames(const std::function<bool()>& pred, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    VentorEngine::WebRequestPump::Poll(2);
    VentorEngine::Time::Step(0.05);
    VentorEngine::PlayerLoop::RunFrame();
    if (component_) component_->Update();
  }
  return true;
}

std::string LauncherRig::Preference(const std::string& key) const {
  return VentorEngine::PlayerPrefs::GetString(key);
}

std::vector<std::uint8_t> LauncherRig::ReadPersistent(const std::string& name) const {
  return ReadFile(persistent_ / name);
}

bool LauncherRig::PersistentExists(const std::string& name) const {
  return fs::exists(persistent_ / name);
}

}  // namespace Main::Testing
