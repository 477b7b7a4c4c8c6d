// The server's sessions over real UDP on 127.0.0.1: accept and identity,
// user ids, the waiting line, routing before login, the dispatch table,
// heartbeats, sign-out and bad heads. Each peer is a scripted client with
// its own socket and reliable kernel.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "SessionServer.h"
#include "TestServer.h"
#include "core/stream/Segment.h"
#include "core/support/LogRecorder.h"
#include "core/timing/ThreadManager.h"
#include "network/plugins/LumoKernel.h"
#include "network/server/internal/ServerRuntime.h"
#include "network/share/NetCmd.h"
#include "network/share/Operation.h"
#include "network/share/OperationList.h"
#include "network/support/TestPeer.h"
#include "platform/os/SocketTable.h"

namespace {

using Net::Share::NetCmd;
using Net::Test::LogRecorder;
using Net::Test::SessionServer;
using Net::Test::TestPeer;
using Bytes = std::vector<std::uint8_t>;
using Records = std::vector<TestPeer::Record>;

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// A call record's body as the server's default codec reads it.
Bytes Call(std::uint8_t cmd) {
  return Net::Server::detail::DefaultSerializeRpc(
      Net::Share::RPCModel(cmd, std::string("Hit"), std::vector<Net::Rt::Object>{}));
}

int CountOf(const Records& records, std::uint8_t cmd) {
  return static_cast<int>(
      std::count_if(records.begin(), records.end(), [cmd](const auto& r) { return r.cmd == cmd; }));
}

// Waits until the peer holds at least `n` records of the command.
bool Got(const TestPeer& peer, std::uint8_t cmd, int n = 1) {
  return peer.WaitFor([&](const Records& r) { return CountOf(r, cmd) >= n; },
                      std::chrono::milliseconds(10000));
}

struct Identity {
  std::int32_t userId = 0;
  std::string playerId;
  std::string adapter;
  std::uint8_t encrypt = 0;
  std::int32_t password = 0;
  std::int32_t version = 0;
  Bytes token;
};

Identity Parse(const Bytes& body) {
  Net::System::Segment in(Net::System::MakeSharedBytes(body), false);
  in.Position = 0;
  Identity id;
  id.userId = in.ReadInt32();
  id.playerId = in.ReadString();
  id.adapter = in.ReadString();
  id.encrypt = in.ReadByte();
  id.password = in.ReadInt32();
  id.version = in.ReadInt32();
  const std::int32_t length = in.ReadInt32();
  id.token = in.Read(length);
  EXPECT_EQ(in.Position, static_cast<std::int32_t>(body.size())) << "nothing after the token";
  return id;
}

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override { Net::System::ThreadManager::Stop(); }
  // Closed before the server is destroyed: its threads call its overrides.
  void TearDown() override { server.Close(); }
  void Start() { server.Start(0); }
  std::unique_ptr<TestPeer> Peer() {
    auto peer = std::make_unique<TestPeer>();
    peer->Target(server.Endpoint());
    return peer;
  }
  // A peer that the server has accepted (its first datagram a heartbeat).
  std::unique_ptr<TestPeer> Accepted() {
    auto peer = Peer();
    peer->SendRecord(NetCmd::SendHeartbeat, {});
    EXPECT_TRUE(Got(*peer, NetCmd::Identify));
    return peer;
  }
  // Accepted, then logged in by a first request.
  std::unique_ptr<TestPeer> LoggedIn() {
    auto peer = Accepted();
    peer->SendRecord(NetCmd::OtherCmd, {});
    EXPECT_TRUE(Got(*peer, NetCmd::Identify, 2));
    return peer;
  }
  SessionServer server;
};

