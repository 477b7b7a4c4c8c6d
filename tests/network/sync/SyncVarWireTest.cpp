// Two sides over a real UDP socket on 127.0.0.1: A's check travels as a
// command-29 record in a datagram, and B applies it on its receiving thread,
// as the client and the server do.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/stream/BufferPool.h"
#include "core/stream/Segment.h"
#include "network/share/NetCmd.h"
#include "network/share/RPCModel.h"
#include "network/sync/SyncVarHelper.h"
#include "network/wire/Framing.h"
#include "platform/os/UdpSocket.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/ManualClock.h"
#include "support/SyncFixture.h"
#include "support/WaitUntil.h"

namespace {

using Net::Helper::SyncVarHelper;
using Net::Share::NetCmd;
using SyncTest::Hero;

// One side: its hero in its map, a UDP socket and a receiving thread that
// applies every command-29 body to the map.
class Side {
 public:
  Side() : framing_(Net::Wire::Framing::Transport::Udp, Hooks()) {
    SyncTest::Register(map, Net::Rt::Object(hero));
    socket_.Bind(Net::Os::IpEndPoint::Loopback(0));
    receiver_ = std::thread([this] { Receive(); });
  }
  ~Side() {
    stop_ = true;
    receiver_.join();
  }

  Net::Os::IpEndPoint EndPoint() const { return socket_.LocalEndPoint(); }

  // Checks the map as the loop event does and sends the body, if any, as a
  // command-29 record in one datagram; false when there was nothing to send.
  bool CheckAndSend(const Net::Os::IpEndPoint& to) {
    const auto body = SyncVarHelper::CheckSyncVar(true, map);
    if (!body) return false;
    Net::System::QueueSafe<Net::Share::RPCModel> queue;
    queue.Enqueue(Net::Share::RPCModel(NetCmd::SyncVarP2P, Net::System::MakeSharedBytes(*body)));
    Net::System::SegmentPtr stream = Net::System::BufferPool::Take();
    framing_.WriteDataHead(*stream);
    framing_.WriteDataBody(stream, queue, 1, true);
    const std::vector<std::uint8_t> datagram = framing_.PackData(*stream);
    Net::System::BufferPool::Push(stream);
    socket_.SendTo(datagram.data(), static_cast<int>(datagram.size()), to);
    return true;
  }

  int Applied() const { return applied_.load(); }
  // The hero's plain members are read under the map's lock, as the game does
  // off the applying thread.
  template <typename F>
  auto Locked(F&& f) {
    std::lock_guard lock(map.SyncRoot());
    return f(*hero);
  }

  std::shared_ptr<Hero> hero = std::make_shared<Hero>();
  Net::Share::SyncVarMap map;

 private:
  Net::Wire::Framing::Hooks Hooks() {
    Net::Wire::Framing::Hooks hooks;
    hooks.handler = [this](Net::Share::RPCModel& model, Net::System::Segment&) {
      if (model.cmd != NetCmd::SyncVarP2P) return;
      SyncVarHelper::SyncVarHandler(map, model.Buffer());  // a copy of the body
      ++applied_;
    };
    hooks.peerText = [] { return std::string("peer"); };
    hooks.sendHeadOnly = false;
    return hooks;
  }

  void Receive() {
    std::vector<std::uint8_t> buffer(65536);
    while (!stop_) {
      if (!socket_.Poll(false, 10'000)) continue;
      const int n = socket_.Receive(buffer.data(), static_cast<int>(buffer.size()));
      if (n <= 0) continue;
      Net::System::Segment segment(Net::System::MakeSharedBytes(std::vector<std::uint8_t>(
                                       buffer.begin(), buffer.begin() + n)),
                                   false);
      framing_.ResolveBuffer(segment, false);
    }
  }

  Net::Wire::Framing framing_;
  Net::Os::UdpSocket socket_;
  std::atomic<bool> stop_{false};
  std::atomic<int> applied_{0};
  std::thread receiver_;
};

TEST(SyncVarWireTest, ChecksTravelAsCommand29AndApplyOnTheReceivingThread) {
  auto clock = std::make_shared<Net::Rt::ManualClock>(5000);
  Net::Rt::ScopedClock scoped(clock);
  Side a, b;

  a.hero->mana->Value(12);
  a.Locked([](Hero& h) {
    h.SetHp(90);
    h.name = "Ada";
    h.items.Add(4);
    h.position = Net::Vector3(1, 2, 3);
    return 0;
  });
  ASSERT_TRUE(a.CheckAndSend(b.EndPoint()));
  ASSERT_TRUE(Net::Test::WaitUntil([&] { return b.Applied() == 1; }, [] {}));

  EXPECT_TRUE(b.Locked(
      [&](Hero& hb) { return a.Locked([&](Hero& ha) { return SyncTest::SameState(ha, hb); }); }));
  EXPECT_EQ(b.hero->HpChanges(), (std::vector<std::pair<int, int>>{{0, 90}}));
  EXPECT_FALSE(b.CheckAndSend(a.EndPoint()));  // B echoes nothing

  // A change on B inside the hold waits for it to end, then goes back to A.
  clock->Advance(200);
  b.Locked([](Hero& h) {
    h.SetHp(91);
    return 0;
  });
  EXPECT_FALSE(b.CheckAndSend(a.EndPoint()));
  clock->Advance(300);
  EXPECT_TRUE(b.CheckAndSend(a.EndPoint()));
  ASSERT_TRUE(Net::Test::WaitUntil([&] { return a.Applied() == 1; }, [] {}));
  EXPECT_EQ(a.Locked([](Hero& h) { return h.Hp(); }), 91);
  EXPECT_EQ(a.hero->HpChanges(), (std::vector<std::pair<int, int>>{{90, 91}}));
  EXPECT_FALSE(a.CheckAndSend(b.EndPoint()));
}

}  // namespace
