// The completion-based UDP transport over real sockets on 127.0.0.1, each
// case on both completion backends: io_uring (or its fallback) and epoll.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/support/LogRecorder.h"
#include "core/timing/ThreadManager.h"
#include "network/server/UdpServerIocp.h"
#include "network/share/NetCmd.h"
#include "network/support/TestPeer.h"
#include "platform/os/CompletionQueue.h"
#include "platform/os/IpEndPoint.h"
#include "platform/runtime/NamedThread.h"
#include "support/WaitUntil.h"

namespace {

using Net::Share::NetCmd;
using Net::Test::TestPeer;
using Bytes = std::vector<std::uint8_t>;
using Records = std::vector<TestPeer::Record>;
using Server = Net::Server::UdpServerIocp<>;

// Limit for one call of Got. LoggedIn makes two such calls, so a peer that gets no answer can take
// twice this long.
constexpr auto kDeadline = std::chrono::milliseconds(10000);

bool WaitFor(const std::function<bool()>& done) {
  return Net::Test::WaitUntil(done,
                              [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
}

int CountOf(const Records& records, std::uint8_t cmd) {
  return static_cast<int>(
      std::count_if(records.begin(), records.end(), [cmd](const auto& r) { return r.cmd == cmd; }));
}

// Waits until the peer holds at least n records of cmd. The count covers what the peer has stored
// so far, not new arrivals, so a second Identify is awaited with n = 2 and a case calls Clear
// before it counts afresh.
bool Got(const TestPeer& peer, std::uint8_t cmd, int n = 1) {
  return peer.WaitFor([&](const Records& r) { return CountOf(r, cmd) >= n; }, kDeadline);
}

bool HasThread(const Server& server, const std::string& name) {
  const auto names = server.ThreadNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

// A datagram of exactly `size` bytes: head, one record of command 11.
Bytes DatagramOf(std::size_t size) {
  // Bytes the head and an empty record take. The size asked for must not be smaller than this, or
  // the unsigned subtraction below wraps around.
  const std::size_t overhead = TestPeer::Datagram(TestPeer::RawRecord(NetCmd::OtherCmd, {})).size();
  std::size_t body = size - overhead;
  Bytes datagram;
  // The record's compact length grows with the body: shrink until it fits.
  do {
    // The first try assumes the length field is as short as for an empty body. If it needs two
    // bytes more, the datagram is two too long and two further passes each drop one body byte.
    datagram = TestPeer::Datagram(TestPeer::RawRecord(NetCmd::OtherCmd, Bytes(body, 0x5a)));
  } while (datagram.size() > size && body-- > 0);
  // Changes nothing when the loop ended on the exact size. It fills up with zeros when dropping
  // one body byte also shortened the length field, which turns one byte too many into one too few.
  datagram.resize(size, 0);
  return datagram;
}

// Runs a case once per backend parameter. Googletest builds a new fixture for each run, so a case
// starts with its own server object, while the environment variable and ThreadManager are shared
// by the whole process.
class UdpServerIocpTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    Net::System::ThreadManager::Stop();
    // An empty parameter removes the variable instead of leaving it alone, so a value inherited
    // from the shell cannot turn the default run into another backend. The server member exists by
    // now but is started in the test body, after this choice.
    if (GetParam()[0] == '\0')
      ::unsetenv(Net::Os::CompletionQueue::kBackendSetting);
    else
      ::setenv(Net::Os::CompletionQueue::kBackendSetting, GetParam(), 1);
    // Two threads, matching the IOCompletion0 and IOCompletion1 that the restart case looks for.
    server.MaxThread = 2;
  }
  void TearDown() override {
    // Also reached when a failed ASSERT leaves the test body early. After the restart case the
    // server is already closed, so Close has to accept a second call.
    server.Close();
    ::unsetenv(Net::Os::CompletionQueue::kBackendSetting);
  }
  Net::Os::IpEndPoint Endpoint() const { return Net::Os::IpEndPoint::Loopback(server.Port); }
  // A client the server accepted and logged in (its first request).
  std::unique_ptr<TestPeer> LoggedIn() {
    // The two requests are sent one after the other, with an Identify awaited after each. The
    // checks are EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
    auto peer = std::make_unique<TestPeer>();
    peer->Target(Endpoint());
    peer->SendRecord(NetCmd::SendHeartbeat, {});
    EXPECT_TRUE(Got(*peer, NetCmd::Identify));
    peer->SendRecord(NetCmd::OtherCmd, {});
    EXPECT_TRUE(Got(*peer, NetCmd::Identify, 2));
    return peer;
  }

  Server server;
};

TEST_P(UdpServerIocpTest, ClientsLogInAndGetTheirEchoesPlainAndReliable) {
  server.Start(0);
  ASSERT_NE(server.Port, 0);
  EXPECT_EQ(server.Port, server.Server->LocalEndPoint().Port) << "Port is the bound port";

  std::vector<std::unique_ptr<TestPeer>> peers;
  for (int i = 0; i < 3; ++i) peers.push_back(LoggedIn());
  EXPECT_EQ(server.OnlinePlayers(), 3);
  for (std::size_t i = 0; i < peers.size(); ++i) {
    SCOPED_TRACE(i);
    TestPeer& peer = *peers[i];
    // The first byte is the peer's index, so an echo that went to the wrong peer would not match.
    const Bytes body{static_cast<std::uint8_t>(i), 7, 8};
    peer.SendRecords(TestPeer::CallRecord(NetCmd::Local, body));
    peer.SendRecords(TestPeer::CallRecord(NetCmd::LocalRT, body), true);
    ASSERT_TRUE(Got(peer, NetCmd::Local));
    ASSERT_TRUE(Got(peer, NetCmd::LocalRT));
    const auto plain = peer.Records(NetCmd::Local).at(0);
    const auto reliable = peer.Records(NetCmd::LocalRT).at(0);
    EXPECT_EQ(plain.body, body);
    EXPECT_FALSE(plain.reliable);
    EXPECT_EQ(reliable.body, body);
    EXPECT_TRUE(reliable.reliable) << "through the player's channel";
  }

  // A burst in separate datagrams comes back whole and in order: one
  // receive at a time takes them off the socket, one queue sends them.
  TestPeer& peer = *peers.front();
  // Drops the Local echo from the loop above, which would otherwise count towards the burst and
  // shift its indexes by one.
  peer.Clear();
  constexpr int kBurst = 40;
  for (int i = 0; i < kBurst; ++i)
    peer.SendRecords(TestPeer::CallRecord(NetCmd::Local, {static_cast<std::uint8_t>(i)}));
  ASSERT_TRUE(Got(peer, NetCmd::Local, kBurst));
  const auto echoes = peer.Records(NetCmd::Local);
  for (int i = 0; i < kBurst; ++i)
    EXPECT_EQ(echoes.at(static_cast<std::size_t>(i)).body, Bytes{static_cast<std::uint8_t>(i)});
}

TEST_P(UdpServerIocpTest, CloseStopsTheCompletionThreadsAndASecondStartServesAgain) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    server.Start(0);
    ASSERT_TRUE(HasThread(server, "IOCompletion0"));
    ASSERT_TRUE(HasThread(server, "IOCompletion1"));
    // Made anew in each round, because the peer's target is taken from the port that this Start
    // bound.
    auto peer = LoggedIn();
    peer->SendRecords(TestPeer::CallRecord(NetCmd::Local, {1}));
    ASSERT_TRUE(Got(*peer, NetCmd::Local));
    server.Close();
    EXPECT_FALSE(HasThread(server, "IOCompletion0"));
    EXPECT_FALSE(HasThread(server, "IOCompletion1"));
    // The server's own list could be emptied while a thread still runs, so the names are looked up
    // outside the server as well.
    EXPECT_FALSE(Net::Rt::NamedThread::Exists("IOCompletion0"));
    EXPECT_FALSE(Net::Rt::NamedThread::Exists("IOCompletion1"));
    EXPECT_FALSE(server.Server) << "the socket is closed";
  }
}

