#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "launcher/LocalAssetsManager.h"
#include "launcher/MainEntry.h"
#include "launcher/ResourceManager.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/runtime/DebugCheck.h"
#include "support/LauncherRig.h"

namespace {

using Main::MainEntry;
using Main::Testing::LauncherRig;
using Main::Testing::PackageSpec;
using VentorEngine::LogType;

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

class VersionCheckTest : public ::testing::Test {
 protected:
  // The writable area as an earlier start left it: the local version file,
  // the preference and the package files.
  void InstallLocal(const std::string& version, const std::vector<PackageSpec>& packages) {
    InstallLocal(rig, version, packages);
  }
  static void InstallLocal(const LauncherRig& on, const std::string& version,
                           const std::vector<PackageSpec>& packages) {
    Main::VersionDictionary local;
    for (const auto& p : packages) {
      auto e = std::make_shared<Main::AssetBundleInfoEntity>();
      e->AssetBundleName = p.name;
      e->MD5 = p.md5.empty() ? LauncherRig::Md5(p.bytes) : p.md5;
      e->Size = p.bytes.size();
      e->IsFirstData = p.first;
      local.Set(p.name, e);
      const auto path = on.Persistent() / p.name;
      std::filesystem::create_directories(path.parent_path());
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(p.bytes.data()),
                 static_cast<std::streamsize>(p.bytes.size()));
    }
    Main::LocalAssetsManager().SaveVersionFile(local);
    VentorEngine::PlayerPrefs::SetString("ResourceVersion", version);
  }
  int Requests(const std::string& name) {
    return rig.Server().CountFor(LauncherRig::UrlPath(name));
  }
  int PackageRequests() {
    int n = 0;
    for (const auto& r : rig.Server().Requests())
      if (r.path != LauncherRig::UrlPath("VersionFile.bytes")) ++n;
    return n;
  }

  LauncherRig rig;
  const std::vector<std::uint8_t> a1 = LauncherRig::DataPackage("a1"),
                                  a2 = LauncherRig::DataPackage("a2"),
                                  c1 = LauncherRig::DataPackage("c1"),
                                  d1 = LauncherRig::DataPackage("d1"),
                                  e1 = LauncherRig::DataPackage("e1");
};

TEST_F(VersionCheckTest, FirstRunWithCurrentPackagedCopySeedsTheLocalCopyAndFetchesNothing) {
  const std::vector<PackageSpec> release{{"game/a", a1, true}, {"game/c", c1, false}};
  rig.Publish("2.0", release);
  rig.Package("2.0", release);
  const auto r = rig.RunCheck();
  EXPECT_TRUE(r.completed);
  EXPECT_EQ(r.beginDownloadEvents + r.updateEvents + r.completeEvents, 0);
  EXPECT_EQ(PackageRequests(), 0);
  EXPECT_EQ(rig.Preference("ResourceVersion"), "2.0");
  EXPECT_TRUE(rig.Log().Contains(
      LogType::Log, "读取只读区的资源包成功=>ReadStreamingAssetsBundle=>onComplete()"));
  EXPECT_TRUE(rig.Log().Contains(
      LogType::Log, "将只读区版本文件初始化到可写区=>InitVersionFileFormStreamingAssetsToLocal()"));
  const auto text = rig.ReadPersistent("VersionFile.bytes");
  const auto local = Main::LocalAssetsManager::FromJson(std::string(text.begin(), text.end()));
  ASSERT_NE(local, nullptr);
  ASSERT_EQ(local->Count(), 2u);
  EXPECT_EQ(local->Items()[0].first, "game/a");
  EXPECT_EQ(local->Find("game/c")->MD5, LauncherRig::Md5(c1));
  // Copies, not the packaged entries themselves.
  EXPECT_NE(local->Find("game/a"),
            MainEntry::ResourceManager()->StreamingAssetsVersionDic().Find("game/a"));
}

