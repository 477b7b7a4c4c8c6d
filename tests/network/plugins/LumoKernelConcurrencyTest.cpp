// One kernel used by a send thread (Send, Update) and a receive thread
// (Input, Receive) at once, as its owners do.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "core/stream/BufferPool.h"
#include "core/stream/Segment.h"
#include "network/plugins/KernelPackets.h"
#include "network/plugins/LumoKernel.h"

namespace Net::Test {
namespace {

using Plugins::LumoKernel;
using Share::FlowControlMode;

// A lossless hand-over of packets between the threads.
class Wire {
 public:
  void Push(const System::SharedBytes& packet) {
    std::lock_guard lock(lock_);
    packets_.push_back(*packet);
  }
  std::deque<Bytes> TakeAll() {
    std::lock_guard lock(lock_);
    // Swaps the queue out under the lock, so the kernels are fed without holding it and a Push
    // never waits for an Input.
    return std::exchange(packets_, {});
  }

 private:
  std::mutex lock_;
  std::deque<Bytes> packets_;
};

TEST(LumoKernelConcurrencyTest, SendAndReceiveThreadsShareAKernel) {
  constexpr int kBuffers = 300;
  LumoKernel a, b;
  for (LumoKernel* k : {&a, &b}) {
    k->FlowControl(FlowControlMode::Quick);
    // HasSend turns true at MTPS bytes. 300 buffers of at most 4000 bytes stay far below 64 MiB,
    // so the budget does not hold the feeding back.
    k->MTPS(64 * 1024 * 1024);
  }
  Wire aToB, bToA;
  a.OnSender([&](const System::SharedBytes& p) { aToB.Push(p); });
  b.OnSender([&](const System::SharedBytes& p) { bToA.Push(p); });
  std::vector<Bytes> sentA, sentB;
  for (int i = 0; i < kBuffers; ++i) {
    // Sizes lie between 1 and 4000 bytes, which is one to four frames at the default MTU of 1300.
    sentA.push_back(
        Pattern(1 + static_cast<std::size_t>(i * 37 % 4000), static_cast<std::uint32_t>(i)));
    sentB.push_back(
        Pattern(1 + static_cast<std::size_t>(i * 53 % 4000), static_cast<std::uint32_t>(i + 7)));
  }
  std::vector<Bytes> gotA, gotB;
  std::atomic<bool> done{false};
  // Both threads stop at the deadline, so a stalled channel ends in failed comparisons and not in
  // a hang.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);

  std::thread sender([&] {
    std::size_t fedA = 0, fedB = 0;
    while (!done.load() && std::chrono::steady_clock::now() < deadline) {
      while (fedA < sentA.size() && !a.HasSend()) a.Send(sentA[fedA++]);
      while (fedB < sentB.size() && !b.HasSend()) b.Send(sentB[fedB++]);
      // Update calls the senders on this thread while Input calls them for Acks on the other,
      // which is why Wire needs its lock.
      a.Update();
      b.Update();
      std::this_thread::yield();
    }
  });
  std::thread receiver([&] {
    while (std::chrono::steady_clock::now() < deadline) {
      for (const Bytes& p : aToB.TakeAll()) b.Input(p);
      for (const Bytes& p : bToA.TakeAll()) a.Input(p);
      DrainInto(b, gotB);
      DrainInto(a, gotA);
      if (gotA.size() == kBuffers && gotB.size() == kBuffers) break;
      std::this_thread::yield();
    }
    // Set after a timeout too; the sender and the settings loop below both wait for it.
    done.store(true);
  });
  // Settings are read and written from any thread.
  while (!done.load()) {
    a.RTO(a.RTO() == 1000 ? 999 : 1000);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  sender.join();
  receiver.join();
  // The received lists belong to the receive thread until the join, so they are compared only
  // after it.
  EXPECT_EQ(gotB, sentA);
  EXPECT_EQ(gotA, sentB);
}

}  // namespace
}  // namespace Net::Test