TEST_P(UdpServerIocpTest, TheLargestDatagramIsSentAndOneByteMoreIsRefused) {
  server.Start(0);
  auto peer = LoggedIn();
  auto player = server[Net::Os::IpEndPoint::Loopback(peer->Port())];
  // Set up before the sends, so the count of refusals starts at zero and the text of this player
  // is what is counted.
  Net::Test::LogRecorder log;
  const std::string refused = "[" + player->ToString() + "] 数据太大! 请使用SendRT";

  const Bytes largest = DatagramOf(65506);
  ASSERT_EQ(largest.size(), 65506u);
  peer->Clear();
  server.SendByteData(player, largest, false);
  ASSERT_TRUE(WaitFor([&] {
    for (const Bytes& d : peer->Datagrams())
      if (d.size() == largest.size()) return true;
    return false;
  }));
  const auto datagrams = peer->Datagrams();
  EXPECT_TRUE(std::find(datagrams.begin(), datagrams.end(), largest) != datagrams.end());
  EXPECT_EQ(log.CountStartingWith(refused), 0);

  server.SendByteData(player, DatagramOf(65507), false);
  ASSERT_TRUE(WaitFor([&] { return log.CountStartingWith(refused) == 1; }));
  // A later small one overtakes nothing: the big one never left.
  peer->SendRecords(TestPeer::CallRecord(NetCmd::Local, {3}));
  ASSERT_TRUE(Got(*peer, NetCmd::Local));
  // Covers what arrived since Clear, so a datagram of 65507 bytes that slipped out beside the log
  // entry would show here.
  for (const Bytes& d : peer->Datagrams()) EXPECT_LE(d.size(), 65506u);
}

INSTANTIATE_TEST_SUITE_P(Backends, UdpServerIocpTest, ::testing::Values("", "epoll"),
                         [](const auto& backend) {
                           // Googletest does not allow an empty name suffix, so the empty
                           // parameter needs a word of its own.
                           return std::string(backend.param[0] == '\0' ? "Default" : backend.param);
                         });

}  // namespace
