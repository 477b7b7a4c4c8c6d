#include "launcher/LocalAssetsManager.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "launcher/IOUtil.h"
#include "platform/engine/Application.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/runtime/Exceptions.h"
#include "support/TempFolder.h"

namespace {

using Main::AssetBundleInfoEntity;
using Main::LocalAssetsManager;
using Main::VersionDictionary;

class LocalAssetsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { VentorEngine::Application::SetPersistentDataPath(root_.string()); }
  void TearDown() override {
    // The preferences are written in the background: let them land first.
    VentorEngine::PlayerPrefs::Save();
  }

  Net::Test::TempFolder folder_{"local-assets"};
  const std::filesystem::path& root_ = folder_.Path();
};

std::shared_ptr<AssetBundleInfoEntity> Entry(std::string name, std::string md5, std::uint64_t size,
                                             bool first, bool encrypt) {
  auto e = std::make_shared<AssetBundleInfoEntity>();
  e->AssetBundleName = std::move(name);
  e->MD5 = std::move(md5);
  e->Size = size;
  e->IsFirstData = first;
  e->IsEncrypt = encrypt;
  return e;
}

TEST_F(LocalAssetsManagerTest, VersionFileIsIndentedJsonInFieldOrder) {
  VersionDictionary d;
  d.Set("game/b.assetbundle", Entry("game/b.assetbundle", "ABC", 12, true, false));
  d.Set("game/a.assetbundle",
        Entry("game/a.assetbundle", "def", 18446744073709551615ull, false, true));
  EXPECT_EQ(LocalAssetsManager::ToJson(d),
            "{\n"
            "  \"game/b.assetbundle\": {\n"
            "    \"AssetBundleName\": \"game/b.assetbundle\",\n"
            "    \"MD5\": \"ABC\",\n"
            "    \"Size\": 12,\n"
            "    \"IsFirstData\": true,\n"
            "    \"IsEncrypt\": false\n"
            "  },\n"
            "  \"game/a.assetbundle\": {\n"
            "    \"AssetBundleName\": \"game/a.assetbundle\",\n"
            "    \"MD5\": \"def\",\n"
            "    \"Size\": 18446744073709551615,\n"
            "    \"IsFirstData\": false,\n"
            "    \"IsEncrypt\": true\n"
            "  }\n"
            "}");
  EXPECT_EQ(LocalAssetsManager::ToJson(VersionDictionary{}), "{}");
}

TEST_F(LocalAssetsManagerTest, SaveAndReadBackKeepOrderAndPreference) {
  LocalAssetsManager local;
  EXPECT_FALSE(local.GetVersionFileExists());
  std::string version = "stale";
  EXPECT_EQ(local.GetAssetBundleVersionList(version), nullptr);
  EXPECT_EQ(version, "");  // an absent preference reads empty

  VersionDictionary d;
  d.Set("z", Entry("z", "1", 1, true, false));
  d.Set("a", Entry("a", "2", 2, false, true));
  local.SaveVersionFile(d);
  local.SetResourceVersion("1.2.3");
  EXPECT_EQ(local.LocalVersionFilePath(), root_.string() + "/VersionFile.bytes");
  EXPECT_TRUE(local.GetVersionFileExists());

  auto back = local.GetAssetBundleVersionList(version);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(version, "1.2.3");
  ASSERT_EQ(back->Count(), 2u);
  EXPECT_EQ(back->Items()[0].first, "z");
  EXPECT_EQ(back->Find("a")->Size, 2u);
  EXPECT_TRUE(back->Find("a")->IsEncrypt);
  EXPECT_EQ(LocalAssetsManager::ToJson(*back), LocalAssetsManager::ToJson(d));
}

TEST_F(LocalAssetsManagerTest, ReadingTakesMembersByNameAndRefusesOtherShapes) {
  // Member order does not matter on the way in; absent members keep defaults.
  auto d = LocalAssetsManager::FromJson(
      R"({"p": {"Size": 5, "MD5": "X", "IsFirstData": true}, "q": {}})");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Find("p")->MD5, "X");
  EXPECT_EQ(d->Find("p")->Size, 5u);
  EXPECT_EQ(d->Find("p")->AssetBundleName, "");
  EXPECT_EQ(d->Find("q")->Size, 0u);
  EXPECT_EQ(LocalAssetsManager::FromJson(""), nullptr);
  EXPECT_EQ(LocalAssetsManager::FromJson(" \n\t"), nullptr);

  const char* bad[] = {
      "{",
      "[1,2]",
      "\"text\"",
      R"({"p": 3})",
      R"({"p": {"Size": "five"}})",
      R"({"p": {"Size": -1}})",
      R"({"p": {"Size": 1.5}})",
      R"({"p": {"IsFirstData": 1}})",
      R"({"p": {"MD5": 7}})",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_THROW(LocalAssetsManager::FromJson(text), Net::Rt::SerializationException);
  }
}

TEST_F(LocalAssetsManagerTest, OnlySafeRelativeNamesReachTheFileSystem) {
  struct Case {
    std::string name;
    bool safe;
  };
  const Case cases[] = {
      {"game/download/hotfix.assetbundle", true},
      {"a", true},
      {"a.b/c..d/...e", true},
      {"", false},
      {"/etc/passwd", false},
      {"../outside", false},
      {"game/../../outside", false},
      {"game/..", false},
      {"./a", false},
      {"game//a", false},
      {"game/", false},
      {"game\\a", false},
      {std::string("a\0b", 3), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LocalAssetsManager::IsSafeRelativePath(c.name), c.safe);
    if (!c.safe) {
      EXPECT_THROW(LocalAssetsManager::JoinSafe("/root", c.name), Net::Rt::ArgumentException);
    }
  }
  EXPECT_EQ(LocalAssetsManager::JoinSafe("/root", "a/b"), "/root/a/b");

  // A file outside the writable area is never read through a crafted name.
  std::ofstream(root_.parent_path() / "outside-local-assets.txt") << "secret";
  LocalAssetsManager local;
  EXPECT_FALSE(local.CheckFileExists("../outside-local-assets.txt"));
  EXPECT_FALSE(local.GetFileBuffer("../outside-local-assets.txt").has_value());
  std::filesystem::remove(root_.parent_path() / "outside-local-assets.txt");

  std::filesystem::create_directories(root_ / "game");
  std::ofstream(root_ / "game" / "p.bin") << "abc";
  EXPECT_TRUE(local.CheckFileExists("game/p.bin"));
  EXPECT_EQ(local.GetFileBuffer("game/p.bin")->size(), 3u);
  EXPECT_FALSE(local.CheckFileExists("game"));
  EXPECT_FALSE(local.GetFileBuffer("game/missing.bin").has_value());
}

}  // namespace