TEST_F(VersionCheckTest, FirstRunWithOlderPackagedCopyFetchesWhatDiffersFromIt) {
  rig.Package("1.0", {{"game/a", a1, true}, {"game/c", c1, true}});
  rig.Publish("2.0", {{"game/a", a2, true},     // changed: fetched
                      {"game/c", c1, true},     // as packaged: not fetched
                      {"game/d", d1, true},     // new first-run package: fetched
                      {"game/e", e1, false}});  // new, not first-run: left
  const auto r = rig.RunCheck();
  EXPECT_TRUE(r.completed);
  EXPECT_EQ(Requests("game/a"), 1);
  EXPECT_EQ(Requests("game/c"), 0);
  EXPECT_EQ(Requests("game/d"), 1);
  EXPECT_EQ(Requests("game/e"), 0);
  EXPECT_EQ(r.beginDownloadEvents, 1);
  EXPECT_EQ(r.completeEvents, 1);
  EXPECT_GE(r.updateEvents, 2);
  // The batch's last report: every package and every byte.
  EXPECT_EQ(r.finished, 2);
  EXPECT_EQ(r.total, 2);
  EXPECT_EQ(r.totalBytes, a2.size() + d1.size());
  EXPECT_EQ(r.received, r.totalBytes);
  EXPECT_EQ(rig.Preference("ResourceVersion"), "2.0");
  EXPECT_TRUE(rig.Log().Contains(LogType::Log,
                                 "下载更新资源,文件数量==>2==>[\n  \"game/a\",\n  \"game/d\"\n]"));
}

