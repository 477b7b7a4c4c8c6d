// Two kernels joined by the deterministic lossy link: every buffer must
// arrive once, in order and intact, in bounded simulated time.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/stream/BufferPool.h"
#include "core/stream/Segment.h"
#include "core/support/LogRecorder.h"
#include "network/plugins/KernelPackets.h"
#include "network/plugins/LumoKernel.h"
#include "network/support/LossyLink.h"
#include "network/support/SeededRandom.h"
#include "platform/runtime/ManualClock.h"

namespace Net::Test {
namespace {

using Plugins::LumoKernel;
using Share::FlowControlMode;
using System::SegmentPtr;

// 1 to 5 times MTU bytes, a quarter of them exact multiples of MTU.
std::vector<Bytes> Buffers(std::size_t count, std::int32_t mtu, std::uint64_t seed) {
  SeededRandom random(seed);
  std::vector<Bytes> out;
  for (std::size_t i = 0; i < count; ++i) {
    const std::int32_t size =
        random.Chance(0.25) ? mtu * random.Range(1, 6) : random.Range(1, 5 * mtu + 1);
    out.push_back(Pattern(static_cast<std::size_t>(size), static_cast<std::uint32_t>(seed + i)));
  }
  return out;
}

// One end of the run: what it still has to send and what it has received.
struct End {
  LumoKernel& kernel;
  const std::vector<Bytes>& outgoing;
  std::size_t fed = 0;
  std::vector<Bytes> received;

  void Feed() {
    // An owner feeds only while the kernel is not full.
    while (fed < outgoing.size() && !kernel.HasSend()) kernel.Send(outgoing[fed++]);
  }
  void Drain() { DrainInto(kernel, received); }
};

// Runs both ends until each has received `expected` buffers or the
// simulated time runs out; returns the simulated milliseconds used.
std::uint32_t RunLink(Rt::ManualClock& clock, LossyLink& link, End& a, End& b, std::size_t expected,
                      std::uint32_t limitMs) {
  const std::uint32_t start = clock.TickCount();
  while (a.received.size() < expected || b.received.size() < expected) {
    if (clock.TickCount() - start > limitMs) break;
    a.Feed();
    b.Feed();
    link.Deliver();
    a.kernel.Update();
    b.kernel.Update();
    a.Drain();
    b.Drain();
    // Nothing on the way: the next thing to happen is a resend or a new
    // window, so time may move faster.
    clock.Advance(link.Idle() ? 10 : 1);
  }
  return clock.TickCount() - start;
}

TEST(LumoKernelLinkTest, EveryBufferArrivesOnceInOrderAndIntact) {
  struct Row {
    const char* name;
    FlowControlMode mode;
    LinkConditions conditions;
    std::uint32_t limitSeconds;
  };
  const Row rows[] = {
      {"normal, clean", FlowControlMode::Normal, {0, 0, 0}, 20},
      {"quick, clean", FlowControlMode::Quick, {0, 0, 0}, 10},
      {"normal, 10% loss", FlowControlMode::Normal, {0.10, 0.05, 0.10}, 1200},
      {"quick, 10% loss", FlowControlMode::Quick, {0.10, 0.05, 0.10}, 60},
      {"normal, 30% loss", FlowControlMode::Normal, {0.30, 0.05, 0.10}, 4500},
      {"quick, 30% loss", FlowControlMode::Quick, {0.30, 0.05, 0.10}, 150},
  };
  constexpr std::size_t kBuffers = 1000;
  std::uint64_t seed = 11;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto clock = std::make_shared<Rt::ManualClock>(0xFFFF0000u);  // wraps during the run
    LumoKernel ka(clock), kb(clock);
    ka.FlowControl(row.mode);
    kb.FlowControl(row.mode);
    const std::vector<Bytes> toB = Buffers(kBuffers, ka.MTU(), seed++);
    const std::vector<Bytes> toA = Buffers(kBuffers, kb.MTU(), seed++);
    LossyLink link(*clock, ka, kb, row.conditions, seed++);
    End a{ka, toB, 0, {}}, b{kb, toA, 0, {}};
    const std::uint32_t used = RunLink(*clock, link, a, b, kBuffers, row.limitSeconds * 1000);
    RecordProperty(row.name, static_cast<int>(used));
    ASSERT_EQ(b.received.size(), kBuffers) << "simulated ms " << used;
    ASSERT_EQ(a.received.size(), kBuffers) << "simulated ms " << used;
    for (std::size_t i = 0; i < kBuffers; ++i) {
      ASSERT_EQ(b.received[i], toB[i]) << "buffer " << i;
      ASSERT_EQ(a.received[i], toA[i]) << "buffer " << i;
    }
    // Late repeats still on the way deliver nothing twice.
    for (int i = 0; i < 3000; ++i) {
      link.Deliver();
      ka.Update();
      kb.Update();
      a.Drain();
      b.Drain();
      clock->Advance(1);
    }
    EXPECT_EQ(a.received.size(), kBuffers);
    EXPECT_EQ(b.received.size(), kBuffers);
    EXPECT_GT(link.Lost(), row.conditions.loss > 0 ? 0 : -1);
  }
}

TEST(LumoKernelLinkTest, MismatchedMTUsDeliverOnlyOneFramePackagesAndSayItOnce) {
  LogRecorder log;
  auto clock = std::make_shared<Rt::ManualClock>(1);
  LumoKernel big(clock), small(clock);
  big.MTU(1300);
  small.MTU(1200);
  big.FlowControl(FlowControlMode::Quick);
  small.FlowControl(FlowControlMode::Quick);
  big.RemotePoint(Os::IpEndPoint::Loopback(2000));
  small.RemotePoint(Os::IpEndPoint::Loopback(1000));
  LossyLink link(*clock, big, small, {}, 5);
  // One-frame packages at both sizes come first; the first package of more
  // than one frame at either end then holds the channel.
  const std::vector<Bytes> toSmall = {Pattern(1, 1), Pattern(1200, 2), Pattern(1250, 3),
                                      Pattern(2600, 4), Pattern(5, 5)};
  const std::vector<Bytes> toBig = {Pattern(1200, 6), Pattern(2400, 7), Pattern(1, 8)};
  End a{big, toSmall, 0, {}}, b{small, toBig, 0, {}};
  RunLink(*clock, link, a, b, toSmall.size(), 10000);
  ASSERT_EQ(b.received.size(), 2u);
  EXPECT_EQ(b.received[0], toSmall[0]);
  EXPECT_EQ(b.received[1], toSmall[1]);
  ASSERT_EQ(a.received.size(), 1u);
  EXPECT_EQ(a.received[0], toBig[0]);
  // Each end says it once, however often the frames come again, naming its
  // own MTU and the frame size it got (with this seed a full frame of the
  // other end's MTU).
  const std::vector<std::string> texts = log.Texts();
  ASSERT_EQ(texts.size(), 2u) << testing::PrintToString(texts);
  for (const char* peer : {"[127.0.0.1:2000]", "[127.0.0.1:1000]"}) {
    SCOPED_TRACE(peer);
    const auto line = std::find_if(texts.begin(), texts.end(),
                                   [&](const std::string& t) { return t.rfind(peer, 0) == 0; });
    ASSERT_NE(line, texts.end());
    EXPECT_NE(line->find("1300"), std::string::npos) << *line;
    EXPECT_NE(line->find("1200"), std::string::npos) << *line;
  }
}

}  // namespace
}  // namespace Net::Test
