// The load test's harness with its real tasks: the split into worker
// blocks, a UDP run against the scripted peer (clients connect, reports
// come once a second on a ManualClock, the workers send operation batches,
// cancelling closes every client), and a TCP run whose second connect is
// refused, which ends the run and closes the client already made.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <vector>

#include "core/timing/ThreadManager.h"
#include "network/client/TcpClientTest.h"
#include "network/client/UdpClientTest.h"
#include "network/share/NetCmd.h"
#include "network/support/TcpTestPeer.h"
#include "network/support/TestPeer.h"
#include "platform/runtime/ManualClock.h"
#include "support/WaitUntil.h"

namespace LoadTestConcurrencyTest {

using Net::Client::LoadBlock;
using Net::Client::TcpClientTest;
using Net::Client::UdpClientTest;
using Net::Share::NetCmd;

TEST(LoadBlockTest, AWorkerPerThousandClients) {
  struct Row {
    std::int32_t clients;
    std::vector<LoadBlock> blocks;
  };
  const Row rows[] = {
      {0, {}},
      {1, {{0, 1}}},
      {1000, {{0, 1000}}},
      {1001, {{0, 1000}, {1000, 1001}}},
      {2500, {{0, 1000}, {1000, 2000}, {2000, 2500}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.clients);
    EXPECT_EQ(LoadBlock::Split(row.clients), row.blocks);
  }
}

class LoadTestTest : public ::testing::Test {
 protected:
  void SetUp() override { Net::System::ThreadManager::Stop(); }
  std::shared_ptr<Net::Rt::ManualClock> clock = std::make_shared<Net::Rt::ManualClock>(1000);
  Net::Rt::ScopedClock scoped{clock};
};

TEST_F(LoadTestTest, UdpRunConnectsReportsSendsAndClosesOnCancel) {
  Net::Test::TestPeer peer;
  std::atomic<int> reports{0};
  std::atomic<std::size_t> listed{0};
  std::atomic<int> inits{0};
  auto run = UdpClientTest::StartTesting(
      "127.0.0.1", peer.Port(), 3, 16, 100, [&](UdpClientTest&) { inits.fetch_add(1); },
      [&](const auto& clients) {
        listed.store(clients.size());
        reports.fetch_add(1);
      },
      nullptr);
  // Each client announces itself with a Connect record from its own port.
  ASSERT_TRUE(peer.WaitFor([](const auto& records) {
    std::set<std::uint16_t> ports;
    for (const auto& r : records)
      if (r.cmd == NetCmd::Connect) ports.insert(r.from.Port);
    return ports.size() == 3;
  }));
  ASSERT_TRUE(Net::Test::WaitUntil([&] { return run->WorkerCount() == 1; }, [] {}));
  EXPECT_EQ(inits.load(), 3);
  EXPECT_EQ(reports.load(), 0);
  // A report each second; the workers' due passes send operation batches.
  ASSERT_TRUE(Net::Test::WaitUntil(
      [&] { return reports.load() >= 2 && !peer.Records(NetCmd::OperationSync).empty(); },
      [&] { clock->Advance(500); }));
  EXPECT_EQ(listed.load(), 3u);
  run->Source().request_stop();
  EXPECT_EQ(run->Finished()->Wait(std::chrono::seconds(20)), std::optional<bool>(true));
  for (const auto& client : run->Clients()) EXPECT_FALSE(client->IsOpenClient());
}

TEST_F(LoadTestTest, NoClientsStartNoWorkerAndOnlyReport) {
  std::atomic<int> reports{0};
  auto run = UdpClientTest::StartTesting(
      "127.0.0.1", 9, 0, 16, 100, nullptr, [&](const auto&) { reports.fetch_add(1); }, nullptr);
  ASSERT_TRUE(
      Net::Test::WaitUntil([&] { return reports.load() >= 1; }, [&] { clock->Advance(500); }));
  EXPECT_EQ(run->WorkerCount(), 0);
  run->Source().request_stop();
  EXPECT_EQ(run->Finished()->Wait(std::chrono::seconds(20)), std::optional<bool>(true));
}

TEST_F(LoadTestTest, ARefusedTcpConnectEndsTheRunAndClosesTheClientsMadeSoFar) {
  Net::Test::TcpTestPeer peer;
  peer.AcceptLimit(1);
  std::atomic<int> reports{0};
  std::atomic<int> inits{0};
  // The second client connects once the first is accepted and the listener
  // gone, so it is refused rather than queued.
  auto run = TcpClientTest::StartTesting(
      "127.0.0.1", peer.Port(), 3, 16, 100,
      [&](TcpClientTest&) {
        if (inits.fetch_add(1) == 1) peer.WaitFor([](const auto& c) { return c.size() == 1; });
      },
      [&](const auto&) { reports.fetch_add(1); }, nullptr);
  const auto finished = run->Finished()->Wait(std::chrono::seconds(20));
  run->Source().request_stop();
  ASSERT_EQ(finished, std::optional<bool>(false));
  EXPECT_EQ(inits.load(), 2);
  EXPECT_EQ(run->WorkerCount(), 0);
  const auto clients = run->Clients();
  ASSERT_EQ(clients.size(), 1u);
  EXPECT_FALSE(clients[0]->IsOpenClient());
  // The one connection that was made saw its hello and then its end.
  EXPECT_TRUE(
      peer.WaitFor([](const auto& c) { return c.size() == 1 && c[0].helloDone && c[0].closed; }));
  clock->Advance(2000);
  EXPECT_EQ(reports.load(), 0);
}

}  // namespace LoadTestConcurrencyTest