TEST_F(SessionTest, IdentityAtAcceptAndAfterLoginCarriesTheSameToken) {
  Start();
  auto peer = Accepted();
  const auto first = peer->Records(NetCmd::Identify).at(0);
  EXPECT_TRUE(first.reliable);
  // user id 10000, empty player id, no adapter, flag 0, password 0, version
  // 1, then the token as a byte array of 16.
  ASSERT_EQ(first.body.size(), 27u);
  EXPECT_EQ(Bytes(first.body.begin(), first.body.begin() + 11),
            (Bytes{2, 0x10, 0x27, 0, 0, 0, 0, 1, 1, 1, 16}));
  const Identity accepted = Parse(first.body);
  EXPECT_NE(accepted.token, Bytes(16, 0));

  auto player = server.PlayerOf(peer->Port());
  ASSERT_TRUE(player);
  auto* kernel = dynamic_cast<Net::Plugins::LumoKernel*>(player->Lumo.get());
  ASSERT_NE(kernel, nullptr);
  EXPECT_EQ(kernel->MaxPackageLength(), 64 * 1024) << "before login the channel takes little";

  peer->SendRecord(NetCmd::OtherCmd, {});
  ASSERT_TRUE(Got(*peer, NetCmd::Identify, 2));
  const Identity login = Parse(peer->Records(NetCmd::Identify).at(1).body);
  EXPECT_EQ(login.userId, 10000);
  EXPECT_EQ(login.playerId, "10000") << "no player id given: the user id";
  EXPECT_EQ(login.version, 1);
  EXPECT_EQ(login.token, accepted.token);
  EXPECT_TRUE(player->Login);
  EXPECT_TRUE(server.IsOnline("10000"));
  EXPECT_EQ(player->SceneName(), server.MainSceneName);
  EXPECT_EQ(kernel->MaxPackageLength(), Net::Plugins::LumoKernel::kDefaultMaxPackageLength);
  EXPECT_TRUE(peer->Records(NetCmd::OtherCmd).empty()) << "the login request goes no further";

  // Two players never share a token.
  auto other = Accepted();
  EXPECT_NE(Parse(other->Records(NetCmd::Identify).at(0).body).token, accepted.token);
}

TEST_F(SessionTest, UserIdsCountFromBeginUserIdAndARemovedIdIsReusedFirst) {
  server.BeginUserID = 500;
  Start();
  auto a = Accepted();
  auto b = Accepted();
  EXPECT_EQ(Parse(a->Records(NetCmd::Identify)[0].body).userId, 500);
  EXPECT_EQ(Parse(b->Records(NetCmd::Identify)[0].body).userId, 501);
  a->SendRecord(NetCmd::Disconnect, {});
  ASSERT_TRUE(Net::Test::WaitFor([&] { return server.AllClients.Count() == 1; }));
  auto c = Accepted();
  EXPECT_EQ(Parse(c->Records(NetCmd::Identify)[0].body).userId, 500);
  auto d = Accepted();
  EXPECT_EQ(Parse(d->Records(NetCmd::Identify)[0].body).userId, 502);
}

TEST_F(SessionTest, BeyondTheOnlineLimitPlayersWaitThenAreRefused) {
  server.OnlineLimit = 2;
  server.LineUp = 2;
  Start();
  auto first = LoggedIn();
  auto second = LoggedIn();
  auto third = Accepted();
  ASSERT_TRUE(Got(*third, NetCmd::QueueUp));
  EXPECT_EQ(third->Records(NetCmd::QueueUp)[0].body, (Bytes{1, 1, 1, 1})) << "1 waiting, place 1";
  // A waiting player's request is answered with its place and dropped.
  third->SendRecord(NetCmd::OtherCmd, {});
  ASSERT_TRUE(Got(*third, NetCmd::QueueUp, 2));
  EXPECT_FALSE(server.PlayerOf(third->Port())->Login);

  auto fourth = Peer();
  fourth->SendRecord(NetCmd::SendHeartbeat, {});
  ASSERT_TRUE(Got(*fourth, NetCmd::ServerFull));
  auto refused = server.PlayerOf(fourth->Port());
  // Closed right after the refusal left, so the peer may hear it first.
  EXPECT_TRUE(Net::Test::WaitFor([&] {
    return refused->CloseSend && refused->CloseReceive && refused->QueueUpNo == 2147483647;
  }));

  first->SendRecord(NetCmd::Disconnect, {});
  ASSERT_TRUE(Got(*third, NetCmd::QueueCancellation));
  third->SendRecord(NetCmd::OtherCmd, {});
  ASSERT_TRUE(Got(*third, NetCmd::Identify, 2));
  EXPECT_TRUE(server.PlayerOf(third->Port())->Login);

  // The refused player heard nothing past ServerFull: not even a heartbeat
  // answer, nor its requests' places.
  fourth->SendRecord(NetCmd::SendHeartbeat, {});
  fourth->SendRecord(NetCmd::OtherCmd, {});
  second->SendRecord(NetCmd::SendHeartbeat, {});
  ASSERT_TRUE(Got(*second, NetCmd::RevdHeartbeat, 2));
  for (std::uint8_t cmd : {NetCmd::RevdHeartbeat, NetCmd::QueueUp, NetCmd::Identify})
    EXPECT_EQ(CountOf(fourth->Records(), cmd), cmd == NetCmd::Identify ? 1 : 0);
}