TEST_F(VersionCheckTest, VersionTextIsTrimmedButCaseCounts) {
  struct Case {
    const char* what;
    std::string server, local;
    bool differenceRuns;
  };
  const Case cases[] = {
      {"trailing blank on the server", "1.0.0 ", "1.0.0", false},
      {"leading tab on the server", "\t1.0.0", "1.0.0", false},
      {"letter case differs", "1.0.0-RC", "1.0.0-rc", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LauncherRig bench;
    bench.Publish(c.server, {{"game/a", a1, true}});
    InstallLocal(bench, c.local, {{"game/a", a1, true}});
    const auto r = bench.RunCheck();
    EXPECT_TRUE(r.completed);
    EXPECT_EQ(bench.Log().Contains(LogType::Log, "可写区版本号和CDN版本号不一致 开始检查更新"),
              c.differenceRuns);
    // Nothing differs by MD5, so nothing is fetched either way.
    EXPECT_EQ(bench.Server().CountFor(LauncherRig::UrlPath("game/a")), 0);
  }
}

TEST_F(VersionCheckTest, InstalledPackagesThatWentMissingOrBadAreFetchedAgain) {
  enum Damage { Deleted, Truncated, SameSizeAltered, DeletedButPackaged };
  struct Case {
    const char* what;
    Damage damage;
    bool fullCheck;
    std::string serverVersion;  // "1.0" is what is installed
    bool fetched;
  };
  const Case cases[] = {
      {"deleted", Deleted, false, "1.0", true},
      {"truncated", Truncated, false, "1.0", true},
      // Only reading every byte tells this one.
      {"same size, altered, size check", SameSizeAltered, false, "1.0", false},
      {"same size, altered, full check", SameSizeAltered, true, "1.0", true},
      // The packaged copy serves it: nothing is missing.
      {"not in the writable area, packaged", DeletedButPackaged, false, "1.0", false},
      // Also beside an update: the unchanged package is repaired with it.
      {"deleted, during an update", Deleted, false, "2.0", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LauncherRig bench;
    bench.Publish(c.serverVersion, {{"game/a", a1, true}, {"game/c", c1, false}});
    InstallLocal(bench, "1.0", {{"game/a", a1, true}, {"game/c", c1, false}});
    const auto path = bench.Persistent() / "game/a";
    if (c.damage == Deleted || c.damage == DeletedButPackaged) std::filesystem::remove(path);
    if (c.damage == DeletedButPackaged) bench.Package("1.0", {{"game/a", a1, true}});
    if (c.damage == Truncated) std::filesystem::resize_file(path, a1.size() / 2);
    if (c.damage == SameSizeAltered) {
      auto bytes = a1;
      bytes.back() ^= 0x01;
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
    }
    auto settings = bench.Settings();
    settings.VerifyInstalledMD5 = c.fullCheck;
    const auto r = bench.RunCheck(settings);
    EXPECT_TRUE(r.completed);
    EXPECT_EQ(bench.Server().CountFor(LauncherRig::UrlPath("game/a")), c.fetched ? 1 : 0);
    EXPECT_EQ(bench.Server().CountFor(LauncherRig::UrlPath("game/c")), 0);
    EXPECT_EQ(bench.Log().Contains(LogType::Warning, "已安装资源包损坏, 重新下载=>game/a=>"),
              c.fetched);
    if (c.fetched) {
      EXPECT_EQ(bench.ReadPersistent("game/a"), a1);
    }
    EXPECT_EQ(bench.Preference("ResourceVersion"), c.serverVersion);
  }
}

TEST_F(VersionCheckTest, AnUnwritableLocalVersionFileStopsTheCheckAndSaysWhere) {
  struct Case {
    const char* what;
    bool packaged;  // seeding from the packaged copy, or recording a download
    int requests;
  };
  const Case cases[] = {
      {"seeding from the packaged copy", true, 0},
      // The package is in place but cannot be recorded: not fetched again.
      {"recording a first-run download", false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LauncherRig bench;
    bench.Publish("1.0", {{"game/a", a1, true}});
    if (c.packaged) bench.Package("1.0", {{"game/a", a1, true}});
    const auto versionFile = bench.Persistent() / "VersionFile.bytes";
    std::filesystem::create_directories(versionFile);  // where the file must go
    const auto r = bench.RunCheck();
    EXPECT_TRUE(r.failed);
    EXPECT_FALSE(r.completed);
    EXPECT_EQ(bench.Server().CountFor(LauncherRig::UrlPath("game/a")), c.requests);
    const std::string reason = Main::MainEntry::ResourceManager()->FailureReason();
    EXPECT_NE(reason.find(versionFile.string() + ": Is a directory"), std::string::npos) << reason;
    EXPECT_EQ(bench.Preference("ResourceVersion"), "");
  }
}

TEST_F(VersionCheckTest, Md5ComparesWithoutLetterCase) {
  rig.Publish("2.0", {{"game/a", a1, true}});
  InstallLocal("1.0", {{"game/a", a1, true, Lower(LauncherRig::Md5(a1))}});
  const auto r = rig.RunCheck();
  EXPECT_TRUE(r.completed);
  EXPECT_EQ(PackageRequests(), 0);
  EXPECT_TRUE(MainEntry::ResourceManager()->CheckVersionChangeSingle("game/a"));
  EXPECT_FALSE(MainEntry::ResourceManager()->CheckVersionChangeSingle("game/missing"));
  EXPECT_EQ(rig.Preference("ResourceVersion"), "2.0");
}

TEST_F(VersionCheckTest, ChangedPackageThatThePackagedCopyServesIsDeletedNotFetched) {
  rig.Package("1.0", {{"game/a", a2, true}});
  rig.Publish("2.0", {{"game/a", a2, true}});
  InstallLocal("1.5", {{"game/a", a1, true}});
  const auto r = rig.RunCheck();
  EXPECT_TRUE(r.completed);
  EXPECT_FALSE(rig.PersistentExists("game/a"));
  EXPECT_EQ(PackageRequests(), 0);
  EXPECT_TRUE(rig.Log().Contains(LogType::Log, "删除旧资源=>[\n  \"game/a\"\n]"));
}

TEST_F(VersionCheckTest, NoCopiesAndNoFirstRunPackagesStoresTheVersionOnly) {
  rig.Publish("3.0", {{"game/e", e1, false}});
  const auto r = rig.RunCheck();
  EXPECT_TRUE(r.completed);
  EXPECT_EQ(PackageRequests(), 0);
  EXPECT_EQ(rig.Preference("ResourceVersion"), "3.0");
  // No local version file is written, so the next start is a first run again.
  EXPECT_FALSE(rig.PersistentExists("VersionFile.bytes"));
  EXPECT_EQ(r.beginDownloadEvents, 2);  // the first-run path, then the difference
}

TEST_F(VersionCheckTest, StaleEntryWithAnUnsafeNameDeletesNothingOutside) {
  const auto outside = rig.Persistent().parent_path() / "outside.bin";
  std::ofstream(outside) << "keep";
  rig.Publish("2.0", {{"game/a", a1, true}});
  InstallLocal("1.0", {{"game/a", a1, true}});
  {
    auto local = Main::LocalAssetsManager::FromJson(
        R"({"../outside.bin": {"AssetBundleName": "../outside.bin", "MD5": "X"}})");
    local->Set("game/a", std::make_shared<Main::AssetBundleInfoEntity>(Main::AssetBundleInfoEntity{
                             "game/a", LauncherRig::Md5(a1), 0, true, false}));
    Main::LocalAssetsManager().SaveVersionFile(*local);
  }
  const auto r = rig.RunCheck();
  EXPECT_TRUE(r.completed);
  EXPECT_TRUE(std::filesystem::exists(outside));
  EXPECT_TRUE(rig.Log().Contains(LogType::Error, "无效资源包=>../outside.bin"));
  std::filesystem::remove(outside);
}

TEST_F(VersionCheckTest, DamagedOrMissingVersionFilesStopTheCheck) {
  struct Case {
    const char* what;
    std::function<void(LauncherRig&)> setUp;
    const char* errorLine;
  };
  const auto release = [this](LauncherRig& b) { b.Publish("2.0", {{"game/a", a1, true}}); };
  const Case cases[] = {
      {"server's copy is not a zlib stream",
       [](LauncherRig& b) {
         b.PublishVersionFileBytes({'n', 'o', 'p', 'e'});
       },
       "CDN版本文件损坏=>"},
      {"server's copy is cut short",
       [](LauncherRig& b) {
         b.Publish("2.0", {{"game/a", LauncherRig::DataPackage("a"), true}});
         auto bytes = std::vector<std::uint8_t>();
         std::ifstream in(b.ReleaseDir() / "VersionFile.bytes", std::ios::binary);
         bytes.assign(std::istreambuf_iterator<char>(in), {});
         bytes.resize(bytes.size() - 6);
         b.PublishVersionFileBytes(bytes);
       },
       "CDN版本文件损坏=>"},
      {"packaged copy damaged",
       [release](LauncherRig& b) {
         release(b);
         std::ofstream(b.Streaming() / "VersionFile.bytesAssetBundle") << "garbage";
       },
       "只读区版本文件损坏=>"},
      {"local copy damaged",
       [release](LauncherRig& b) {
         release(b);
         std::ofstream(b.Persistent() / "VersionFile.bytes") << "{\"game/a\": 5}";
       },
       "可写区版本文件损坏=>"},
      {"server's copy missing", [](LauncherRig&) {}, "UITipLogOut"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LauncherRig bench;
    c.setUp(bench);
    auto settings = bench.Settings();
    LauncherRig::SetGrade(settings, "Http_Retry", 0);
    const auto r = bench.RunCheck(settings);
    EXPECT_TRUE(r.failed);
    EXPECT_FALSE(r.completed);
    EXPECT_EQ(bench.Preference("ResourceVersion"), "");
    const auto errors = bench.Log().Texts(LogType::Error);
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& line) {
      return line.find(c.errorLine) != std::string::npos;
    }));
  }
}

TEST_F(VersionCheckTest, FailedBatchStopsWithoutStoringTheVersion) {
  rig.Publish("2.0", {{"game/a", a1, true}, {"game/d", d1, true}});
  Net::Test::PathFault down;
  down.failFirst = 100;
  down.failStatus = 500;
  rig.Server().SetFault(LauncherRig::UrlPath("game/d"), down);
  auto settings = rig.Settings();
  LauncherRig::SetGrade(settings, "Download_Retry", 1);
  const auto r = rig.RunCheck(settings);
  EXPECT_TRUE(r.failed);
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(Requests("game/d"), 2);
  EXPECT_EQ(rig.Preference("ResourceVersion"), "");
  EXPECT_TRUE(rig.Log().Contains(LogType::Error, "检查更新下载失败=>"));
}

// The check runs on the thread that made the manager: an entry called from
// another thread stops the process in debug builds.
TEST(ResourceManagerThreadTest, AnEntryCalledOffTheOwnerThreadFailsTheDebugCheck) {
  if (!Net::Rt::kDebugChecks) GTEST_SKIP() << "debug checks are compiled out in this build";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto manager = std::make_shared<Main::ResourceManager>();
  EXPECT_FALSE(manager->CheckVersionChangeSingle("level1.assetbundle"));
  EXPECT_DEATH(std::thread([&] { manager->CheckVersionChangeSingle("level1.assetbundle"); }).join(),
               "NET_DCHECK failed: called on the object's owner thread");
}

}  // namespace
