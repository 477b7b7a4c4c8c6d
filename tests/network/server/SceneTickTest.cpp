/*
 * Checks how a scene's tick turns queued operations into numbered frames and puts them on the send
 * queues of the players in the scene. The fixture starts a server with sending held, so whatever a
 * tick queues stays in the player's queue until the test drains it. Ticks run on a server thread
 * while the test adds operations and moves players, which is why the tick tests wait for a queue
 * or counter to reach a value before they assert. The operation tests at the end start no server
 * and look at the scene's list directly.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TestServer.h"
#include "core/stream/Segment.h"
#include "core/timing/ThreadManager.h"
#include "network/server/NetScene.h"
#include "network/share/NetCmd.h"
#include "network/share/Operation.h"
#include "network/share/OperationList.h"
#include "serialization/NetConvert.h"
#include "serialization/NetConvertFast2.h"
#include "support/WaitUntil.h"

namespace {

using Net::Server::NetPlayer;
using Net::Server::NetScene;
using Net::Share::Operation;
using Net::Share::OperationList;
using Net::Share::RPCModel;
using Net::Test::Drain;
using Net::Test::WaitFor;

// A scene that counts its ticks, so a test can wait for ticks that send
// nothing.
class CountingScene : public NetScene<NetPlayer> {
 public:
  // Atomic because the tick thread increments it while the test thread reads it.
  std::atomic<int> updates{0};
  // Counts after the base update returns, so a test that sees a new count knows that the whole
  // tick, with its queueing, is done.
  void Update(Net::Server::IServerSendHandle<NetPlayer>& handle, std::uint8_t cmd) override {
    NetScene::Update(handle, cmd);
    ++updates;
  }
};

using CountingServer = Net::Test::TestServerOf<CountingScene>;

// Works on a body that the tick has already encoded, and gives back the frame number and
// operations a client would see.
OperationList Decode(const RPCModel& model) {
  Net::System::Segment segment(model.Buffer(), false);
  return Net::Serialize::NetConvertFast2::DeserializeObject<OperationList>(segment, false);
}

// Identities run from 0 to count - 1 under one command, so a reader can detect a lost, repeated or
// reordered operation from the identity alone.
std::vector<Operation> Numbered(int count) {
  std::vector<Operation> opts;
  for (int i = 0; i < count; ++i) opts.emplace_back(static_cast<std::uint8_t>(100), i);
  return opts;
}

class SceneTickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Net::System::ThreadManager::Stop();
    server_.MaxThread = 1;
    // Has to be set before Start, or the sender could empty a queue before the test has read it.
    server_.HoldSends = true;
    server_.Start(0);
    // Start creates the default scene, so the scene can be fetched only after it.
    main_ = server_.Scenes.Values().at(0);
  }
  void TearDown() override { server_.Close(); }

  CountingServer server_;
  std::shared_ptr<CountingScene> main_;
};

// 1001 operations give lists of 500, 500 and 1. The frame number belongs to the tick and not to
// the list, so all three lists carry frame 1.
TEST_F(SceneTickTest, OneFrameIsSplitIntoListsOfAtMostSplitAndTheNextTickTakesTheNextNumber) {
  auto player = server_.AddLoggedIn(10001);
  // Operations first, then the player: the first tick that finds a player
  // sends them all.
  main_->AddOperations(Numbered(1001));
  ASSERT_NE(server_.SwitchScene(player, main_), nullptr);
  ASSERT_TRUE(WaitFor([&] { return player->udpRPCModels.Count() >= 3; }));
  auto models = Drain(player->udpRPCModels);
  ASSERT_EQ(models.size(), 3u);
  const std::size_t sizes[] = {500, 500, 1};
  // Runs on across the three lists, so the order is checked over the list borders too.
  int next = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(models[i].cmd, Net::Share::NetCmd::OperationSync);
    EXPECT_FALSE(models[i].kernel);
    EXPECT_FALSE(models[i].serialize);
    const OperationList list = Decode(models[i]);
    EXPECT_EQ(list.frame, 1u);
    ASSERT_NE(list.operations, nullptr);
    ASSERT_EQ(list.operations->size(), sizes[i]);
    for (const Operation& op : *list.operations) EXPECT_EQ(op.identity, next++) << "in order";
  }
  // The tick takes what it sends out of the scene, so nothing is sent twice.
  EXPECT_EQ(main_->OperationCount(), 0);

  // Ticks may pass with nothing queued before this line. They must not use up a number, or this
  // operation would arrive in a frame above 2.
  main_->AddOperation(Operation(101));
  ASSERT_TRUE(WaitFor([&] { return player->udpRPCModels.Count() >= 1; }));
  models = Drain(player->udpRPCModels);
  ASSERT_EQ(models.size(), 1u);
  EXPECT_EQ(Decode(models[0]).frame, 2u);
}

TEST_F(SceneTickTest, ASplitBelowOneCountsAsOne) {
  auto player = server_.AddLoggedIn(10001);
  // With a split of 0 read as 1, three operations become three lists of one operation, all in
  // frame 1.
  main_->Split = 0;
  main_->AddOperations(Numbered(3));
  server_.SwitchScene(player, main_);
  ASSERT_TRUE(WaitFor([&] { return player->udpRPCModels.Count() >= 3; }));
  for (const RPCModel& model : Drain(player->udpRPCModels)) {
    const OperationList list = Decode(model);
    EXPECT_EQ(list.frame, 1u);
    EXPECT_EQ(list.operations->size(), 1u);
  }
}

TEST_F(SceneTickTest, ASceneWithoutPlayersKeepsItsOperations) {
  auto empty = server_.CreateScene("Empty");
  ASSERT_NE(empty, nullptr);
  empty->AddOperations(Numbered(3));
  // Read after the operations were added. One tick may already have been under way then, so three
  // more counts mean that at least two ticks began with the operations in place.
  const int before = empty->updates;
  ASSERT_TRUE(WaitFor([&] { return empty->updates >= before + 3; }));
  EXPECT_EQ(empty->OperationCount(), 3);
  // Ticks without a player take no frame number either, so the first player to enter starts at
  // frame 1 and gets all three waiting operations.
  EXPECT_EQ(empty->frame, 0u);

  auto player = server_.AddLoggedIn(10001);
  server_.SwitchScene(player, "Empty");
  ASSERT_TRUE(WaitFor([&] { return player->udpRPCModels.Count() >= 1; }));
  const auto models = Drain(player->udpRPCModels);
  ASSERT_EQ(models.size(), 1u);
  const OperationList list = Decode(models[0]);
  EXPECT_EQ(list.frame, 1u);
  EXPECT_EQ(list.operations->size(), 3u);
}

// The same operation goes through both kinds of scene. The default scene's frame lands on the
// reliable queue (tcpRPCModels), while a scene derived straight from NetScene uses the unreliable
// one (udpRPCModels).
TEST(SceneTickReliabilityTest, DefaultSceneFramesAreReliableAndPlainScenesUnreliable) {
  Net::System::ThreadManager::Stop();
  Net::Test::TestServer reliable;
  reliable.MaxThread = 1;
  reliable.HoldSends = true;
  reliable.Start(0);
  auto a = reliable.AddLoggedIn(10001);
  auto mainA = reliable.SwitchScene(a, reliable.MainSceneName);
  ASSERT_NE(mainA, nullptr);
  mainA->AddOperation(Operation(100));
  ASSERT_TRUE(WaitFor([&] { return a->tcpRPCModels.Count() >= 1; }));
  EXPECT_EQ(a->udpRPCModels.Count(), 0);
  reliable.Close();

  CountingServer plain;
  plain.MaxThread = 1;
  plain.HoldSends = true;
  plain.Start(0);
  auto b = plain.AddLoggedIn(10002);
  auto mainB = plain.SwitchScene(b, plain.MainSceneName);
  ASSERT_NE(mainB, nullptr);
  mainB->AddOperation(Operation(100));
  ASSERT_TRUE(WaitFor([&] { return b->udpRPCModels.Count() >= 1; }));
  EXPECT_EQ(b->tcpRPCModels.Count(), 0);
  plain.Close();
}

TEST_F(SceneTickTest, SceneTicksAreCountedPerSecond) {
  auto player = server_.AddLoggedIn(10001);
  server_.SwitchScene(player, main_);
  // The rate reads 0 until ticks have been counted, so the test waits for a positive value. The
  // bound below is a ceiling and not an exact rate, as tick timing varies with the load of the
  // machine.
  ASSERT_TRUE(WaitFor([&] { return main_->FPS() > 0; }));
  EXPECT_LE(main_->FPS(), 40);
}

TEST(SceneOperationTest, AddOperationByNameOrHashCarriesACommandZeroCall) {
  CountingServer server;
  std::vector<std::uint8_t> seenCmds;
  // The default call encoder, watched.
  server.OnSerializeRPC = [&](const RPCModel& model) {
    // Runs during AddOperation on the test's own thread, so the vector needs no lock.
    seenCmds.push_back(model.cmd);
    return Net::Serialize::NetConvert::Serialize(model);
  };
  auto scene = server.CreateScene("Room");
  ASSERT_NE(scene, nullptr);
  scene->AddOperation("Fire", {Net::Rt::Object(std::int32_t{7})});
  scene->AddOperation(Net::Share::MethodHash(42), {Net::Rt::Object(std::string("x"))});
  scene->AddOperation(static_cast<std::uint8_t>(9), "Jump", {});
  EXPECT_EQ(seenCmds, (std::vector<std::uint8_t>{0, 0, 0}));

  // The scene's operation list is guarded by SyncRoot, so it is held for as long as the test reads
  // the list by index.
  std::lock_guard lock(scene->SyncRoot());
  ASSERT_EQ(scene->operations.Count(), 3);
  struct Row {
    std::uint8_t cmd;
    std::string func;
    std::uint16_t hash;
  };
  // The operation's command is 1 unless the caller gives one, as with 9 here. It is separate from
  // the command inside the encoded call, which the encoder saw as 0. A call by name has hash 0 and
  // a call by hash has an empty name.
  const Row rows[] = {{1, "Fire", 0}, {1, "", 42}, {9, "Jump", 0}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Operation& op = scene->operations[i];
    EXPECT_EQ(op.cmd, rows[i].cmd);
    ASSERT_NE(op.buffer, nullptr);
    const auto call =
        Net::Serialize::NetConvert::Deserialize(op.buffer, 0, static_cast<int>(op.buffer->size()));
    EXPECT_FALSE(call.error);
    EXPECT_EQ(call.name, rows[i].func);
    EXPECT_EQ(call.hash, rows[i].hash);
  }
}

// A scene that no server created has nothing to encode calls with, so the call is dropped without
// an exception. A ready operation needs no encoding and is still added.
TEST(SceneOperationTest, AnUnregisteredSceneHasNoEncoderAndAddsNoCall) {
  auto scene = std::make_shared<CountingScene>();
  scene->AddOperation("Fire", {});
  EXPECT_EQ(scene->OperationCount(), 0);
  scene->AddOperation(Operation(100));
  EXPECT_EQ(scene->OperationCount(), 1);
}

}  // namespace
