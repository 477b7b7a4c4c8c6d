/*
 * Drives the scene functions of the server and of NetScene through a table of small scenarios.
 * Recording scenes and players append their hook names to one shared list, so a row can check
 * which hooks ran and in what order across several objects. Each row gets its own World, so names,
 * ids and hooks do not carry over to the next. After a move, ExpectIn compares the player's own
 * scene fields with the member list of the scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestServer.h"
#include "core/support/LogRecorder.h"
#include "network/server/NetScene.h"
#include "network/share/NetCmd.h"
#include "network/share/Operation.h"
#include "network/share/OperationList.h"

namespace {

using Net::Server::NetPlayer;
using Net::Server::NetScene;
using Net::Share::Operation;
using Net::Share::OperationList;
using Net::Share::RPCModel;
using Hooks = std::vector<std::string>;

// Scenes and players that write their hook calls into one shared list.
class RecordingScene : public NetScene<NetPlayer> {
 public:
  // Not owned. While it is null the hooks record nothing, so a scene built without World::Scene
  // stays silent.
  Hooks* log = nullptr;
  void OnEnter(const PlayerPtr&) override { Note("enter"); }
  void OnBeginExit(const PlayerPtr&) override { Note("beginExit"); }
  void OnExit(const PlayerPtr&) override { Note("exit"); }
  void OnRemove() override { Note("remove"); }

 private:
  // Name is read when the hook runs, so the entry carries the scene's name at that moment, as in
  // "A.enter".
  void Note(const std::string& what) {
    if (log) log->push_back(Name + "." + what);
  }
};

class RecordingPlayer : public NetPlayer {
 public:
  Hooks* log = nullptr;
  // The answer that OnOperationSync gives: true means the player has dealt with the list itself,
  // and the server then keeps it from the scene.
  bool handlesOperations = false;
  void OnEnter() override { Note("enter"); }
  void OnExit() override { Note("exit"); }
  bool OnOperationSync(const OperationList&) override { return handlesOperations; }

 private:
  void Note(const std::string& what) {
    if (log) log->push_back("player." + what);
  }
};

using Server = Net::Test::TestServerOf<RecordingScene>;
using ScenePtr = std::shared_ptr<RecordingScene>;
using PlayerPtr = std::shared_ptr<NetPlayer>;

// A fresh server and hook list per table row.
class World {
 public:
  // Returns what CreateScene returns, which is null when the name is taken; one row relies on
  // that. The log is attached before the scene is registered, so hooks run from then on are
  // recorded.
  ScenePtr Scene(const std::string& name) {
    auto scene = std::make_shared<RecordingScene>();
    scene->log = &hooks;
    return server.CreateScene(name, scene);
  }
  // The player is not added to the server; rows place it in a scene themselves. Ids count up from
  // 10001.
  std::shared_ptr<RecordingPlayer> Player() {
    auto player = std::make_shared<RecordingPlayer>();
    player->log = &hooks;
    player->UserID = ++lastId;
    return player;
  }
  // The player's three scene fields agree with the scene it is in.
  static void ExpectIn(const PlayerPtr& player, const ScenePtr& scene) {
    // A null scene means that the player must be in none. The hash is left out here because it
    // differs between a player that never entered a scene and one that left; rows check it where
    // it matters.
    if (!scene) {
      EXPECT_EQ(player->Scene(), nullptr);
      EXPECT_EQ(player->SceneName(), "");
      return;
    }
    EXPECT_EQ(player->Scene(), scene);
    EXPECT_EQ(player->SceneName(), scene->Name);
    EXPECT_EQ(player->SceneHash(), scene->hash);
    const auto clients = scene->Clients();
    // Exactly 1 also catches a player listed twice, which a plain membership test would miss.
    EXPECT_EQ(std::count(clients.begin(), clients.end(), player), 1);
  }

  Server server;
  Hooks hooks;
  int lastId = 10000;
};

TEST(SceneApiTest, EdgeCases) {
  struct Row {
    const char* name;
    std::function<void(World&)> run;
  };
  const Row rows[] = {
      {"switching by the current scene's name returns it and runs no hook",
       [](World& t) {
         auto a = t.Scene("A");
         auto p = t.Player();
         t.server.SwitchScene(p, "A");
         // Drops the hooks of the first entry, so the list shows just what the repeated switch
         // runs.
         t.hooks.clear();
         EXPECT_EQ(t.server.SwitchScene(p, "A"), a);
         EXPECT_TRUE(t.hooks.empty());
         World::ExpectIn(p, a);
       }},
      {"switching to a name that is not registered returns none and keeps the player",
       [](World& t) {
         auto a = t.Scene("A");
         auto p = t.Player();
         t.server.SwitchScene(p, a);
         // A failed lookup must happen before the player is taken out of its scene; otherwise it
         // would end up in none.
         EXPECT_EQ(t.server.SwitchScene(p, "Nowhere"), nullptr);
         EXPECT_EQ(t.server.SwitchScene(p, ""), nullptr);
         World::ExpectIn(p, a);
       }},
      {"a scene without a name is refused with the error line",
       [](World& t) {
         Net::Test::LogRecorder logs;
         // The new scene has an empty Name and none is passed, so there is nothing to register it
         // under.
         EXPECT_EQ(t.server.CreateScene(std::make_shared<RecordingScene>()), nullptr);
         EXPECT_EQ(logs.CountStartingWith("创建的场景必须给名称,场景名称必须是唯一的!"), 1);
       }},
      {"a taken name is refused without a log; with a player it stays where it was",
       [](World& t) {
         Net::Test::LogRecorder logs;
         auto a = t.Scene("A");
         auto p = t.Player();
         t.server.SwitchScene(p, a);
         EXPECT_EQ(t.Scene("A"), nullptr);
         // The overload with a player must refuse the taken name before moving anyone: p stays in
         // A, and the server still holds one scene.
         EXPECT_EQ(t.server.CreateScene(p, "A"), nullptr);
         EXPECT_TRUE(logs.Lines().empty());
         World::ExpectIn(p, a);
         EXPECT_EQ(t.server.Scenes.Count(), 1);
       }},
      {"creating a scene with a player moves the player into it",
       [](World& t) {
         auto a = t.Scene("A");
         auto p = t.Player();
         t.server.SwitchScene(p, a);
         ScenePtr old;
         auto b = std::make_shared<RecordingScene>();
         // This overload takes no name argument, so the scene has to carry its own before it is
         // registered.
         b->Name = "B";
         // The third argument is an output: it receives the scene that the player was in before
         // the move, here A.
         EXPECT_EQ(t.server.CreateScene(p, b, old), b);
         EXPECT_EQ(old, a);
         World::ExpectIn(p, b);
         EXPECT_EQ(a->Count(), 0);
       }},
      {"adding a player already in the scene changes nothing",
       [](World& t) {
         auto a = t.Scene("A");
         auto p = t.Player();
         a->AddPlayer(p);
         t.hooks.clear();
         a->AddPlayer(p);
         EXPECT_TRUE(t.hooks.empty());
         EXPECT_EQ(a->Count(), 1);
       }},
      {"adding a player from another scene runs the exit hooks, then the enter hooks",
       [](World& t) {
         auto a = t.Scene("A");
         auto b = t.Scene("B");
         auto p = t.Player();
         a->AddPlayer(p);
         t.hooks.clear();
         b->AddPlayer(p);
         // The old scene finishes completely before the new one begins, and on both sides the
         // scene's hook runs before the player's. Code in the player's enter hook can therefore
         // count on the exit being over.
         EXPECT_EQ(t.hooks,
                   (Hooks{"A.beginExit", "A.exit", "player.exit", "B.enter", "player.enter"}));
         World::ExpectIn(p, b);
         EXPECT_EQ(a->Count(), 0);
       }},
      {"RemoveAll takes every player out with its hooks",
       [](World& t) {
         auto a = t.Scene("A");
         std::vector<PlayerPtr> players;
         // Several players are used so that a removal loop that skips entries while the list
         // shrinks would leave some behind.
         for (int i = 0; i < 4; ++i) {
           players.push_back(t.Player());
           a->AddPlayer(players.back());
         }
         t.hooks.clear();
         a->RemoveAll();
         EXPECT_EQ(std::count(t.hooks.begin(), t.hooks.end(), "A.exit"), 4);
         EXPECT_EQ(a->Count(), 0);
         for (const auto& p : players) {
           World::ExpectIn(p, nullptr);
           // Leaving sets the hash to -1, not back to the 0 of a player that has never been in a
           // scene.
           EXPECT_EQ(p->SceneHash(), -1);
         }
       }},
      {"removing a scene with addToMainScene moves its players into the main scene",
       [](World& t) {
         auto main = t.Scene(t.server.MainSceneName);
         auto a = t.Scene("A");
         auto p = t.Player();
         auto q = t.Player();
         a->AddPlayer(p);
         a->AddPlayer(q);
         ScenePtr called;
         // The second argument asks for the players to be moved to the main scene; the callback
         // receives the removed scene, so the caller can still reach it after it is gone from the
         // server.
         EXPECT_TRUE(t.server.RemoveScene("A", true, [&](const ScenePtr& s) { called = s; }));
         EXPECT_EQ(called, a);
         World::ExpectIn(p, main);
         World::ExpectIn(q, main);
         EXPECT_FALSE(t.server.IsHasScene("A"));
         // The remove hook must come last, after the exit and enter hooks of both moved players.
         EXPECT_EQ(t.hooks.back(), "A.remove");
         // The name is no longer registered, so a repeated removal reports false.
         EXPECT_FALSE(t.server.RemoveScene("A"));
       }},
      {"without a main scene the players of a removed scene stay in no scene",
       [](World& t) {
         auto main = t.Scene(t.server.MainSceneName);
         auto p = t.Player();
         main->AddPlayer(p);
         // The main scene is itself the one being removed, so the request to move its players
         // there finds no target.
         EXPECT_TRUE(t.server.RemoveScene(t.server.MainSceneName, true));
         World::ExpectIn(p, nullptr);
         EXPECT_EQ(p->SceneHash(), -1);
       }},
      {"leaving a scene enters the main scene, or no scene when there is none",
       [](World& t) {
         auto a = t.Scene("A");
         auto p = t.Player();
         a->AddPlayer(p);
         // The return value tells whether the player was in a scene: true here, false on the
         // repeat below, even though no main scene exists in either case.
         EXPECT_TRUE(t.server.RemoveScenePlayer(p, true));
         World::ExpectIn(p, nullptr);
         EXPECT_FALSE(t.server.RemoveScenePlayer(p, true)) << "in no scene";
         auto main = t.Scene(t.server.MainSceneName);
         a->AddPlayer(p);
         ScenePtr left;
         // The callback gets the scene that was left, A, although the player is already bound for
         // the main scene.
         t.server.ExitScene(p, true, [&](const ScenePtr& s) { left = s; });
         EXPECT_EQ(left, a);
         World::ExpectIn(p, main);
       }},
      {"a capacity is only reported",
       [](World& t) {
         auto a = t.Scene("A");
         // With room for 1, the first player makes the scene full, yet the second still gets in.
         // The text form then reads 2/1, so callers that want a limit have to ask IsFull
         // themselves.
         a->Capacity(1);
         auto p = t.Player();
         auto q = t.Player();
         a->AddPlayer(p);
         EXPECT_TRUE(a->IsFull());
         a->AddPlayer(q);
         EXPECT_EQ(a->Count(), 2);
         EXPECT_EQ(a->ToString(), "A:2/1 opts:0");
       }},
      {"a scene made by each constructor accepts a player",
       [](World& t) {
         auto p = t.Player();
         auto q = t.Player();
         auto r = t.Player();
         // These scenes are not registered with the server, which shows that AddPlayer works on a
         // scene alone.
         auto one = std::make_shared<NetScene<NetPlayer>>();
         auto two = std::make_shared<NetScene<NetPlayer>>(5);
         // Create puts r into the scene itself, so its count is 1 with no AddPlayer call.
         auto three = NetScene<NetPlayer>::Create(r, 6);
         one->AddPlayer(p);
         two->AddPlayer(q);
         EXPECT_EQ(one->Count(), 1);
         EXPECT_EQ(two->Count(), 1);
         EXPECT_EQ(two->Capacity(), 5);
         EXPECT_EQ(three->Count(), 1);
         EXPECT_EQ(three->Capacity(), 6);
         EXPECT_EQ(r->SceneHash(), three->hash);
       }},
      {"received operations go to the scene unless the player handles them",
       [](World& t) {
         auto a = t.Scene("A");
         auto p = t.Player();
         a->AddPlayer(p);
         // The player does not handle operations yet, so both entries are queued in its scene,
         // giving a count of 2.
         t.server.OnOperationSync(p, OperationList(1, {Operation(100), Operation(101)}));
         EXPECT_EQ(a->OperationCount(), 2);
         t.server.OnOperationSync(p, OperationList(2));
         EXPECT_EQ(a->OperationCount(), 2) << "a list without operations adds nothing";
         // From here the player claims the list, so the count stays at 2 and operation 102 does
         // not reach the scene.
         p->handlesOperations = true;
         t.server.OnOperationSync(p, OperationList(3, {Operation(102)}));
         EXPECT_EQ(a->OperationCount(), 2);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Rows reuse names such as "A", which works because every row starts with an empty server.
    World t;
    row.run(t);
  }
}

}  // namespace
