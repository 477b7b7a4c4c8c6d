// The client core with its own receive thread while several threads send,
// the scheduler's thread runs the send and heartbeat events and the peer
// keeps sending: every message leaves once, and closing stops it all.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/timing/ThreadManager.h"
#include "network/client/ClientBase.h"
#include "network/share/NetCmd.h"
#include "network/support/TestPeer.h"
#include "support/WaitUntil.h"

namespace ClientConcurrencyTest {

using Net::Client::ClientBase;
using Net::Client::Cmd;
using Net::Share::NetCmd;
using Net::Test::TestPeer;
using Bytes = std::vector<std::uint8_t>;

TEST(ClientBaseConcurrencyTest, SendersReceiverAndSchedulerTogether) {
  // With the scheduler's own thread stopped, the thread started below is the one that runs its
  // events.
  Net::System::ThreadManager::Stop();
  TestPeer peer;
  peer.ReplyToIdentity(Bytes{0x02, 0x10, 0x27, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01}, false);
  peer.AnswerHeartbeats(true);
  {
    ClientBase client;
    std::atomic<int> received{0};
    // Added before Connect so that no early record is missed. The counter is atomic because the
    // handler can run on another thread than the test's.
    client.OnReceiveDataHandle.Add([&](const Net::Share::RPCModel&) { received.fetch_add(1); });
    auto task = client.Connect("127.0.0.1", peer.Port());
    ASSERT_EQ(task->Wait(std::chrono::seconds(10)), std::optional<bool>(true));

    constexpr int kThreads = 4;
    constexpr int kEach = 100;
    std::atomic<bool> stop{false};
    // Moves the scheduler's clock by 1 ms for each sleep of about 0.2 ms, so timed events come due
    // faster than in real time and overlap more with the senders.
    std::thread scheduler([&] {
      while (!stop.load()) {
        Net::System::ThreadManager::Event().UpdateEvent(1);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    });
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t) {
      senders.emplace_back([&, t] {
        for (int i = 0; i < kEach; ++i) {
          client.Send(Cmd(NetCmd::OtherCmd),
                      Bytes{static_cast<std::uint8_t>(t), static_cast<std::uint8_t>(i)});
          // Adds pressure on a second queue at the same time. The checks below filter on OtherCmd,
          // so these operations do not enter the count.
          client.AddOperation(Net::Share::Operation(7));
          if (i % 10 == 0) std::this_thread::yield();
        }
      });
    }
    for (int i = 0; i < 50; ++i) peer.SendRecord(NetCmd::CallRpc, Bytes{1});
    for (auto& s : senders) s.join();
    // Waits for exactly 4 x 100 = 400 messages. A lost one would leave the count short until the
    // timeout.
    EXPECT_TRUE(peer.WaitFor(
        [&](const auto& records) {
          int n = 0;
          for (const auto& r : records) n += r.cmd == NetCmd::OtherCmd ? 1 : 0;
          return n == kThreads * kEach;
        },
        std::chrono::seconds(10)));
    // Each message once, and intact.
    std::vector<int> seen(kThreads * kEach, 0);
    for (const auto& r : peer.Records(NetCmd::OtherCmd)) {
      ASSERT_EQ(r.body.size(), 2u);
      // The two body bytes name the sender and its message, which gives each message its own slot:
      // sender 2, message 37 counts in slot 2 * 100 + 37 = 237. A duplicate shows as 2 and a loss
      // as 0.
      ++seen[static_cast<std::size_t>(r.body[0] * kEach + r.body[1])];
    }
    for (int n : seen) EXPECT_EQ(n, 1);
    EXPECT_TRUE(
        Net::Test::WaitUntil([&] { return received.load() == 50; },
                             [&] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }));
    // Closes while the scheduler thread is still running passes, so shutdown is tested against
    // live events; that thread is stopped and joined afterwards.
    client.Close(false);
    stop.store(true);
    scheduler.join();
    EXPECT_FALSE(client.Connected());
  }
  // Events of the destroyed client end at the next pass.
  Net::System::ThreadManager::Event().UpdateEvent(1);
}

}  // namespace ClientConcurrencyTest
