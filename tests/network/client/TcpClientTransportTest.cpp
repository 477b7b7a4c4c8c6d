// The stream transport against the scripted TCP peer over loopback: the
// hello and its token, the identity wait and the connect bound on a
// ManualClock, frames that arrive a byte at a time or cut in two, and whole
// frames at the peer while the client's socket is full. The event thread is
// stopped; the tests flush the send queues themselves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/support/LogRecorder.h"
#include "core/timing/ThreadManager.h"
#include "network/client/TcpClient.h"
#include "network/share/NetCmd.h"
#include "network/support/TcpTestPeer.h"
#include "network/support/TestPeer.h"
#include "platform/os/TcpListener.h"
#include "platform/runtime/ManualClock.h"
#include "support/WaitUntil.h"

namespace TcpClientTransportTest {

using Net::Client::Cmd;
using Net::Client::TcpClient;
using Net::Share::NetCmd;
using Net::Share::NetworkState;
using Net::Test::TcpTestPeer;
using Bytes = std::vector<std::uint8_t>;

// User id 10000, empty text, no adapter, flag 0, password 0, version 1.
const Bytes kReply{0x02, 0x10, 0x27, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01};
const Bytes kToken{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

Bytes ReplyWithToken() {
  Bytes reply = kReply;
  reply.push_back(0x01);
  reply.push_back(0x10);
  reply.insert(reply.end(), kToken.begin(), kToken.end());
  return reply;
}

class TestClient : public TcpClient {
 public:
  void Flush() { SendDirect(); }
  std::int32_t Received() const { return receiveCount.load(); }
};

bool HasText(const Net::Test::LogRecorder& log, const std::string& part) {
  for (const auto& t : log.Texts())
    if (t.find(part) != std::string::npos) return true;
  return false;
}

class TcpClientTest : public ::testing::Test {
 protected:
  void SetUp() override { Net::System::ThreadManager::Stop(); }

  static bool ConnectTo(TcpClient& client, const TcpTestPeer& peer) {
    return client.Connect("127.0.0.1", peer.Port())->Wait(std::chrono::seconds(20)).value_or(false);
  }

  // Advances the clock in steps until the task completes; the milliseconds
  // advanced.
  std::uint32_t AdvanceUntilDone(const TcpClient::ConnectTask& task) {
    std::uint32_t advanced = 0;
    Net::Test::WaitUntil([&] { return task->IsCompleted(); },
                         [&] {
                           clock->Advance(100);
                           advanced += 100;
                         });
    return advanced;
  }

  std::shared_ptr<Net::Rt::ManualClock> clock = std::make_shared<Net::Rt::ManualClock>(0xFFFFF000u);
  Net::Rt::ScopedClock scoped{clock};
};

TEST_F(TcpClientTest, SettingsOfTheStreamTransport) {
  TestClient client;
  EXPECT_EQ(client.frame(), 5);
  client.MD5CRC(true);
  EXPECT_EQ(client.frame(), 21);
  client.MD5CRC(false);
  EXPECT_EQ(client.frame(), 5);
  EXPECT_EQ(client.HeartInterval.load(), 600000);
  EXPECT_EQ(client.HeartLimit.load(), 2);
}

TEST_F(TcpClientTest, FirstHelloIsZeroAndTheNextCarriesTheUserIdAndToken) {
  TcpTestPeer peer;
  peer.ReplyToIdentity(ReplyWithToken());
  TestClient client;
  ASSERT_TRUE(ConnectTo(client, peer));
  EXPECT_EQ(client.UID(), 10000);
  EXPECT_EQ(client.ReconnectToken(), kToken);
  client.Close(false);
  ASSERT_TRUE(ConnectTo(client, peer));
  const auto connections = peer.Connections();
  ASSERT_EQ(connections.size(), 2u);
  ASSERT_FALSE(connections[0].raw.empty());
  EXPECT_EQ(connections[0].raw[0], 0x00);
  EXPECT_EQ(connections[0].uid, 0);
  Bytes hello{0x02, 0x10, 0x27, 0x01, 0x10};
  hello.insert(hello.end(), kToken.begin(), kToken.end());
  ASSERT_GE(connections[1].raw.size(), hello.size());
  EXPECT_EQ(Bytes(connections[1].raw.begin(), connections[1].raw.begin() + 21), hello);
  EXPECT_EQ(connections[1].token, kToken);
}

TEST_F(TcpClientTest, AServerThatAcceptsAndStaysSilentFails8000MsAfterTheHello) {
  TcpTestPeer peer;
  TestClient client;
  Net::Test::LogRecorder log;
  auto task = client.Connect("127.0.0.1", peer.Port());
  ASSERT_TRUE(peer.WaitFor([](const auto& c) { return !c.empty() && c[0].helloDone; }));
  clock->Advance(7999);
  EXPECT_FALSE(task->IsCompleted());
  EXPECT_GE(7999 + AdvanceUntilDone(task), 8000u);
  EXPECT_EQ(task->Wait(std::chrono::seconds(10)), std::optional<bool>(false));
  EXPECT_TRUE(HasText(log, "连接错误:"));
  EXPECT_TRUE(HasText(log, "uid赋值失败!连接超时处理"));
  EXPECT_EQ(client.Client(), nullptr);
  EXPECT_EQ(client.NetworkState(), NetworkState::ConnectFailed);
  // The peer sees the end of the stream: the socket was closed.
  EXPECT_TRUE(peer.WaitFor([](const auto& c) { return c[0].closed; }));
}

TEST_F(TcpClientTest, ConnectToAFullBacklogEndsAt8000Ms) {
  // Backlog 0 holds one unaccepted connection; the next one's SYN is dropped.
  Net::Os::TcpListener listener(Net::Os::IpEndPoint::Loopback(0), 0);
  const std::uint16_t port = listener.LocalEndPoint().Port;
  Net::Os::TcpSocket filler;
  filler.Connect(Net::Os::IpEndPoint::Loopback(port));
  TestClient client;
  Net::Test::LogRecorder log;
  auto task = client.Connect("127.0.0.1", port);
  clock->Advance(7999);
  EXPECT_FALSE(task->IsCompleted());
  AdvanceUntilDone(task);
  EXPECT_EQ(task->Wait(std::chrono::seconds(10)), std::optional<bool>(false));
  EXPECT_TRUE(HasText(log, "连接错误:"));
  EXPECT_TRUE(HasText(log, "connect 127.0.0.1:" + std::to_string(port)));
  EXPECT_EQ(client.Client(), nullptr);
}

TEST_F(TcpClientTest, TheHeartbeatNeverDeclaresTheConnectionLost) {
  TcpTestPeer peer;
  peer.ReplyToIdentity(kReply);
  TestClient client;
  ASSERT_TRUE(ConnectTo(client, peer));
  client.SetHeartTime(2, 1000);
  auto heartbeats = [&] {
    std::size_t n = 0;
    const auto connections = peer.Connections();
    for (const auto& r : connections[0].records) n += r.cmd == NetCmd::SendHeartbeat;
    return n;
  };
  // Silent ticks 1 and 2 send nothing; every later one sends a heartbeat,
  // far past the datagram transport's loss at HeartLimit + 5.
  for (std::size_t tick = 1; tick <= 12; ++tick) {
    SCOPED_TRACE(tick);
    Net::System::ThreadManager::Event().UpdateEvent(1000);
    Net::System::ThreadManager::Event().UpdateEvent(1);
    const std::size_t expected = tick <= 2 ? 0 : tick - 2;
    ASSERT_TRUE(Net::Test::WaitUntil([&] { return heartbeats() == expected; }, [] {}));
    EXPECT_TRUE(client.Connected());
  }
  EXPECT_EQ(client.NetworkState(), NetworkState::Connected);
}

TEST_F(TcpClientTest, IdentityFrameArrivingInPiecesIsReassembled) {
  for (const auto writes : {TcpTestPeer::Writes::OneByte, TcpTestPeer::Writes::Split}) {
    SCOPED_TRACE(static_cast<int>(writes));
    TcpTestPeer peer;
    peer.ReplyToIdentity(kReply, writes);
    TestClient client;
    ASSERT_TRUE(ConnectTo(client, peer));
    EXPECT_EQ(client.UID(), 10000);
    EXPECT_EQ(client.NetworkState(), NetworkState::Connected);
  }
}

TEST_F(TcpClientTest, ReassemblyStartsEmptyOnEachConnection) {
  TcpTestPeer peer;
  peer.ReplyToIdentity(ReplyWithToken());
  TestClient client;
  ASSERT_TRUE(ConnectTo(client, peer));
  // Half a frame held when the connection ends...
  const Bytes frame =
      TcpTestPeer::Frame(Net::Test::TestPeer::RawRecord(NetCmd::OtherCmd, Bytes(64)));
  const std::int32_t before = client.Received();
  peer.SendRaw(Bytes(frame.begin(), frame.begin() + 20));
  ASSERT_TRUE(Net::Test::WaitUntil([&] { return client.Received() > before; }, [] {}));
  client.Close(false);
  // ...does not swallow the first frame of the next one.
  ASSERT_TRUE(ConnectTo(client, peer));
  EXPECT_EQ(client.UID(), 10000);
}

TEST_F(TcpClientTest, UnderAFullSocketFramesArriveWholeAndInOrder) {
  TcpTestPeer peer;
  peer.ReplyToIdentity(kReply);
  TestClient client;
  Net::Test::LogRecorder log;
  ASSERT_TRUE(ConnectTo(client, peer));
  client.Client()->SetSendBufferSize(4096);
  peer.Reading(false);
  // Frames of 9,000 bytes numbered in their first two bytes, until one
  // meets the full socket.
  int sent = 0;
  ASSERT_TRUE(Net::Test::WaitUntil([&] { return HasText(log, "缓冲区已满,等待接收中!"); },
                                   [&] {
                                     Bytes body(9000, static_cast<std::uint8_t>(sent));
                                     body[0] = static_cast<std::uint8_t>(sent);
                                     body[1] = static_cast<std::uint8_t>(sent >> 8);
                                     client.SendRT(Cmd(NetCmd::OtherCmd), body);
                                     client.Flush();
                                     ++sent;
                                   }));
  peer.Reading(true);
  // Each send tick finishes what the socket took only in part.
  ASSERT_TRUE(Net::Test::WaitUntil(
      [&] {
        const auto c = peer.Connections();
        if (c.empty() || c[0].records.empty()) return false;
        const auto& last = c[0].records.back().body;
        return last.size() == 9000 && last[0] + (last[1] << 8) == sent - 2;
      },
      [&] { client.Flush(); }));
  const auto connection = peer.Connections()[0];
  EXPECT_EQ(connection.crcErrors, 0);
  int previous = -1;
  for (const auto& record : connection.records) {
    if (record.cmd != NetCmd::OtherCmd) continue;
    ASSERT_EQ(record.body.size(), 9000u);
    const int number = record.body[0] + (record.body[1] << 8);
    EXPECT_GT(number, previous);
    for (std::size_t i = 2; i < record.body.size(); ++i)
      ASSERT_EQ(record.body[i], static_cast<std::uint8_t>(number)) << number;
    previous = number;
  }
}

}  // namespace TcpClientTransportTest