TEST_F(SessionTest, WithALineOfOneTheThirdIsAlreadyRefused) {
  server.OnlineLimit = 2;
  server.LineUp = 1;
  Start();
  auto a = Accepted();
  auto b = Accepted();
  auto c = Peer();
  c->SendRecord(NetCmd::SendHeartbeat, {});
  ASSERT_TRUE(Got(*c, NetCmd::ServerFull));
  EXPECT_TRUE(c->Records(NetCmd::QueueUp).empty());
  // Removing a refused player promotes nobody. (The peer's kernel may
  // still acknowledge ServerFull afterwards, which makes a new player of
  // its endpoint, so the count of all connections is no measure.)
  const auto refused = server.PlayerOf(c->Port());
  server.RemoveClient(refused);
  EXPECT_TRUE(refused->IsDispose());
  EXPECT_TRUE(server.PlayerOf(a->Port()) && server.PlayerOf(b->Port()));
  EXPECT_TRUE(server.QueueUp.Count() == 0);
}

TEST_F(SessionTest, BeforeLoginHeartbeatIsAnsweredPingIsNotBroadcastAndConnectAre) {
  Start();
  auto peer = Peer();
  peer->SendRecords(Concat({TestPeer::RawRecord(NetCmd::Ping, {1, 2, 3, 4}),
                            TestPeer::RawRecord(NetCmd::SendHeartbeat, {})}));
  ASSERT_TRUE(Got(*peer, NetCmd::RevdHeartbeat));
  peer->SendRecord(NetCmd::Broadcast, Bytes(12, 0));
  peer->SendRecord(NetCmd::Connect, {});
  ASSERT_TRUE(Got(*peer, NetCmd::Connect));

  const auto hosts = Net::Os::SocketTable::HostAddresses();
  const std::string address = hosts.empty() ? "0.0.0.0" : hosts.back();
  Bytes answer;
  for (char c : address) answer.insert(answer.end(), {static_cast<std::uint8_t>(c), 0});
  const auto datagrams = peer->Datagrams();
  EXPECT_NE(std::find(datagrams.begin(), datagrams.end(), answer), datagrams.end())
      << "a bare datagram with the address in UTF-16LE";
  EXPECT_TRUE(peer->Records(NetCmd::PingCallback).empty());
  EXPECT_EQ(server.AllClients.Count(), 1);
  EXPECT_EQ(server.OnlinePlayers(), 0) << "nobody logged in";
}

