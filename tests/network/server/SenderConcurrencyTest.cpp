/*
 * Checks that concurrent flushes of one player neither lose nor reorder messages, and that the
 * sender thread notices when a connection is replaced. The first test numbers its messages and
 * swaps both ways out for recorders: a reliable channel that stores batches, and a server that
 * stores packets instead of sending them. Once producers and server have stopped, the recordings
 * are decoded and the numbers must run on without a gap. The second test uses a real socket,
 * because it is about which players the sender visits.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "TestServer.h"
#include "core/timing/ThreadManager.h"
#include "network/share/ILumo.h"
#include "network/share/RPCModel.h"
#include "platform/os/IpEndPoint.h"
#include "platform/os/UdpSocket.h"
#include "support/WaitUntil.h"

namespace {

using Net::Server::NetPlayer;
using Net::Share::RPCModel;
using Bytes = std::vector<std::uint8_t>;
using PlayerPtr = std::shared_ptr<NetPlayer>;

// A reliable channel that keeps every batch handed to it, in order, and
// always has room.
class RecordingLumo : public Net::Share::ILumo {
 public:
  std::uint16_t MTU() const override { return 1300; }
  void MTU(std::uint16_t) override {}
  std::int32_t RTO() const override { return 1000; }
  void RTO(std::int32_t) override {}
  std::int32_t MTPS() const override { return 1 << 20; }
  void MTPS(std::int32_t) override {}
  Net::Share::FlowControlMode FlowControl() const override {
    return Net::Share::FlowControlMode::Normal;
  }
  void FlowControl(Net::Share::FlowControlMode) override {}
  // The handler getters return nothing and the setters ignore their argument, so this channel
  // reports no progress and sends nothing on its own.
  ProgressHandler OnRevdProgress() const override { return nullptr; }
  void OnRevdProgress(ProgressHandler) override {}
  ProgressHandler OnSendProgress() const override { return nullptr; }
  void OnSendProgress(ProgressHandler) override {}
  SenderHandler OnSender() const override { return nullptr; }
  void OnSender(SenderHandler) override {}
  Net::Os::IpEndPoint RemotePoint() const override { return {}; }
  void RemotePoint(Net::Os::IpEndPoint) override {}
  // Never reports data waiting, so the sender has no reason to hold a batch back.
  bool HasSend() override { return false; }
  void Input(std::span<const std::uint8_t>) override {}
  void Update() override {}
  void Send(Bytes buffer) override {
    // Batches can come from the sender's thread and from the test's flushing threads, so each
    // append is locked.
    std::lock_guard lock(mutex);
    batches.push_back(std::move(buffer));
  }
  std::int32_t Receive(Net::System::SegmentPtr&) override { return 0; }
  void Dispose() override {}

  std::mutex mutex;
  std::vector<Bytes> batches;
};

// Keeps every packet that reaches the socket step, in the order they came.
class RecordingServer : public Net::Test::TestServer {
 public:
  // Takes the place of the socket step, so nothing leaves the machine. The order in which flushes
  // get here is the order a peer would be sent.
  void SendByteData(const PlayerPtr&, const Bytes& bytes, bool) override {
    std::lock_guard lock(mutex);
    packets.push_back(bytes);
  }
  std::mutex mutex;
  std::vector<Bytes> packets;
};

// The number is stored low byte first in three bytes, with a 0 behind it. 300 becomes 44, 1, 0, 0,
// and NumberOf reads it back as 44 + 1 * 256. Numbers below 2^24 survive the round trip.
Net::System::SharedBytes Numbered(std::uint32_t i) {
  return Net::System::MakeSharedBytes(Bytes{static_cast<std::uint8_t>(i),
                                            static_cast<std::uint8_t>(i >> 8),
                                            static_cast<std::uint8_t>(i >> 16), 0});
}

std::uint32_t NumberOf(const RPCModel& model) {
  const auto body = model.Buffer();
  return std::uint32_t{(*body)[0]} | std::uint32_t{(*body)[1]} << 8 |
         std::uint32_t{(*body)[2]} << 16;
}

// A lost, repeated or swapped message shows at the first number that differs. The total at the end
// is needed as well, since messages missing from the tail would leave no wrong number behind. The
// datagram flag must match the source, because channel batches and datagrams are framed
// differently.
void ExpectInOrder(const std::vector<Bytes>& packets, bool datagram, std::uint32_t count) {
  std::uint32_t next = 0;
  for (const Bytes& packet : packets)
    for (const RPCModel& model : Net::Test::ReadPacket(packet, datagram)) {
      ASSERT_EQ(NumberOf(model), next);
      ++next;
    }
  EXPECT_EQ(next, count);
}

TEST(SenderConcurrencyTest, FlushesFromManyThreadsKeepQueueOrderAndLoseNothing) {
  Net::System::ThreadManager::Stop();
  RecordingServer server;
  server.MaxThread = 1;
  server.Start(0);
  // The channel is given while no flush runs, as accept gives it before the
  // player is shared.
  server.HoldSends = true;
  const PlayerPtr player = server.AddLoggedIn(10001);
  auto lumo = std::make_shared<RecordingLumo>();
  player->Lumo = lumo;
  server.HoldSends = false;

  // Below the default queue limit of 65,535, so no message is refused even if the flushes fall far
  // behind.
  constexpr std::uint32_t kMessages = 20000;
  std::atomic<bool> produced{false};
  // The sender's own jobs flush too; these threads flush the same player
  // directly, as sign-out and removal do.
  std::vector<std::thread> flushers;
  for (int t = 0; t < 3; ++t)
    flushers.emplace_back([&] {
      while (!produced) server.SendDirect(player);
    });
  for (std::uint32_t i = 0; i < kMessages; ++i) {
    // Both queues are filled in turn, so each flush has reliable and unreliable messages to deal
    // with.
    server.SendRT(player, Numbered(i));
    server.Send(player, Numbered(i));
  }
  produced = true;
  // Joined before the final wait, which then flushes whatever the threads left in the queues.
  for (auto& thread : flushers) thread.join();
  ASSERT_TRUE(Net::Test::WaitFor([&] {
    server.SendDirect(player);
    return player->tcpRPCModels.Count() == 0 && player->udpRPCModels.Count() == 0;
  }));
  // Ends the server's threads before the recordings are read below without their locks.
  server.Close();

  ExpectInOrder(lumo->batches, false, kMessages);
  ExpectInOrder(server.packets, true, kMessages);
}

// The body of the first record of the next datagram at the socket (the
// wait only bounds a failing run).
Bytes ReceiveBody(Net::Os::UdpSocket& socket) {
  Bytes buffer(65536);
  if (!socket.Poll(false, 10'000'000)) return {};
  Net::Os::IpEndPoint from;
  buffer.resize(static_cast<std::size_t>(
      socket.ReceiveFrom(buffer.data(), static_cast<int>(buffer.size()), from)));
  const auto models = Net::Test::ReadPacket(buffer);
  // A timeout and a packet without records both give an empty body, which fails the caller's
  // comparison.
  return models.empty() ? Bytes{} : *models[0].Buffer();
}

// If the sender refreshed its list of players only when the number of entries changed, it would go
// on flushing the old player and the second message would never arrive.
TEST(SenderConcurrencyTest, TheSenderFlushesAConnectionThatReplacedAnotherUnderTheSameCount) {
  Net::System::ThreadManager::Stop();
  Net::Test::TestServer server;
  server.MaxThread = 1;
  server.Start(0);
  Net::Os::UdpSocket peer;
  peer.Bind(Net::Os::IpEndPoint::Loopback(0));
  const PlayerPtr first = server.AddLoggedIn(10001);
  first->RemotePoint = peer.LocalEndPoint();
  server.Send(first, Net::System::MakeSharedBytes(Bytes{1}));
  // Waiting for this datagram proves that the sender already knows the first player before the
  // entry is replaced.
  EXPECT_EQ(ReceiveBody(peer), Bytes{1});

  // Another connection takes the entry: the number of entries stays one.
  auto second = std::make_shared<NetPlayer>();
  second->RemotePoint = peer.LocalEndPoint();
  // Uses the key of the first player, so the entry is overwritten and not added.
  server.AllClients.Set(Net::Os::IpEndPoint::Loopback(10001), second);
  server.Send(second, Net::System::MakeSharedBytes(Bytes{2}));
  EXPECT_EQ(ReceiveBody(peer), Bytes{2});
  server.Close();
}

}  // namespace
