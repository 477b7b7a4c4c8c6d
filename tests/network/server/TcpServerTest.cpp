// The TCP transport over real sockets on 127.0.0.1: hellos and identities,
// resuming a lost player, the TCP heartbeat, the bounds of frames and of
// the output buffer, and the records TCP does not answer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/helpers/CRCHelper.h"
#include "core/stream/Segment.h"
#include "core/support/LogRecorder.h"
#include "core/timing/ThreadManager.h"
#include "network/server/NetScene.h"
#include "network/server/TcpServer.h"
#include "network/share/NetCmd.h"
#include "network/support/TcpTestClient.h"
#include "platform/os/TcpListener.h"
#include "platform/os/TcpSocket.h"
#include "support/WaitUntil.h"

namespace {

using Net::Share::NetCmd;
using Net::Test::LogRecorder;
using Net::Test::TcpTestClient;
using Bytes = std::vector<std::uint8_t>;
using Records = std::vector<TcpTestClient::Record>;

// Counts per player object, which lets the resume test see that the old object was used again. The
// counters are atomic because the test thread reads them while the server's threads may write.
class CountingPlayer : public Net::Server::NetPlayer {
 public:
  void OnConnectLost() override { ++lost; }
  void OnReconnecting() override { ++reconnecting; }
  std::atomic<int> lost{0};
  std::atomic<int> reconnecting{0};
};

class CountingScene : public Net::Server::NetScene<CountingPlayer> {};

// Makes the connection hooks countable and gives the tests a lookup by user id. The hooks count
// first and then call the base, so the server's own handling still runs.
class Server : public Net::Server::TcpServer<CountingPlayer, CountingScene> {
 public:
  Server() { MaxThread = 2; }
  // Closing must happen here: once the base destructor runs, this class's counters and overrides
  // are gone. It also covers a test that an ASSERT ends early.
  ~Server() override { Close(); }
  void OnReconnecting(PlayerPtr player) override {
    ++reconnecting;
    TcpServer::OnReconnecting(player);
  }
  void OnConnectLost(PlayerPtr player) override {
    ++lost;
    TcpServer::OnConnectLost(player);
  }
  // The result starts out null, so tests assert on it before they use the player.
  PlayerPtr ByUid(std::int32_t uid) const {
    PlayerPtr player;
    UIDClients.TryGetValue(uid, player);
    return player;
  }
  std::atomic<int> reconnecting{0};
  std::atomic<int> lost{0};
};

struct Identity {
  std::int32_t userId = 0;
  TcpTestClient::Token token{};
};

// Reads an Identify body field by field. The values between user id and token are read just to
// move the position on, so their order and types must match what the server writes.
Identity Parse(const Bytes& body) {
  Net::System::Segment in(Net::System::MakeSharedBytes(body), false);
  in.Position = 0;
  Identity id;
  id.userId = in.ReadInt32();
  in.ReadString();
  in.ReadString();
  in.ReadByte();
  in.ReadInt32();
  in.ReadInt32();
  const std::int32_t length = in.ReadInt32();
  const Bytes token = in.Read(length);
  EXPECT_EQ(token.size(), id.token.size());
  // The copy is bounded by the shorter of the two sizes, so a token of unexpected length fails the
  // check above without writing past the array.
  std::copy_n(token.begin(), std::min(token.size(), id.token.size()), id.token.begin());
  return id;
}

// Counts the records of that command received so far, not new ones: waiting for a second identity
// takes n = 2, since the first still counts.
bool Has(TcpTestClient& client, std::uint8_t cmd, std::size_t n = 1) {
  return client.WaitFor([&](const Records&) { return client.Records(cmd).size() >= n; });
}

// Polls, because the server's threads may write the line some time after the action that causes
// it. A part of the text is enough for a match.
bool Logged(const LogRecorder& log, const std::string& part) {
  return Net::Test::WaitUntil(
      [&] {
        for (const std::string& text : log.Texts())
          if (text.find(part) != std::string::npos) return true;
        return false;
      },
      [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
}

// Gives each test its own running server and helpers that bring a client to a known stage:
// Accepted, then LoggedIn, then Lose.
class TcpServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Net::System::ThreadManager::Stop();
    // Port 0 lets the system pick a free port; clients take the real one from server.Port.
    server.Start(0);
  }
  void TearDown() override { server.Close(); }

  // A new client past its identity.
  std::unique_ptr<TcpTestClient> Accepted(Identity* identity = nullptr) {
    auto client = std::make_unique<TcpTestClient>(server.Port);
    client->Send(TcpTestClient::Hello(0));
    // EXPECT rather than ASSERT, since a gtest ASSERT compiles only in functions that return void.
    EXPECT_TRUE(Has(*client, NetCmd::Identify));
    if (identity) *identity = Parse(client->Records(NetCmd::Identify).back().body);
    return client;
  }
  // Logged in by a first request, which the second identity confirms.
  std::unique_ptr<TcpTestClient> LoggedIn(Identity* identity = nullptr) {
    auto client = Accepted(identity);
    client->SendRecord(NetCmd::OtherCmd, {});
    EXPECT_TRUE(Has(*client, NetCmd::Identify, 2));
    // Replaces the identity that Accepted stored with the newest one, whose token a later resume
    // has to present.
    if (identity) *identity = Parse(client->Records(NetCmd::Identify).back().body);
    return client;
  }
  // Closes a client and waits until the server has lost it.
  void Lose(std::unique_ptr<TcpTestClient>& client) {
    // Read before closing. Read afterwards, it could already include this loss, and the wait for a
    // higher count would not end in success.
    const int before = server.lost;
    client->Close();
    client.reset();
    ASSERT_TRUE(
        Net::Test::WaitUntil([&] { return server.lost > before; },
                             [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }));
  }

  Server server;
};

TEST_F(TcpServerTest, AHelloOfZeroGetsAFreshUserIdAndTokenOnTheBoundPort) {
  EXPECT_NE(server.Port, 0);
  Identity first, second;
  auto a = Accepted(&first);
  auto b = Accepted(&second);
  // The ids follow each other because Accepted returns after the first identity has come, before
  // the second client connects.
  EXPECT_EQ(first.userId, server.BeginUserID);
  EXPECT_EQ(second.userId, server.BeginUserID + 1);
  EXPECT_NE(first.token, second.token);
  EXPECT_EQ(server.AllClients.Count(), 2);
  // The frame head is a 4-byte length and a check byte, 5 in all; an MD5 digest adds 16 and makes
  // it 21.
  EXPECT_EQ(server.frame(), 5);
  server.MD5CRC(true);
  EXPECT_EQ(server.frame(), 21);
  server.MD5CRC(false);
  EXPECT_EQ(server.frame(), 5);
}

TEST_F(TcpServerTest, LocalAndLocalRtAreEchoedInOrder) {
  auto client = LoggedIn();
  for (std::uint8_t i = 0; i < 20; ++i) {
    client->SendRecord(NetCmd::Local, {i, 1});
    client->SendRecord(NetCmd::LocalRT, {i, 2});
  }
  ASSERT_TRUE(Has(*client, NetCmd::Local, 20));
  ASSERT_TRUE(Has(*client, NetCmd::LocalRT, 20));
  // The two commands are compared apart, as order is expected within a command, not between them.
  // The second body byte, 1 or 2, shows that no record strayed into the other's list.
  const Records local = client->Records(NetCmd::Local);
  const Records rt = client->Records(NetCmd::LocalRT);
  for (std::uint8_t i = 0; i < 20; ++i) {
    EXPECT_EQ(local[i].body, (Bytes{i, 1}));
    EXPECT_EQ(rt[i].body, (Bytes{i, 2}));
  }
}

TEST_F(TcpServerTest, ALostPlayerResumesWithItsTokenSentInThreeWrites) {
  Identity before;
  auto first = LoggedIn(&before);
  // Held across the loss, so that the check after the resume can compare the object itself and not
  // just its id.
  const auto player = server.ByUid(before.userId);
  ASSERT_NE(player, nullptr);
  const std::string scene = player->SceneName();
  Lose(first);
  EXPECT_EQ(player->lost, 1);
  EXPECT_FALSE(player->IsDispose()) << "kept for ReconnectionTimeout";

  TcpTestClient again(server.Port);
  Bytes hello = TcpTestClient::Hello(static_cast<std::uint32_t>(before.userId), before.token);
  // A frame right behind the hello reaches the frame reader.
  const Bytes echo = TcpTestClient::RecordFrame(NetCmd::Local, {7, 7});
  hello.insert(hello.end(), echo.begin(), echo.end());
  // The parts cut the hello and the echo frame at places unrelated to their fields, so the server
  // has to gather both over several reads.
  again.SendInParts(hello, 3);
  ASSERT_TRUE(Has(again, NetCmd::Identify));
  const Identity after = Parse(again.Records(NetCmd::Identify).back().body);
  EXPECT_EQ(after.userId, before.userId);
  EXPECT_NE(after.token, before.token) << "a resume hands out a fresh token";
  ASSERT_TRUE(Has(again, NetCmd::Local));
  EXPECT_EQ(again.Records(NetCmd::Local).front().body, (Bytes{7, 7}));
  EXPECT_EQ(server.ByUid(before.userId), player);
  EXPECT_EQ(player->SceneName(), scene);
  // The login outlasts the loss: the echo above was answered without a new first request on this
  // connection.
  EXPECT_TRUE(player->Login);
  EXPECT_EQ(player->reconnecting, 1);
  EXPECT_EQ(server.reconnecting, 1);
  // One entry means that the new connection took over the old player and left no second one
  // behind.
  EXPECT_EQ(server.AllClients.Count(), 1);
}

TEST_F(TcpServerTest, OnlyALostPlayerWithItsOwnTokenIsResumed) {
  struct Case {
    const char* name;
    bool loseFirst;
    bool withToken;
    bool rightToken;
  };
  // A resume needs a lost player and its own token together. The first two rows break the token
  // half; the last has the right token but an owner who is still there.
  const Case cases[] = {
      {"wrong token", true, true, false},
      {"no token (old client)", true, false, false},
      {"the player is still connected", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Identity owner;
    // Must live to the end of the row, because in the last row it is what keeps the owner
    // connected.
    auto first = Accepted(&owner);
    if (c.loseFirst) Lose(first);
    std::optional<TcpTestClient::Token> token;
    if (c.withToken) {
      token = owner.token;
      // Flipping the bits of one byte gives a token sure to differ from the right one.
      if (!c.rightToken) (*token)[0] ^= 0xff;
    }
    TcpTestClient other(server.Port);
    other.Send(TcpTestClient::Hello(static_cast<std::uint32_t>(owner.userId), token));
    ASSERT_TRUE(Has(other, NetCmd::Identify));
    // A refused resume is not an error for the client: it is given a new identity with another
    // user id.
    EXPECT_NE(Parse(other.Records(NetCmd::Identify).back().body).userId, owner.userId);
    EXPECT_EQ(server.reconnecting, 0);
  }
}

TEST_F(TcpServerTest, BroadcastAndConnectGetNoAnswer) {
  auto client = LoggedIn();
  client->SendRecord(NetCmd::Broadcast, {});
  client->SendRecord(NetCmd::Connect, {});
  // Sent last as a marker. Without its echo, the empty lists below could just mean that an answer
  // was still on its way.
  client->SendRecord(NetCmd::Local, {1});
  // The echo leaves on the queue an answer to Connect would have taken.
  ASSERT_TRUE(Has(*client, NetCmd::Local));
  EXPECT_TRUE(client->Records(NetCmd::Broadcast).empty());
  EXPECT_TRUE(client->Records(NetCmd::Connect).empty());
}

TEST_F(TcpServerTest, BeforeLoginAFrameAbove64KiBIsRefused) {
  LogRecorder log;
  auto client = Accepted();
  // One byte above 64 KiB: 65537 is 0x00010001, so the length bytes are 01 00 01 00.
  const std::uint32_t length = 65537;
  Bytes head{static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
             static_cast<std::uint8_t>(length >> 16), 0};
  // The check byte must be right, or the frame could be refused for that instead of its size.
  head.push_back(Net::Helper::CRCHelper::CRC8(head));
  // No body follows, so the server has to refuse on the head alone and not wait for 65537 bytes.
  client->Send(head);
  EXPECT_TRUE(client->WaitClosed());
  // A close could have other causes; the log line, which says that the amount of data is too
  // large, ties it to the size.
  EXPECT_TRUE(Logged(log, "数据量太大"));
}

TEST_F(TcpServerTest, AClientThatStopsReadingLaterGetsWholeFramesInOrder) {
  LogRecorder log;
  // The fixture has already started the server, so it is stopped while the limit is changed and
  // then started again.
  server.Close();
  server.PackageSize = 256 * 1024;
  server.Start(0);
  TcpTestClient client(server.Port, 16 * 1024);
  client.Send(TcpTestClient::Hello(0));
  ASSERT_TRUE(Has(client, NetCmd::Identify));
  client.SendRecord(NetCmd::OtherCmd, {});
  ASSERT_TRUE(Has(client, NetCmd::Identify, 2));
  const auto player = server.ByUid(server.BeginUserID);
  ASSERT_NE(player, nullptr);
  // Far more than the socket and the output limit hold while nobody reads.
  constexpr int kMessages = 1200;
  // 1200 bodies of 8 KiB make 9600 KiB, against an output limit of 256 KiB. The first two body
  // bytes carry the index, low byte first: 300 is sent as 44, 1 and read back as 44 + 256.
  for (int i = 0; i < kMessages; ++i) {
    Bytes body(8 * 1024, static_cast<std::uint8_t>(i));
    body[0] = static_cast<std::uint8_t>(i);
    body[1] = static_cast<std::uint8_t>(i >> 8);
    server.Send(player, NetCmd::OtherCmd, Net::System::MakeSharedBytes(body));
    if (i % 20 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Waits for the report that the send buffer is over its limit before the client reads on;
  // otherwise the test might end without a dropped frame.
  ASSERT_TRUE(Logged(log, "发送缓冲列表已经超出限制!"));
  // Reads what is left; the assertions need no particular amount of it.
  client.WaitFor([](const Records&) { return false; }, std::chrono::milliseconds(1500));
  EXPECT_EQ(client.BadFrames(), 0);
  const Records got = client.Records(NetCmd::OtherCmd);
  ASSERT_FALSE(got.empty());
  int last = -1;
  for (const auto& record : got) {
    ASSERT_EQ(record.body.size(), 8u * 1024);
    const int n = record.body[0] | (record.body[1] << 8);
    // Greater, not the next number: dropped frames leave gaps, while a repeated or overtaken one
    // would fail.
    EXPECT_GT(n, last) << "in order, each whole";
    last = n;
  }
  EXPECT_LT(got.size(), static_cast<std::size_t>(kMessages)) << "some frames dropped whole";
}

TEST(TcpServerHeartTest, ASilentPlayerGetsNineRequestsAndGoesAtCheckTwelve) {
  Net::System::ThreadManager::Stop();
  LogRecorder log;
  Server server;
  server.SetHeartTime(2, 200);
  server.Start(0);
  TcpTestClient client(server.Port);
  client.Send(TcpTestClient::Hello(0));
  ASSERT_TRUE(client.WaitClosed());
  // Counted after the close, when no further request can arrive, so the number is exact and not a
  // lower bound.
  EXPECT_EQ(client.Records(NetCmd::SendHeartbeat).size(), 9u);
  EXPECT_TRUE(Logged(log, "冗余"));
  EXPECT_EQ(server.AllClients.Count(), 0);
  server.Close();
}

TEST(TcpServerLostTest, ALostPlayerIsRemovedAtItsReconnectionTimeout) {
  Net::System::ThreadManager::Stop();
  Server server;
  server.ReconnectionTimeout = 200;
  std::atomic<int> removed{0};
  // Added before Start, so that no removal can go uncounted.
  server.OnRemoveClientHandle.Add([&](auto) { ++removed; });
  server.Start(0);
  {
    // The client lives in this block alone; leaving it ends the connection, and that is how the
    // player gets lost.
    TcpTestClient client(server.Port);
    client.Send(TcpTestClient::Hello(0));
    ASSERT_TRUE(Has(client, NetCmd::Identify));
  }
  ASSERT_TRUE(
      Net::Test::WaitUntil([&] { return removed == 1; },
                           [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }));
  EXPECT_EQ(server.lost, 1);
  EXPECT_EQ(server.AllClients.Count(), 0);
  // The handler refers to removed, which is declared after server and so destroyed before it;
  // closing here happens while both still exist.
  server.Close();
}

TEST(TcpServerAcceptTest, SilentAndMalformedHellosAreClosed) {
  Net::System::ThreadManager::Stop();
  Server server;
  server.HelloTimeout = 300;
  server.Start(0);
  TcpTestClient malformed(server.Port);
  // A count byte of 9 is above the four bytes a user id can have, so the hello is malformed from
  // its first byte.
  malformed.Send({9, 1, 2, 3});
  EXPECT_TRUE(malformed.WaitClosed());
  TcpTestClient silent(server.Port);
  // Shows that the silent connection was accepted and is waiting. The count of 1 also means that
  // the malformed one is no longer pending.
  ASSERT_TRUE(
      Net::Test::WaitUntil([&] { return server.PendingCount() == 1; },
                           [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }));
  EXPECT_TRUE(silent.WaitClosed());
  EXPECT_TRUE(silent.Records().empty());
  EXPECT_EQ(server.PendingCount(), 0);
  EXPECT_EQ(server.AllClients.Count(), 0);
  server.Close();
}

TEST(TcpServerFullTest, ARefusedPlayerLearnsItAndIsRemoved) {
  Net::System::ThreadManager::Stop();
  Server server;
  server.OnlineLimit = 1;
  server.LineUp = 1;
  server.Start(0);
  TcpTestClient first(server.Port);
  first.Send(TcpTestClient::Hello(0));
  ASSERT_TRUE(Has(first, NetCmd::Identify));
  TcpTestClient refused(server.Port);
  refused.Send(TcpTestClient::Hello(0));
  // Waiting for the close first makes the count below final: the notice must have arrived before
  // the end of the stream, and once.
  ASSERT_TRUE(refused.WaitClosed());
  EXPECT_EQ(refused.Records(NetCmd::ServerFull).size(), 1u);
  // The entry may go a little after the socket closes, so the count is polled until just the first
  // player is left.
  ASSERT_TRUE(
      Net::Test::WaitUntil([&] { return server.AllClients.Count() == 1; },
                           [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }));
  server.Close();
}

}  // namespace

namespace {

// A receive thread may still hold a disposed player's socket: the peer
// sees the end at once, and the descriptor stays valid (never reused under
// that thread) until its last holder lets go.
TEST(TcpPlayerDisposeTest, TheSocketIsShutDownAndClosesWithItsLastHolder) {
  Net::Os::TcpListener listener(Net::Os::IpEndPoint::Loopback(0));
  Net::Os::TcpSocket peer;
  peer.Connect(Net::Os::IpEndPoint::Loopback(listener.LocalEndPoint().Port));
  // Connect can succeed before this Accept, because the system completes the handshake for a
  // listening socket by itself.
  auto socket = std::make_shared<Net::Os::TcpSocket>(listener.Accept());
  auto player = std::make_shared<Net::Server::NetPlayer>(socket);
  // Stands in for the receive thread. After the reset below, the player and this pointer are the
  // holders left.
  const std::shared_ptr<Net::Os::TcpSocket> reader = socket;
  socket.reset();
  player->Dispose();
  std::uint8_t byte = 0;
  // The reader still keeps the descriptor open here, so the end of the stream must come from a
  // shutdown and not from closing.
  EXPECT_EQ(peer.Receive(&byte, 1), 0) << "the peer reads the end of the stream";
  EXPECT_TRUE(reader->IsOpen());
  std::uint8_t none = 0;
  EXPECT_EQ(reader->TryReceive(&none, 1), 0) << "the holder meets the shutdown, not another fd";
  player.reset();
  EXPECT_TRUE(reader->IsOpen());
}

}  // namespace
