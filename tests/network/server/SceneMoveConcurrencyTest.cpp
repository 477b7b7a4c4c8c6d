/*
 * Puts scene moves under load from several threads while the server's own tick is running, then
 * checks the final state once everything has stopped. Workers pick players and operations at
 * random and hit the same few scenes from opposite directions, which is where lock order matters.
 * Scenes that get removed on the way are kept in a list, so the final check can also look into
 * them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../support/SeededRandom.h"
#include "TestServer.h"
#include "core/timing/ThreadManager.h"
#include "network/share/Operation.h"

namespace {

using Net::Server::DefaultScene;
using Net::Server::NetPlayer;
using PlayerPtr = std::shared_ptr<NetPlayer>;
using ScenePtr = std::shared_ptr<DefaultScene>;

// Four threads move 100 players both ways between two scenes, by name and
// by object, add groups of them at once, and remove and re-create a scene
// with its players sent to the main scene, while the scene tick runs. Every
// operation must finish; afterwards each player is in at most one scene
// list, and its three scene fields name that scene.
TEST(SceneMoveConcurrencyTest, MovesBothWaysAndSceneRemovalFinishAndKeepPlayersConsistent) {
  Net::System::ThreadManager::Stop();
  Net::Test::TestServer server;
  server.MaxThread = 1;
  server.SyncSceneTime = 1;
  server.Start(0);

  std::mutex scenesMutex;
  // The scene that Start created; it is the first to be remembered.
  std::vector<ScenePtr> everyScene = {server.Scenes.Values().at(0)};
  // Holding a pointer keeps a removed scene alive, so a player wrongly left in its list is still
  // found at the end.
  auto remember = [&](const ScenePtr& s) {
    std::lock_guard lock(scenesMutex);
    everyScene.push_back(s);
  };
  remember(server.CreateScene("A"));
  remember(server.CreateScene("B"));

  std::vector<PlayerPtr> players;
  // The vector is complete before the workers start and does not change afterwards, so they read
  // it without a lock.
  for (int i = 0; i < 100; ++i) players.push_back(server.AddLoggedIn(10001 + i));

  constexpr int kIterations = 4000;
  auto worker = [&](int id) {
    // Fixed seeds, 1234 to 1237, repeat each thread's choices from run to run; the interleaving of
    // the threads still varies.
    Net::Test::SeededRandom random(static_cast<std::uint64_t>(1234 + id));
    for (int i = 0; i < kIterations; ++i) {
      const PlayerPtr& p = players[random.Next() % players.size()];
      ScenePtr scene;
      switch (random.Next() % 6) {
        // Odd threads go to A here and even ones to B, and the next case reverses this, so
        // opposite moves meet.
        case 0:
          server.SwitchScene(p, (id % 2) ? "A" : "B");
          break;
        case 1:
          server.SwitchScene(p, (id % 2) ? "B" : "A");
          break;
        case 2:
          if (server.Scenes.TryGetValue((i % 2) ? "A" : "B", scene)) scene->AddPlayer(p);
          break;
        case 3:
          if (server.Scenes.TryGetValue("B", scene)) {
            std::vector<PlayerPtr> group;
            // The group is drawn at random, so it can hold the same player twice or one that is
            // already in B.
            for (int k = 0; k < 5; ++k) group.push_back(players[random.Next() % players.size()]);
            scene->AddPlayers(group);
          }
          break;
        case 4:
          server.RemoveScenePlayer(p, random.Next() % 2 == 0);
          break;
        default:
          // Just thread 0 removes and re-creates A. Between the two steps the other threads may
          // find no A, so they look it up and skip the step when it is missing.
          if (id == 0 && server.RemoveScene("A", true)) remember(server.CreateScene("A"));
          if (server.Scenes.TryGetValue("A", scene))
            scene->AddOperation(Net::Share::Operation(100));
          break;
      }
    }
  };

  std::vector<std::future<void>> done;
  for (int id = 0; id < 4; ++id) done.push_back(std::async(std::launch::async, worker, id));
  for (auto& f : done) {
    if (f.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
      ADD_FAILURE() << "scene moves did not finish: deadlock";
      // The process has to end at once: the destructor of a future from std::async waits for its
      // thread, so leaving the test normally would hang on the stuck worker.
      std::_Exit(1);
    }
  }
  // Closing comes before the lists are read, so the scene tick does not work on them during the
  // check.
  server.Close();

  std::map<const NetPlayer*, int> listed;
  std::map<const NetPlayer*, const DefaultScene*> listedIn;
  for (const ScenePtr& scene : everyScene) {
    ASSERT_NE(scene, nullptr);
    for (const PlayerPtr& p : scene->Clients()) {
      ++listed[p.get()];
      listedIn[p.get()] = scene.get();
    }
  }
  for (const PlayerPtr& p : players) {
    SCOPED_TRACE(p->UserID);
    // A player in no list gets a zero entry from operator[], which leads to the else branch.
    const int count = listed[p.get()];
    ASSERT_LE(count, 1) << "in two scene lists";
    auto scene = std::dynamic_pointer_cast<DefaultScene>(p->Scene());
    if (count == 1) {
      ASSERT_EQ(scene.get(), listedIn[p.get()]);
      EXPECT_EQ(p->SceneName(), scene->Name);
      EXPECT_EQ(p->SceneHash(), scene->hash);
    } else {
      EXPECT_EQ(scene, nullptr);
      EXPECT_EQ(p->SceneName(), "");
      // Both values mean no scene: 0 before the first entry, -1 after leaving.
      EXPECT_TRUE(p->SceneHash() == 0 || p->SceneHash() == -1);
    }
  }
}

}  // namespace