TEST_F(SessionTest, EveryDispatchRowOfALoggedInPlayer) {
  Start();
  std::atomic<int> pings{0};
  server.OnPingCallback.Add([&](auto, std::uint32_t) { ++pings; });
  std::vector<std::string> bufferOrder;
  std::mutex orderLock;
  server.OnRevdBufferHandle.Add([&](auto, const Net::Share::RPCModel& m) {
    std::lock_guard lock(orderLock);
    bufferOrder.push_back("app:" + std::to_string(m.cmd));
  });
  auto peer = LoggedIn();
  auto player = server.PlayerOf(peer->Port());
  const Bytes body{7, 8, 9};

  // Echoes: the body and the record kind as they arrived.
  struct Echo {
    std::uint8_t sent;
    bool call;
    bool reliable;
    std::uint8_t back;
    bool backReliable;
  };
  for (const Echo row : {Echo{NetCmd::Local, true, false, NetCmd::Local, false},
                         Echo{NetCmd::LocalRT, true, true, NetCmd::LocalRT, true},
                         Echo{NetCmd::Ping, false, false, NetCmd::PingCallback, false},
                         Echo{NetCmd::Scene, true, false, NetCmd::Scene, false},
                         Echo{NetCmd::SceneRT, true, true, NetCmd::SceneRT, true},
                         Echo{NetCmd::Notice, true, false, NetCmd::Notice, false},
                         Echo{NetCmd::NoticeRT, true, true, NetCmd::NoticeRT, true},
                         Echo{NetCmd::SendHeartbeat, false, false, NetCmd::RevdHeartbeat, false}}) {
    SCOPED_TRACE(static_cast<int>(row.sent));
    peer->Clear();
    const Bytes sentBody = row.sent == NetCmd::SendHeartbeat ? Bytes{} : body;
    peer->SendRecords(row.call ? TestPeer::CallRecord(row.sent, sentBody)
                               : TestPeer::RawRecord(row.sent, sentBody),
                      row.reliable);
    ASSERT_TRUE(Got(*peer, row.back));
    const auto echo = peer->Records(row.back).at(0);
    EXPECT_EQ(echo.body, sentBody);
    EXPECT_EQ(echo.call, row.call);
    EXPECT_EQ(echo.reliable, row.backReliable);
  }

  // Hooks of the player and the server.
  peer->SendRecords(Concat({TestPeer::CallRecord(NetCmd::EntityRpc, Call(NetCmd::EntityRpc)),
                            TestPeer::CallRecord(NetCmd::CallRpc, Call(NetCmd::CallRpc)),
                            TestPeer::CallRecord(NetCmd::SafeCall, Call(NetCmd::SafeCall)),
                            TestPeer::RawRecord(NetCmd::SyncPropertyData, {5}),
                            TestPeer::RawRecord(NetCmd::SendFile, {1, 2, 3, 4}),
                            TestPeer::RawRecord(NetCmd::Download, {1, 42}),
                            TestPeer::RawRecord(NetCmd::PingCallback, {0, 0, 0, 0}),
                            TestPeer::RawRecord(NetCmd::QuitGame, {}),
                            TestPeer::RawRecord(NetCmd::Response, {})}));
  ASSERT_TRUE(Net::Test::WaitFor([&] { return server.Calls().size() >= 6; }));
  EXPECT_EQ(server.Calls(), (std::vector<std::string>{"call:1", "call:2", "chunk:4", "download:42",
                                                      "serverBuffer:11", "serverBuffer:33"}))
      << "EntityRpc and SyncPropertyData go to the player";
  EXPECT_EQ(player->Calls(), (std::vector<std::string>{"entity:0", "property:14", "playerBuffer:11",
                                                       "playerBuffer:33"}));
  {
    std::lock_guard lock(orderLock);
    EXPECT_EQ(bufferOrder, (std::vector<std::string>{"app:11", "app:33"}));
  }
  EXPECT_EQ(pings, 1);

  // Identify answers with the identity again.
  const int identities = CountOf(peer->Records(), NetCmd::Identify);
  peer->SendRecord(NetCmd::Identify, {});
  ASSERT_TRUE(Got(*peer, NetCmd::Identify, identities + 1));

  // Disconnect removes the player once.
  std::atomic<int> removed{0};
  server.OnRemoveClientHandle.Add([&](auto) { ++removed; });
  peer->SendRecord(NetCmd::Disconnect, {});
  ASSERT_TRUE(Net::Test::WaitFor([&] { return removed == 1; }));
  EXPECT_TRUE(player->IsDispose());
  server.RemoveClient(player);
  EXPECT_EQ(removed, 1);
}

