#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "launcher/HotfixManager.h"
#include "launcher/MainEntry.h"
#include "launcher/QuenzaConstDefine.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Screen.h"
#include "support/LauncherRig.h"

namespace {

using Main::HotfixManager;
using Main::MainEntry;
using Main::Testing::LauncherRig;
using Main::Testing::PackageSpec;
using State = HotfixManager::State;
using VentorEngine::LogType;

constexpr const char* kCode = LauncherRig::kCode;
constexpr const char* kA = "game/a.assetbundle";
constexpr const char* kB = "game/b.assetbundle";

std::vector<PackageSpec> FirstRelease() {
  return {{kCode, LauncherRig::CodePackage("1"), true},
          {kA, LauncherRig::DataPackage("a1"), true},
          {kB, LauncherRig::DataPackage("b1"), false}};
}

// Position of the first line of the type that equals `text`, or -1.
int IndexOf(const VentorEngine::LogCapture& log, LogType type, const std::string& text) {
  const auto lines = log.Texts(type);
  const auto it = std::find(lines.begin(), lines.end(), text);
  return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
}

// The launcher's Resource lines of the log, without their tag.
std::vector<std::string> ResourceLines(const VentorEngine::LogCapture& log) {
  std::vector<std::string> out;
  const std::string tag = "pelmoLog==Resource==";
  for (const auto& line : log.Texts(LogType::Log))
    if (line.rfind(tag, 0) == 0) out.push_back(line.substr(tag.size()));
  return out;
}

const char* kMetadataLine =
    "补充元数据Dll加载完毕==[\n  \"mscorlib.dll\",\n  \"System.dll\",\n  \"System.Core.dll\",\n"
    "  \"Tarnwick-firstpass.dll\",\n  \"Tarnwick.dll\"\n]";

class StartupTest : public ::testing::Test {
 protected:
  LauncherRig rig;
};

TEST_F(StartupTest, FirstInstallFetchesFirstRunPackagesThenLoadsTheGame) {
  rig.Publish("1.0.0", FirstRelease());
  ASSERT_EQ(rig.RunStartup(), State::Started);

  EXPECT_EQ(VentorEngine::Screen::sleepTimeout(), VentorEngine::Screen::SleepTimeout::NeverSleep);
  EXPECT_EQ(rig.Server().CountFor(LauncherRig::UrlPath("VersionFile.bytes")), 1);
  EXPECT_EQ(rig.Server().CountFor(LauncherRig::UrlPath(kCode)), 1);
  EXPECT_EQ(rig.Server().CountFor(LauncherRig::UrlPath(kA)), 1);
  EXPECT_EQ(rig.Server().CountFor(LauncherRig::UrlPath(kB)), 0);
  EXPECT_EQ(rig.ReadPersistent(kCode), LauncherRig::CodePackage("1"));
  EXPECT_TRUE(rig.PersistentExists(kA));
  EXPECT_FALSE(rig.PersistentExists(kB));
  EXPECT_EQ(rig.Preference("ResourceVersion"), "1.0.0");

  EXPECT_EQ(ResourceLines(rig.Log()),
            (std::vector<std::string>{
                "OnInitCDNAssetBundleInfo",
                "CheckVersionFileExistsInLocal",
                "检查更新=>CheckVersionChange(), 版本号=>",
                "下载初始资源,文件数量==>>2",
                "检查更新下载完毕 进入预加载流程",
                "资源没变化, 不用重新下载, url==game/download/hotfix.assetbundle",
                kMetadataLine,
                "Tarnwick.dll加载完毕",
                "Tarnwick-firstpass.dll加载完毕",
            }));

  // Main module first, then the first-pass one, then the entry object,
  // which finds the first-pass module's type.
  const auto& log = rig.Log();
  const int main = IndexOf(log, LogType::Log, "[Tarnwick] main module started");
  const int firstPass = IndexOf(log, LogType::Log, "[Tarnwick] first-pass module started");
  const int loaded = IndexOf(log, LogType::Log, "pelmoLog==Resource==Tarnwick-firstpass.dll加载完毕");
  const int awake = IndexOf(log, LogType::Log, "[Tarnwick] GameEntry awake with first-pass helper");
  EXPECT_GE(main, 0);
  EXPECT_LT(main, firstPass);
  EXPECT_LT(firstPass, loaded);
  EXPECT_LT(loaded, awake);

  const auto* entry = MainEntry::Hotfix()->GameEntry();
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->name(), "GameEntry");
  EXPECT_EQ(entry->ComponentType(0), "Tarnwick.GameEntry");
  ASSERT_NE(HotfixManager::hotfixAb(), nullptr);
  EXPECT_EQ(HotfixManager::hotfixAb()->LoadAsset("build.txt")->text(), "1");
}

TEST_F(StartupTest, SecondStartFindsEverythingCurrentAndStaysOffTheNetwork) {
  rig.Publish("1.0.0", FirstRelease());
  ASSERT_EQ(rig.RunStartup(), State::Started);
  rig.Server().ResetLog();
  rig.Log().Clear();

  ASSERT_EQ(rig.RunStartup(), State::Started);
  const auto requests = rig.Server().Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, LauncherRig::UrlPath("VersionFile.bytes"));
  EXPECT_EQ(ResourceLines(rig.Log()),
            (std::vector<std::string>{
                "OnInitCDNAssetBundleInfo",
                "CheckVersionFileExistsInLocal",
                "InitLocalAssetsBundleInfo",
                "检查更新=>CheckVersionChange(), 版本号=>1.0.0",
                "可写区版本号和CDN版本号一致 进入预加载流程",
                "资源没变化, 不用重新下载, url==game/download/hotfix.assetbundle",
                kMetadataLine,
                "Tarnwick.dll加载完毕",
                "Tarnwick-firstpass.dll加载完毕",
            }));
}

}  // namespace
