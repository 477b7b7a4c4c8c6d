#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "launcher/HotfixManager.h"
#include "launcher/MainEntry.h"
#include "launcher/QuenzaConstDefine.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/AssetBundleBuilder.h"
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
  const int loaded =
      IndexOf(log, LogType::Log, "pelmoLog==Resource==Tarnwick-firstpass.dll加载完毕");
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

TEST_F(StartupTest, UpdateFetchesOnlyThePackageThatChanged) {
  rig.Publish("1.0.0", FirstRelease());
  ASSERT_EQ(rig.RunStartup(), State::Started);
  const auto codeBefore = rig.ReadPersistent(kCode);

  rig.Publish("1.0.1", {{kCode, LauncherRig::CodePackage("1"), true},
                        {kA, LauncherRig::DataPackage("a2"), true},
                        {kB, LauncherRig::DataPackage("b1"), false}});
  rig.Server().ResetLog();
  rig.Log().Clear();
  ASSERT_EQ(rig.RunStartup(), State::Started);

  EXPECT_EQ(rig.Server().CountFor(LauncherRig::UrlPath(kA)), 1);
  EXPECT_EQ(rig.Server().CountFor(LauncherRig::UrlPath(kCode)), 0);
  EXPECT_EQ(rig.Server().CountFor(LauncherRig::UrlPath(kB)), 0);
  EXPECT_EQ(rig.ReadPersistent(kA), LauncherRig::DataPackage("a2"));
  EXPECT_EQ(rig.ReadPersistent(kCode), codeBefore);
  EXPECT_EQ(rig.Preference("ResourceVersion"), "1.0.1");
  const auto lines = ResourceLines(rig.Log());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "可写区版本号和CDN版本号不一致 开始检查更新"),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "删除旧资源=>[]"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "下载更新资源,文件数量==>1==>[\n  \"game/a.assetbundle\"\n]"),
            lines.end());
}

TEST_F(StartupTest, ReleaseThatDropsAPackageDeletesItsFileWithoutAskingForIt) {
  rig.Publish("1.0.0", FirstRelease());
  ASSERT_EQ(rig.RunStartup(), State::Started);
  ASSERT_TRUE(rig.PersistentExists(kA));

  rig.Publish("1.0.1", {{kCode, LauncherRig::CodePackage("1"), true},
                        {kB, LauncherRig::DataPackage("b1"), false}});
  rig.Server().ResetLog();
  rig.Log().Clear();
  ASSERT_EQ(rig.RunStartup(), State::Started);

  EXPECT_FALSE(rig.PersistentExists(kA));
  EXPECT_EQ(rig.Server().CountFor(LauncherRig::UrlPath(kA)), 0);
  EXPECT_EQ(rig.Server().Requests().size(), 1u);  // the version file only
  EXPECT_TRUE(rig.Log().Contains(LogType::Log, "删除旧资源=>[\n  \"game/a.assetbundle\"\n]"));
  // The entry stays in the local version file; only the file went.
  const auto local = rig.ReadPersistent("VersionFile.bytes");
  EXPECT_NE(std::string(local.begin(), local.end()).find("\"game/a.assetbundle\": {"),
            std::string::npos);
  EXPECT_EQ(rig.Preference("ResourceVersion"), "1.0.1");
}

