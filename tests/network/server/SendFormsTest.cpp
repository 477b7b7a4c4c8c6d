/*
 * Checks which players' queues a relayed or multicast message reaches, in what form it arrives,
 * and what is logged when it is refused. The fixture puts three players into two scenes on a
 * server that is not started, so no sender thread empties the queues and exact counts can be
 * asserted. Relay tests pass in a record from Received and hand each drained queue to
 * ExpectRelayed, which also leaves that queue empty for the next case.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "TestServer.h"
#include "core/support/LogRecorder.h"
#include "network/share/NetCmd.h"
#include "network/share/RPCModel.h"

namespace {

using Net::Server::NetPlayer;
using Net::Share::RPCModel;
using Net::System::MakeSharedBytes;
using Net::Test::Drain;
using Net::Test::WaitFor;
using PlayerPtr = std::shared_ptr<NetPlayer>;

// A received record: its body is a window of a larger receive buffer.
RPCModel Received(std::uint8_t cmd) {
  // The window starts at index 2 and is 3 bytes long, so the body is 1, 2, 3. The 9s around it
  // belong to the rest of the buffer and must not appear in what is relayed.
  auto buffer = MakeSharedBytes(std::vector<std::uint8_t>{9, 9, 1, 2, 3, 9});
  RPCModel model(cmd, true, buffer, 2, 3);
  model.methodHash = 77;
  return model;
}

// The body must be cut to the window, the method hash must survive, and serialize must be false
// because the body is already encoded and has to go out as it is.
void ExpectRelayed(const std::vector<RPCModel>& models, std::uint8_t cmd) {
  // Stops this helper before models[0] is read when the queue was empty.
  ASSERT_EQ(models.size(), 1u);
  EXPECT_EQ(models[0].cmd, cmd);
  EXPECT_EQ(*models[0].Buffer(), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_TRUE(models[0].kernel);
  EXPECT_FALSE(models[0].serialize);
  EXPECT_EQ(models[0].methodHash, 77);
}

class SendFormsTest : public ::testing::Test {
 protected:
  SendFormsTest() {
    a = server.AddLoggedIn(10001);
    b = server.AddLoggedIn(10002);
    c = server.AddLoggedIn(10003);
    room = server.CreateScene("Room");
    hall = server.CreateScene("Hall");
    room->AddPlayer(a);
    room->AddPlayer(b);
    hall->AddPlayer(c);
  }
  // Declared before the players and scenes, so it is destroyed after them.
  Net::Test::TestServer server;
  PlayerPtr a, b, c;
  std::shared_ptr<Net::Server::DefaultScene> room, hall;
};

TEST_F(SendFormsTest, SceneRelaysReachTheSendersSceneIncludingTheSender) {
  struct Row {
    std::uint8_t cmd;
    bool reliable;
  };
  for (const Row row :
       {Row{Net::Share::NetCmd::Scene, false}, Row{Net::Share::NetCmd::SceneRT, true}}) {
    SCOPED_TRACE(row.cmd);
    server.OnSceneRelay(a, Received(row.cmd), row.reliable);
    for (const PlayerPtr& p : {a, b}) {
      // The reliable flag alone picks the queue, and the other queue of the same player must stay
      // empty.
      auto& queue = row.reliable ? p->tcpRPCModels : p->udpRPCModels;
      ExpectRelayed(Drain(queue), row.cmd);
      EXPECT_EQ((row.reliable ? p->udpRPCModels : p->tcpRPCModels).Count(), 0);
    }
    // This player is in the other scene, so neither queue may receive anything.
    EXPECT_EQ(c->udpRPCModels.Count() + c->tcpRPCModels.Count(), 0);
  }
}

// Without a scene there is no group to relay to, so the message goes back to its sender and to
// nobody else.
TEST_F(SendFormsTest, ASceneRelayFromAPlayerInNoSceneComesBackToItAlone) {
  auto lone = server.AddLoggedIn(10004);
  server.OnSceneRelay(lone, Received(Net::Share::NetCmd::SceneRT), true);
  ExpectRelayed(Drain(lone->tcpRPCModels), Net::Share::NetCmd::SceneRT);
  for (const PlayerPtr& p : {a, b, c}) EXPECT_EQ(p->tcpRPCModels.Count(), 0);
}

TEST_F(SendFormsTest, NoticeRelaysReachEveryLoggedInPlayer) {
  auto guest = server.AddLoggedIn(10005);
  // Still connected but not logged in, which is enough to be left out of a notice.
  guest->Login = false;
  server.OnNoticeRelay(a, Received(Net::Share::NetCmd::Notice), false);
  for (const PlayerPtr& p : {a, b, c})
    ExpectRelayed(Drain(p->udpRPCModels), Net::Share::NetCmd::Notice);
  EXPECT_EQ(guest->udpRPCModels.Count(), 0);
}

TEST_F(SendFormsTest, AFullQueueDropsForThatPlayerOnlyAndClosedPlayersAreSkippedSilently) {
  Net::Test::LogRecorder logs;
  // Room for the 40,000-byte body (30 MTUs), but a's queue is full.
  server.LimitQueueCount = 30;
  // Brings the queue exactly to the limit of 30, so the next message for this player is refused.
  for (int i = 0; i < 30; ++i) a->udpRPCModels.Enqueue(RPCModel(1, MakeSharedBytes(1)));
  c->CloseSend = true;
  server.Multicast({a, b, c}, false, 12, MakeSharedBytes(40000), false, false);
  EXPECT_EQ(a->udpRPCModels.Count(), 30);
  EXPECT_EQ(logs.CountStartingWith("[" + a->ToString() + "]数据缓存列表超出限制!"), 1);
  const auto got = Drain(b->udpRPCModels);
  ASSERT_EQ(got.size(), 1u) << "a player after the full one still gets the message";
  EXPECT_TRUE(got[0].bigData);
  EXPECT_EQ(c->udpRPCModels.Count(), 0);
  // The only line is the one for the full queue, so skipping the closed player logs nothing.
  EXPECT_EQ(logs.Lines().size(), 1u);
}

TEST_F(SendFormsTest, OversizedMessagesAreRefusedWithTheirTexts) {
  Net::Test::LogRecorder logs;
  server.LimitQueueCount = 2;
  // Three MTUs of body is more than two queue slots' worth.
  const auto big = MakeSharedBytes(static_cast<std::size_t>(server.MTU) * 3);
  // The size is checked once for the whole call: one line is logged although two players were
  // addressed, and neither gets the message.
  server.Multicast({a, b}, true, RPCModel(12, big));
  EXPECT_EQ(logs.CountStartingWith("Multocast数据太大，请分块发送!"), 1);
  server.SendRT(a, 12, big);
  EXPECT_EQ(logs.CountStartingWith("[" + a->ToString() + "]数据太大，请分块发送!"), 1);
  EXPECT_EQ(a->tcpRPCModels.Count() + b->tcpRPCModels.Count(), 0);

  // This message and the next fill the two reliable slots. The third SendRT is then refused with a
  // log line and the count stays at 2.
  server.SendRT(a, Net::Share::NetCmd::SyncVarP2P, MakeSharedBytes(8), false, false);
  server.SendRT(a, RPCModel(1, MakeSharedBytes(1)));
  server.SendRT(a, RPCModel(1, MakeSharedBytes(1)));
  EXPECT_EQ(a->tcpRPCModels.Count(), 2);
  EXPECT_EQ(logs.CountStartingWith("[" + a->ToString() + "]数据缓存列表超出限制!"), 1);
  // The limit applies to each queue by itself, so the unreliable queue still takes a message while
  // the reliable one is full.
  server.Send(a, RPCModel(1, MakeSharedBytes(1)));
  EXPECT_EQ(Drain(a->udpRPCModels).size(), 1u);
  a->CloseSend = true;
  server.Send(a, RPCModel(1, MakeSharedBytes(1)));
  EXPECT_EQ(a->udpRPCModels.Count(), 0);
}

}  // namespace
