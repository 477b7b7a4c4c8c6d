/*
 * Checks a key-value store that keeps its data in a JSON file under the application's persistent
 * path. Changes are visible to reads at once and reach the file later by themselves, or by the
 * time Save returns. The tests look at both sides, through PlayerPrefs and by parsing the file.
 * Because the path is global, the fixture points it at a temporary folder and puts the old one
 * back.
 */
#include "platform/engine/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "support/TempFolder.h"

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
  Net::Test::TempFolder root_{"prefs"};
  // Built from root_, so it must stay declared after it: members are initialised in order of
  // declaration.
  fs::path dir_ = root_.Path() / "persistent";
  std::string previous_;
};

TEST_F(PlayerPrefsTest, AbsentKeysReadEmptyOrTheDefault) {
  EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
  EXPECT_EQ(PlayerPrefs::GetString("missing", "fallback"), "fallback");
  EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
  EXPECT_FALSE(fs::exists(PlayerPrefs::FilePath()));  // reading creates nothing
}

TEST_F(PlayerPrefsTest, SaveLeavesTheValuesInTheFileAsJson) {
  PlayerPrefs::SetString("game/a.assetbundle", "ABCDEF");
  PlayerPrefs::SetString("ResourceVersion", "1.0.2");
  // Setting a key again replaces its value; the file must show the later one.
  PlayerPrefs::SetString("ResourceVersion", "1.0.3");
  PlayerPrefs::Save();
  ASSERT_EQ(PlayerPrefs::FilePath(), (dir_ / "PlayerPrefs.json").string());
  auto doc = nlohmann::json::parse(std::ifstream(PlayerPrefs::FilePath()));
  EXPECT_EQ(doc["game/a.assetbundle"], "ABCDEF");
  EXPECT_EQ(doc["ResourceVersion"], "1.0.3");
  // Nothing but the store is left in the folder (no temporary file).
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
  EXPECT_TRUE(PlayerPrefs::HasKey("ResourceVersion"));

  PlayerPrefs::DeleteKey("game/a.assetbundle");
  // Deletion shows in reads at once, with no Save in between.
  EXPECT_EQ(PlayerPrefs::GetString("game/a.assetbundle"), "");
  EXPECT_EQ(PlayerPrefs::GetString("ResourceVersion"), "1.0.3");
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("ResourceVersion"));
  // Saving an emptied store writes an empty object and keeps the file.
  PlayerPrefs::Save();
  EXPECT_EQ(nlohmann::json::parse(std::ifstream(PlayerPrefs::FilePath())),
            nlohmann::json::object());
}

TEST_F(PlayerPrefsTest, ChangesReachTheFileWithoutSave) {
  PlayerPrefs::SetString("k", "soon");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  bool written = false;
  // The write happens at some later moment, so the file is polled, for at most 5 s.
  while (!written && std::chrono::steady_clock::now() < deadline) {
    std::ifstream in(PlayerPrefs::FilePath());
    // Parsing without exceptions: a file that is not there yet gives a discarded value, and the
    // loop tries again.
    auto doc = nlohmann::json::parse(in, nullptr, false);
    // The order matters, as value() throws on anything but an object.
    written = !doc.is_discarded() && doc.is_object() && doc.value("k", "") == "soon";
    if (!written) std::this_thread::yield();
  }
  EXPECT_TRUE(written);
}

TEST_F(PlayerPrefsTest, ChangesByAnotherWriterOfTheFileAreSeen) {
  PlayerPrefs::SetString("k", "mine");
  // Gets the pending change into the file first, so that no late write of "mine" replaces the
  // other writer's file.
  PlayerPrefs::Save();
  EXPECT_EQ(PlayerPrefs::GetString("k"), "mine");
  {
    // What another process leaves behind: a new file in place of ours.
    std::ofstream out(PlayerPrefs::FilePath() + ".other");
    out << R"({"k":"theirs"})";
  }
  // The block above has closed the stream, so the new file is complete when it takes the old one's
  // place. The read that follows must notice the change and not answer "mine" from memory.
  fs::rename(PlayerPrefs::FilePath() + ".other", PlayerPrefs::FilePath());
  EXPECT_EQ(PlayerPrefs::GetString("k"), "theirs");
}

TEST_F(PlayerPrefsTest, AStoreLeftByAnEarlierRunIsReadOnFirstUse) {
  struct Case {
    const char* what;
    const char* content;
    const char* value;  // what "k" reads
  } cases[] = {
      {"a store", R"({"k":"theirs"})", "theirs"},
      {"truncated", R"({"k":"v")", ""},
      {"not an object", R"(["k","v"])", ""},
      {"binary", "\x01\x02\xff", ""},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A folder for each case makes every read a first use of its path.
    const fs::path dir = dir_ / std::to_string(n++);
    fs::create_directories(dir);
    // The temporary stream is closed at the end of this statement, before the store reads the
    // file.
    std::ofstream(dir / "PlayerPrefs.json") << c.content;
    Application::SetPersistentDataPath(dir.string());
    EXPECT_EQ(PlayerPrefs::GetString("k"), c.value);
    PlayerPrefs::SetString("k", "new");  // an unreadable store is replaced
    PlayerPrefs::Save();
    auto doc = nlohmann::json::parse(std::ifstream(dir / "PlayerPrefs.json"));
    EXPECT_EQ(doc["k"], "new");
  }
}

TEST_F(PlayerPrefsTest, EachPersistentPathHasItsOwnStore) {
  PlayerPrefs::SetString("k", "first");
  Application::SetPersistentDataPath((dir_ / "other").string());
  EXPECT_EQ(PlayerPrefs::GetString("k"), "");
  Application::SetPersistentDataPath(dir_.string());
  // "first" was never saved explicitly, yet it must survive the switch to another path and back.
  EXPECT_EQ(PlayerPrefs::GetString("k"), "first");
}

}  // namespace