TEST_F(SessionTest, P2PAnswersOnlyForAPlayerOfTheSameScene) {
  Start();
  auto asker = LoggedIn();
  auto other = LoggedIn();
  const auto target = server.PlayerOf(other->Port());
  const auto uid = static_cast<std::uint32_t>(target->UserID);
  const Bytes request{static_cast<std::uint8_t>(uid), static_cast<std::uint8_t>(uid >> 8), 0, 0};
  asker->SendRecord(NetCmd::P2P, request);
  ASSERT_TRUE(Got(*asker, NetCmd::P2P));
  // 127.0.0.1, first octet lowest, then the port.
  const std::uint16_t port = other->Port();
  Bytes expected{4, 127, 0, 0, 1};
  if (port > 255)
    expected.insert(expected.end(),
                    {2, static_cast<std::uint8_t>(port), static_cast<std::uint8_t>(port >> 8)});
  else
    expected.insert(expected.end(), {1, static_cast<std::uint8_t>(port)});
  EXPECT_EQ(asker->Records(NetCmd::P2P)[0].body, expected);

  // Another scene, or no such user: no answer (a heartbeat shows the
  // requests were read).
  server.CreateScene(target, "Elsewhere");
  asker->SendRecord(NetCmd::P2P, request);
  asker->SendRecord(NetCmd::P2P, {1, 0, 0, 0});
  asker->SendRecord(NetCmd::SendHeartbeat, {});
  ASSERT_TRUE(Got(*asker, NetCmd::RevdHeartbeat, 1));
  EXPECT_EQ(asker->Records(NetCmd::P2P).size(), 1u);
}

TEST_F(SessionTest, OperationListsTakeTheSendersUserIdAndLoseLeaveOperations) {
  Start();
  std::vector<Net::Share::Operation> seen;
  std::mutex seenLock;
  server.OnOperationSyncHandle.Add([&](auto, const Net::Share::OperationList& list) {
    std::lock_guard lock(seenLock);
    if (list.operations) seen = *list.operations;
  });
  auto peer = LoggedIn();
  const std::int32_t userId = server.PlayerOf(peer->Port())->UserID;
  std::vector<Net::Share::Operation> ops(3);
  ops[0].cmd = 100;
  ops[0].uid = 999;
  ops[1].cmd = 114;
  ops[1].uid = 999;
  ops[2].cmd = 101;
  ops[2].uid = 0;
  const Bytes body = Net::Server::detail::DefaultSerializeOpt(Net::Share::OperationList(ops));
  peer->SendRecord(NetCmd::OperationSync, body, true);
  ASSERT_TRUE(Net::Test::WaitFor([&] {
    std::lock_guard lock(seenLock);
    return !seen.empty();
  }));
  std::lock_guard lock(seenLock);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].cmd, 100);
  EXPECT_EQ(seen[0].uid, userId);
  EXPECT_EQ(seen[1].cmd, 101);
  EXPECT_EQ(seen[1].uid, 0);
}

// Counts the heartbeat checks of the one player and notes the count at
// which it was removed.
class HeartServer : public SessionServer {
 public:
  void CheckHeart(const PlayerPtr& player, std::uint32_t tick) override {
    const std::int32_t before = player->heart;
    SessionServer::CheckHeart(player, tick);
    if (player->IsDispose() && removedAt == 0) removedAt = before + 1;
  }
  std::atomic<std::int32_t> removedAt{0};
};

TEST(SessionHeartbeatTest, ASilentPlayerGetsFourRequestsAndGoesAtTheTenthCheck) {
  Net::System::ThreadManager::Stop();
  HeartServer server;
  // Long enough that the acknowledgement of the identity, the peer's last
  // datagram, lands before the first request.
  server.SetHeartTime(5, 200);
  std::atomic<int> removed{0};
  server.OnRemoveClientHandle.Add([&](auto) { ++removed; });
  server.Start(0);
  TestPeer peer;
  peer.Target(server.Endpoint());
  peer.SendRecord(NetCmd::SendHeartbeat, {});
  ASSERT_TRUE(Net::Test::WaitFor([&] { return server.removedAt > 0; }));
  EXPECT_EQ(server.removedAt, 10);
  EXPECT_EQ(CountOf(peer.Records(), NetCmd::SendHeartbeat), 4);
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(server.AllClients.Count(), 0);
  server.Close();
}

