#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "IoTestSupport.h"
#include "platform/os/CompletionQueue.h"
#include "platform/os/DatagramRecord.h"
#include "platform/os/IpEndPoint.h"
#include "platform/os/SocketException.h"
#include "platform/os/UdpSocket.h"
#include "support/WaitUntil.h"

namespace {

using namespace Net::Os;

class CompletionQueueConcurrencyTest : public Net::Test::CompletionQueueFixture {};

// Senders on several threads share the queue with a completion thread that
// keeps one receive armed and re-arms it from its completion, as a server's
// completion thread does. Every datagram arrives once and intact.
TEST_P(CompletionQueueConcurrencyTest, SubmittersOnManyThreadsAndOneReaperLoseNothing) {
  constexpr int kSenders = 4;
  constexpr int kPerSender = 200;
  UdpSocket server;
  server.Bind(IpEndPoint::Loopback(0));
  server.RaiseReceiveBuffer(4 << 20);
  const IpEndPoint target = server.LocalEndPoint();

  constexpr std::uint64_t kReceiveTag = 1'000'000;
  DatagramRecord in;
  std::atomic<int> sendsDone{0};
  std::vector<int> seen(kSenders * kPerSender, 0);
  std::atomic<int> received{0};
  bool intact = true;
  ASSERT_TRUE(queue_->SubmitReceiveFrom(server.Fd(), in, kReceiveTag));

  std::jthread reaper([&](std::stop_token stop) {
    Completion batch[16];
    while (!stop.stop_requested()) {
      const int n = queue_->Reap(batch, 50);
      for (int i = 0; i < n; ++i) {
        if (batch[i].UserData == kReceiveTag) {
          if (batch[i].Result == -ECANCELED) return;
          if (batch[i].Result == 4) {
            int index = 0;
            std::memcpy(&index, in.Data(), 4);
            if (index >= 0 && index < kSenders * kPerSender)
              ++seen[static_cast<std::size_t>(index)];
            else
              intact = false;
            ++received;
          } else {
            intact = false;
          }
          if (!queue_->SubmitReceiveFrom(server.Fd(), in, kReceiveTag)) return;
        } else {
          sendsDone.fetch_add(1);
        }
      }
    }
  });

  std::vector<std::jthread> senders;
  for (int s = 0; s < kSenders; ++s) {
    senders.emplace_back([&, s] {
      UdpSocket socket;
      std::vector<DatagramRecord> records;
      records.reserve(kPerSender);
      for (int i = 0; i < kPerSender; ++i) {
        DatagramRecord& r = records.emplace_back(16);
        const int index = s * kPerSender + i;
        std::memcpy(r.Data(), &index, 4);
        r.SetLength(4);
        r.SetPeer(target);
        ASSERT_TRUE(queue_->SubmitSendTo(socket.Fd(), r, static_cast<std::uint64_t>(index)));
      }
      // The records stay until their sends are reaped.
      Net::Test::WaitUntil([&] { return sendsDone.load() >= kSenders * kPerSender; },
                           [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
    });
  }
  senders.clear();
  EXPECT_EQ(sendsDone.load(), kSenders * kPerSender);
  // Loopback drops nothing with a raised buffer; wait for the last ones.
  EXPECT_TRUE(
      Net::Test::WaitUntil([&] { return received.load() == kSenders * kPerSender; },
                           [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }));
  queue_->Stop();
  reaper.join();
  EXPECT_TRUE(intact);
  EXPECT_EQ(received, kSenders * kPerSender);
  for (int count : seen) EXPECT_EQ(count, 1);
}

TEST_P(CompletionQueueConcurrencyTest, StopWakesAReaperWaitingWithNothingInFlight) {
  std::atomic<bool> returned{false};
  std::jthread reaper([&] {
    Completion batch[4];
    // Without a wake-up this wait would last ten minutes.
    queue_->Reap(batch, 600'000);
    returned = true;
  });
  // Give the reaper time to block; correctness does not depend on it.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  queue_->Stop();
  reaper.join();
  EXPECT_TRUE(returned.load());
}

INSTANTIATE_TEST_SUITE_P(Backends, CompletionQueueConcurrencyTest, Net::Test::kBothBackends,
                         Net::Test::BackendName);

}  // namespace
