// Receive threads that take the first datagrams of one new endpoint at the
// same moment: one player, one user id, one identity, and every datagram
// reaches that player.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "SessionServer.h"
#include "core/stream/BufferPool.h"
#include "core/timing/ThreadManager.h"
#include "network/share/NetCmd.h"
#include "network/support/TestPeer.h"

namespace {

using Net::Share::NetCmd;
using Net::Test::TestPeer;

Net::System::SegmentPtr Packet(const std::vector<std::uint8_t>& datagram) {
  auto segment = Net::System::BufferPool::Take();
  std::copy(datagram.begin(), datagram.end(), segment->Buffer->begin());
  segment->Position = 0;
  segment->Count = static_cast<std::int32_t>(datagram.size());
  return segment;
}

TEST(SessionConcurrencyTest, ThreadsMeetingANewEndpointMakeOnePlayerAndKeepEveryDatagram) {
  Net::System::ThreadManager::Stop();
  // Not started: no receive thread takes the packets out again.
  Net::Test::SessionServer server;
  std::atomic<int> connects{0};
  server.OnHasConnectHandle.Add([&](auto) { ++connects; });
  const auto good = TestPeer::Datagram(TestPeer::RawRecord(NetCmd::SendHeartbeat, {}));
  auto bad = good;
  bad[0] ^= 0xFF;

  constexpr int kEndpoints = 50;
  constexpr int kThreads = 6;
  for (int e = 0; e < kEndpoints; ++e) {
    const auto endpoint = Net::Os::IpEndPoint::Loopback(static_cast<std::uint16_t>(20000 + e));
    std::atomic<int> ready{0};
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        // Half the threads carry a datagram that fails its head check.
        auto packet = Packet(t % 2 == 0 ? good : bad);
        ++ready;
        while (ready < kThreads) std::this_thread::yield();
        server.ReceiveProcessed(endpoint, packet, false);
      });
  }
  EXPECT_EQ(server.AllClients.Count(), kEndpoints);
  EXPECT_EQ(connects, kEndpoints);
  EXPECT_EQ(server.CurrUserID, server.BeginUserID + kEndpoints) << "one user id per endpoint";
  for (const auto& player : server.AllClients.Values()) {
    EXPECT_EQ(player->tcpRPCModels.Count(), 1) << "one identity";
    // The good datagrams, and the bad ones that came once the player was
    // being made (their head is checked again on the player's thread).
    EXPECT_GE(player->RevdQueue.Count(), kThreads / 2);
    EXPECT_LE(player->RevdQueue.Count(), kThreads);
  }
}

}  // namespace