TEST_F(StartupTest, CorruptedCodePackageIsNeverLoaded) {
  auto broken = LauncherRig::CodePackage("1");
  broken[broken.size() / 2] ^= 0x10;  // inside the main module's bytes
  struct Case {
    const char* what;
    PackageSpec code;
    Net::Test::PathFault fault;
    int expectedRequests;
  };
  Net::Test::PathFault flipOnTheWire;
  flipOnTheWire.corruptAt = 1000;
  const Case cases[] = {
      // Bytes damaged on the way: the download's own MD5 check refuses them
      // on every attempt (Download_Retry 3: four requests).
      {"flipped in transit", {kCode, LauncherRig::CodePackage("1"), true}, flipOnTheWire, 4},
      // The server's file matches its listed MD5 but not the package's own
      // digests: refused by the download's content check on every attempt.
      {"damaged at the source", {kCode, broken, true}, {}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LauncherRig bench;
    bench.Publish("1.0.0", {c.code});
    bench.Server().SetFault(LauncherRig::UrlPath(kCode), c.fault);
    EXPECT_EQ(bench.RunStartup(), State::Failed);
    EXPECT_EQ(bench.Server().CountFor(LauncherRig::UrlPath(kCode)), c.expectedRequests);
    EXPECT_FALSE(bench.PersistentExists(kCode));
    EXPECT_EQ(MainEntry::Hotfix()->GameEntry(), nullptr);
    EXPECT_FALSE(bench.Log().Contains(LogType::Log, "[Tarnwick]"));
    EXPECT_FALSE(bench.Log().Contains(LogType::Log, "Tarnwick.dll加载完毕"));
  }
}

TEST_F(StartupTest, RepublishedCodePackageFailingItsDigestsLeavesTheWorkingOneInstalled) {
  rig.Publish("1.0.0", FirstRelease());
  ASSERT_EQ(rig.RunStartup(), State::Started);
  rig.EndRun();
  const auto working = rig.ReadPersistent(kCode);

  // The new release lists the broken file's own MD5, so only the package's
  // inner digests tell it is damaged.
  auto broken = LauncherRig::CodePackage("2");
  broken[broken.size() / 2] ^= 0x10;
  rig.Publish("1.0.1", {{kCode, broken, true},
                        {kA, LauncherRig::DataPackage("a2"), true},
                        {kB, LauncherRig::DataPackage("b1"), false}});
  auto settings = rig.Settings();
  LauncherRig::SetGrade(settings, "Download_Retry", 1);
  rig.Log().Clear();
  EXPECT_EQ(rig.RunStartup(settings), State::Failed);
  EXPECT_EQ(rig.Server().CountFor(LauncherRig::UrlPath(kCode)), 1 + 2);  // first run, then 2 tries
  EXPECT_TRUE(rig.Log().Contains(LogType::Error, "content check failed: "));
  // The installed package is the working one, and still loads; the stored
  // version is the old one, so the next start tries the update again.
  EXPECT_EQ(rig.ReadPersistent(kCode), working);
  EXPECT_NE(VentorEngine::AssetBundle::LoadFromFile((rig.Persistent() / kCode).string()), nullptr);
  EXPECT_FALSE(rig.PersistentExists(std::string(kCode) + ".temp"));
  EXPECT_EQ(rig.Preference("ResourceVersion"), "1.0.0");
  EXPECT_NE(MainEntry::Hotfix()->FailureReason().find(kCode), std::string::npos)
      << MainEntry::Hotfix()->FailureReason();

  // The publisher puts the old release back: it starts at once, fetching nothing.
  rig.Publish("1.0.0", FirstRelease());
  rig.Server().ResetLog();
  EXPECT_EQ(rig.RunStartup(), State::Started);
  EXPECT_EQ(rig.Server().CountFor(LauncherRig::UrlPath(kCode)), 0);
}

TEST_F(StartupTest, TamperedInstalledCodePackageIsFetchedAgainAtTheNextStart) {
  rig.Publish("1.0.0", FirstRelease());
  ASSERT_EQ(rig.RunStartup(), State::Started);
  rig.EndRun();

  auto installed = rig.ReadPersistent(kCode);
  installed[installed.size() / 2] ^= 0x01;
  {
    std::ofstream out(rig.Persistent() / kCode, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(installed.data()),
              static_cast<std::streamsize>(installed.size()));
  }
  rig.Server().ResetLog();
  rig.Log().Clear();
  ASSERT_EQ(rig.RunStartup(), State::Started);

  EXPECT_TRUE(rig.Log().Contains(
      LogType::Error, "代码包校验失败, 重新下载, url==game/download/hotfix.assetbundle"));
  EXPECT_EQ(rig.Server().CountFor(LauncherRig::UrlPath(kCode)), 1);
  EXPECT_EQ(rig.ReadPersistent(kCode), LauncherRig::CodePackage("1"));
  // The tampered bytes were refused before any module was mapped.
  const auto lines = rig.Log().Texts(LogType::Log);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "[Tarnwick] main module started"), 1);
}

TEST_F(StartupTest, MissingInstalledCodePackageIsFetched) {
  // Current by version (the packaged copy lists it) but not on disk.
  rig.Publish("1.0.0", FirstRelease());
  rig.Package("1.0.0", FirstRelease());
  ASSERT_EQ(rig.RunStartup(), State::Started);
  EXPECT_EQ(rig.Server().CountFor(LauncherRig::UrlPath(kCode)), 1);
  EXPECT_EQ(rig.Server().CountFor(LauncherRig::UrlPath(kA)), 0);
  EXPECT_TRUE(rig.PersistentExists(kCode));
  EXPECT_TRUE(rig.Log().Contains(LogType::Log,
                                 "资源有更新, 重新下载, url==game/download/hotfix.assetbundle"));
  EXPECT_TRUE(rig.Log().Texts(LogType::Error).empty());
}

TEST_F(StartupTest, CodePackageWithoutItsModulesOrEntryStops) {
  VentorEngine::AssetBundleBuilder noFirstPass;
  noFirstPass.Add("Tarnwick.dll.bytes", LauncherRig::CodePackage("x"));  // not a module either
  VentorEngine::AssetBundleBuilder noTemplate;
  {
    auto code = VentorEngine::AssetBundle::Parse(LauncherRig::CodePackage());
    for (const char* name : {"Tarnwick.dll.bytes", "Tarnwick-firstpass.dll.bytes"}) {
      const auto bytes = code->LoadAsset(name)->bytes();
      noTemplate.Add(name, bytes);
    }
  }
  struct Case {
    const char* what;
    std::vector<std::uint8_t> package;
  };
  const Case cases[] = {{"main module is not a module", noFirstPass.Build()},
                        {"no entry template", noTemplate.Build()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LauncherRig bench;
    bench.Publish("1.0.0", {{kCode, c.package, true}});
    EXPECT_EQ(bench.RunStartup(), State::Failed);
    EXPECT_TRUE(bench.Log().Contains(LogType::Error, "代码加载失败=>"));
    EXPECT_EQ(MainEntry::Hotfix()->GameEntry(), nullptr);
  }
}

}  // namespace
