#include "platform/engine/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "launcher/support/TempFolder.h"
#include "platform/engine/Application.h"

namespace {

namespace fs = std::filesystem;
using VentorEngine::Application;
using VentorEngine::PlayerPrefs;

class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(dir_);  // the store's folder appears with the first write
    previous_ = Application::persistentDataPath();
    Application::SetPersistentDataPath(dir_.string());
  }
  void TearDown() override { Application::SetPersistentDataPath(previous_); }
  Main::Testing::TempFolder root_{"prefs"};
  fs::path dir_ = root_.Path() / "persistent";
  std::string previous_;
};

TEST_F(PlayerPrefsTest, AbsentKeysReadEmptyOrTheDefault) {
  EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
  EXPECT_EQ(PlayerPrefs::GetString("missing", "fallback"), "fallback");
  EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
  EXPECT_FALSE(fs::exists(PlayerPrefs::FilePath()));  // reading creates nothing
}

TEST_F(PlayerPrefsTest, ValuesAreOnDiskAsJsonRightAfterTheyAreSet) {
  PlayerPrefs::SetString("game/a.assetbundle", "ABCDEF");
  PlayerPrefs::SetString("ResourceVersion", "1.0.2");
  PlayerPrefs::SetString("ResourceVersion", "1.0.3");
  ASSERT_EQ(PlayerPrefs::FilePath(), (dir_ / "PlayerPrefs.json").string());
  std::ifstream in(PlayerPrefs::FilePath());
  auto doc = nlohmann::json::parse(in);
  EXPECT_EQ(doc["game/a.assetbundle"], "ABCDEF");
  EXPECT_EQ(doc["ResourceVersion"], "1.0.3");
  EXPECT_FALSE(fs::exists(PlayerPrefs::FilePath() + ".tmp"));
  EXPECT_TRUE(PlayerPrefs::HasKey("ResourceVersion"));

  PlayerPrefs::DeleteKey("game/a.assetbundle");
  EXPECT_EQ(PlayerPrefs::GetString("game/a.assetbundle"), "");
  EXPECT_EQ(PlayerPrefs::GetString("ResourceVersion"), "1.0.3");
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("ResourceVersion"));
}

TEST_F(PlayerPrefsTest, ChangesByAnotherWriterOfTheFileAreSeen) {
  PlayerPrefs::SetString("k", "mine");
  {
    // What a restarted process (or another one) leaves behind.
    std::ofstream out(PlayerPrefs::FilePath(), std::ios::trunc);
    out << R"({"k":"theirs"})";
  }
  EXPECT_EQ(PlayerPrefs::GetString("k"), "theirs");
}

TEST_F(PlayerPrefsTest, AnUnreadableStoreReadsEmptyAndIsReplacedOnTheNextWrite) {
  struct Case {
    const char* what;
    const char* content;
  } cases[] = {
      {"truncated", R"({"k":"v")"},
      {"not an object", R"(["k","v"])"},
      {"binary", "\x01\x02\xff"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::create_directories(dir_);
    std::ofstream(PlayerPrefs::FilePath(), std::ios::trunc) << c.content;
    EXPECT_EQ(PlayerPrefs::GetString("k"), "");
    PlayerPrefs::SetString("k", "new");
    EXPECT_EQ(PlayerPrefs::GetString("k"), "new");
  }
}

TEST_F(PlayerPrefsTest, EachPersistentPathHasItsOwnStore) {
  PlayerPrefs::SetString("k", "first");
  Application::SetPersistentDataPath((dir_ / "other").string());
  EXPECT_EQ(PlayerPrefs::GetString("k"), "");
  Application::SetPersistentDataPath(dir_.string());
  EXPECT_EQ(PlayerPrefs::GetString("k"), "first");
}

}  // namespace
