/*
 * Four threads set, read and delete their own keys in one shared store, after which the saved file
 * must hold exactly the keys that were kept. The store's path is global, so the old one is put
 * back at the end.
 */
#include "platform/engine/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "support/TempFolder.h"

namespace {

using VentorEngine::Application;
using VentorEngine::PlayerPrefs;

TEST(PlayerPrefsConcurrencyTest, ThreadsChangingKeysWhileTheWriterRunsLoseNothing) {
  Net::Test::TempFolder folder("prefs_threads");
  const std::string previous = Application::persistentDataPath();
  Application::SetPersistentDataPath(folder.Path().string());
  constexpr int kThreads = 4, kKeys = 50;
  {
    // A jthread joins when destroyed, so the end of this block waits for all changes before Save.
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([t] {
        for (int i = 0; i < kKeys; ++i) {
          // The thread number in the key keeps threads apart, so each can expect to read back its
          // own value.
          const std::string key = std::to_string(t) + "/" + std::to_string(i);
          PlayerPrefs::SetString(key, "v" + std::to_string(i));
          EXPECT_EQ(PlayerPrefs::GetString(key), "v" + std::to_string(i));
          if (i % 2) PlayerPrefs::DeleteKey(key);
        }
      });
  }
  PlayerPrefs::Save();
  auto doc = nlohmann::json::parse(std::ifstream(PlayerPrefs::FilePath()));
  // Odd values of i are deleted: 25 of 50 keys stay per thread, 100 in all. Hence "3/48" is
  // present and "3/49" is not.
  EXPECT_EQ(doc.size(), static_cast<std::size_t>(kThreads * kKeys / 2));
  EXPECT_EQ(doc["3/48"], "v48");
  EXPECT_FALSE(doc.contains("3/49"));
  Application::SetPersistentDataPath(previous);
}

}  // namespace