TEST(SessionHeartbeatTest, AHeartLimitAbove127StillRemovesAtTwiceTheLimit) {
  SessionServer server;
  server.HeartLimit = 200;
  auto player = std::make_shared<Net::Test::SessionPlayer>();
  player->RemotePoint = Net::Os::IpEndPoint::Loopback(9);
  server.AllClients.TryAdd(player->RemotePoint, player);
  for (int check = 1; check < 400; ++check) server.CheckHeart(player, 0);
  EXPECT_FALSE(player->IsDispose());
  EXPECT_EQ(player->udpRPCModels.Count(), 199) << "requests at checks 201 to 399";
  server.CheckHeart(player, 0);
  EXPECT_TRUE(player->IsDispose());
}

struct NamedServer : SessionServer {
  bool OnUnClientRequest(const PlayerPtr& player, const Net::Share::RPCModel&) override {
    player->PlayerID = "hero";
    return true;
  }
};

TEST(SessionLoginTest, ASecondLoginUnderTheSameIdSignsTheFirstOut) {
  Net::System::ThreadManager::Stop();
  NamedServer named;
  named.Start(0);
  LogRecorder log;
  TestPeer a, b;
  for (TestPeer* peer : {&a, &b}) {
    peer->Target(named.Endpoint());
    peer->SendRecord(NetCmd::OtherCmd, {});
    ASSERT_TRUE(Got(*peer, NetCmd::Identify, 2));
  }
  auto first = named.PlayerOf(a.Port());
  auto second = named.PlayerOf(b.Port());
  EXPECT_FALSE(first->Login);
  EXPECT_TRUE(first->PlayerID.empty());
  EXPECT_FALSE(first->IsDispose()) << "still connected";
  EXPECT_TRUE(second->Login);
  SessionServer::PlayerPtr online;
  ASSERT_TRUE(named.IsOnline("hero", online));
  EXPECT_EQ(online, second);
  EXPECT_EQ(log.CountStartingWith("[" + first->Name + "]退出登录...!"), 1);
  // Its requests log it in again.
  a.SendRecord(NetCmd::OtherCmd, {});
  ASSERT_TRUE(Got(a, NetCmd::Identify, 3));
  named.Close();
}

TEST_F(SessionTest, ABadHeadGivesOneLineAndTheNextDatagramIsRead) {
  Start();
  LogRecorder log;
  // A new endpoint whose first datagram fails its head check: no player,
  // no line.
  auto stranger = Peer();
  Bytes bad = TestPeer::Datagram(TestPeer::RawRecord(NetCmd::SendHeartbeat, {}));
  bad[0] ^= 0xFF;
  stranger->SendDatagram(bad);
  auto peer = Accepted();
  EXPECT_EQ(server.PlayerOf(stranger->Port()), nullptr);

  peer->SendDatagram(bad);
  peer->SendRecord(NetCmd::SendHeartbeat, {});
  ASSERT_TRUE(Got(*peer, NetCmd::RevdHeartbeat, 2));
  const auto texts = log.Texts();
  EXPECT_EQ(std::count_if(
                texts.begin(), texts.end(),
                [](const std::string& t) { return t.find("CRC校验失败!") != std::string::npos; }),
            1);
  EXPECT_EQ(
      log.CountStartingWith("[" + server.PlayerOf(peer->Port())->ToString() + "]CRC校验失败!"), 1);

  // A record that fails (a Download without its key) is logged and ends
  // only itself: the heartbeat behind it in the same datagram is answered.
  auto errors = [&] {
    const auto lines = log.Lines();
    return std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.find("][Error]") != std::string::npos;
    });
  };
  const auto before = errors();
  peer->SendRecords(Concat(
      {TestPeer::RawRecord(NetCmd::Download, {}), TestPeer::RawRecord(NetCmd::SendHeartbeat, {})}));
  ASSERT_TRUE(Got(*peer, NetCmd::RevdHeartbeat, 3));
  EXPECT_EQ(errors(), before + 1);
}

}  // namespace
