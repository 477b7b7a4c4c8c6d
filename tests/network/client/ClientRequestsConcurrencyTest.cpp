// Requests made from several threads while the frame thread polls them and
// the receive thread completes them with the server's replies: every reply
// finishes exactly one request.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "core/timing/ThreadManager.h"
#include "network/client/ClientBase.h"
#include "network/share/NetCmd.h"
#include "network/support/TestPeer.h"
#include "serialization/NetConvert.h"
#include "support/WaitUntil.h"

namespace ClientRequestsConcurrencyTest {

using Net::Client::ClientBase;
using Net::Rt::Object;
using Net::Share::NetCmd;
using Net::Test::TestPeer;
using Bytes = std::vector<std::uint8_t>;

TEST(ClientRequestsConcurrencyTest, CallersFrameAndReceiverTogether) {
  Net::System::ThreadManager::Stop();
  TestPeer peer;
  peer.ReplyToIdentity(Bytes{0x02, 0x10, 0x27, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01}, false);
  peer.AnswerHeartbeats(true);
  ClientBase client;
  client.UseVentorThread = true;
  ASSERT_EQ(client.Connect("127.0.0.1", peer.Port())->Wait(std::chrono::seconds(10)),
            std::optional<bool>(true));

  constexpr int kThreads = 4;
  constexpr int kEach = 50;
  std::atomic<bool> stop{false};
  std::thread scheduler([&] {
    while (!stop.load()) {
      Net::System::ThreadManager::Event().UpdateEvent(1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  std::thread frames([&] {
    while (!stop.load()) {
      client.NetworkTick();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  std::mutex lock;
  std::vector<ClientBase::CallTask> results;
  std::vector<std::thread> callers;
  for (int t = 0; t < kThreads; ++t) {
    callers.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) {
        auto result = client.Call("Reply", -1, {Object(std::int32_t{i})});
        std::lock_guard guard(lock);
        results.push_back(result);
      }
    });
  }
  for (auto& c : callers) c.join();
  auto finished = [&] {
    int n = 0;
    for (const auto& r : results) n += r->IsCompleted() ? 1 : 0;
    return n;
  };
  // In batches, so the socket's buffer never overflows.
  constexpr int kBatch = 20;
  for (std::int32_t v = 0; v < kThreads * kEach; ++v) {
    const Net::Share::RPCModel call(NetCmd::CallRpc, std::string("Reply"), {Object(v)});
    const Bytes raw =
        TestPeer::RawRecord(NetCmd::CallRpc, Net::Serialize::NetConvert::Serialize(call));
    Bytes record{'D'};
    record.insert(record.end(), raw.begin() + 1, raw.end());
    peer.SendDatagram(TestPeer::Datagram(record));
    if ((v + 1) % kBatch == 0 &&
        !Net::Test::WaitUntil([&] { return finished() >= v + 1; },
                              [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); })) {
      ADD_FAILURE() << "replies up to " << v << " did not finish their requests";
      break;
    }
  }
  std::multiset<std::int32_t> values;
  for (const auto& r : results) {
    const auto task = r->Wait(std::chrono::milliseconds(0));
    if (task && (*task)->IsCompleted()) values.insert((*task)->model.pars.at(0).As<std::int32_t>());
  }
  for (std::int32_t v = 0; v < kThreads * kEach; ++v) EXPECT_EQ(values.count(v), 1u) << v;
  client.Close(false);
  stop.store(true);
  scheduler.join();
  frames.join();
}

}  // namespace ClientRequestsConcurrencyTest
