// The datagram transport against the scripted UDP peer and its kernel: the
// reliable identity reply, a peer-address request through the kernel, and
// the kernel settings the client forwards. LAN discovery against a socket
// of the test's own on 127.0.0.1: the probe's bytes, an IPv4 answer, and a
// search that hears only non-IPv4 answers ending at 5,000 ms on a
// ManualClock.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/support/LogRecorder.h"
#include "core/timing/ThreadManager.h"
#include "network/client/DiscoveryAnswer.h"
#include "network/client/UdpClient.h"
#include "network/share/NetCmd.h"
#include "network/support/TestPeer.h"
#include "platform/os/UdpSocket.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/ManualClock.h"
#include "support/WaitUntil.h"

namespace UdpClientTransportTest {

using Net::Client::UdpClient;
using Net::Share::FlowControlMode;
using Net::Share::NetCmd;
using Net::Test::TestPeer;
using Bytes = std::vector<std::uint8_t>;

const Bytes kReply{0x02, 0x10, 0x27, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01};

class TestClient : public UdpClient {
 public:
  void Flush() { SendDirect(); }
};

Bytes Utf16(const std::u16string& text) {
  Bytes out;
  for (const char16_t unit : text) {
    out.push_back(static_cast<std::uint8_t>(unit));
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return out;
}

TEST(UdpClientTest, GetP2PLeavesThroughTheKernelAsCommand28) {
  Net::System::ThreadManager::Stop();
  TestPeer peer;
  peer.ReplyToIdentity(kReply, true);
  TestClient client;
  ASSERT_EQ(client.Connect("127.0.0.1", peer.Port())->Wait(std::chrono::seconds(20)),
            std::optional<bool>(true));
  EXPECT_EQ(client.UID(), 10000);
  client.GetP2P(10001);
  ASSERT_TRUE(Net::Test::WaitUntil(
      [&] {
        for (const auto& r : peer.Records(NetCmd::P2P))
          if (r.reliable && r.body == Bytes{17, 39, 0, 0}) return true;
        return false;
      },
      [&] { client.Flush(); }));
}

TEST(UdpClientTest, KernelSettingsAreTheClients) {
  TestClient client;
  const auto kernel = client.Lumo();
  ASSERT_NE(kernel, nullptr);
  client.MTU(1200);
  client.RTO(250);
  client.MTPS(4096);
  client.FlowControl(FlowControlMode::Quick);
  EXPECT_EQ(kernel->MTU(), 1200);
  EXPECT_EQ(client.MTU(), 1200);
  EXPECT_EQ(kernel->RTO(), 250);
  EXPECT_EQ(kernel->MTPS(), 4096);
  EXPECT_EQ(kernel->FlowControl(), FlowControlMode::Quick);
  // A value the kernel cannot hold is refused whole, not cut to 16 bits.
  EXPECT_THROW(client.MTU(65536 + 1200), Net::Rt::ArgumentOutOfRangeException);
  EXPECT_EQ(client.MTU(), 1200);
  bool called = false;
  client.OnRevdRTProgress([&](const Net::Share::RTProgress&) { called = true; });
  ASSERT_TRUE(kernel->OnRevdProgress());
  kernel->OnRevdProgress()(Net::Share::RTProgress());
  EXPECT_TRUE(called);
}

TEST(UdpClientTest, ConnectOverAGivenSocketThatIsNotConnectedDropsIt) {
  Net::System::ThreadManager::Stop();
  TestClient client;
  Net::Test::LogRecorder log;
  client.Client(std::make_shared<Net::Os::UdpSocket>());
  std::optional<bool> result;
  bool lost = false;
  client.OnConnectLostHandle.Add([&] { lost = true; });
  auto task = client.Connect("127.0.0.1", 9, [&](bool ok) { result = ok; });
  EXPECT_EQ(task->Wait(std::chrono::milliseconds(0)), std::optional<bool>(false));
  EXPECT_EQ(result, std::optional<bool>(false));  // on the calling thread
  EXPECT_EQ(client.Client(), nullptr);
  EXPECT_EQ(client.NetworkState(), Net::Share::NetworkState::ConnectLost);
  bool logged = false;
  for (const auto& t : log.Texts()) logged = logged || t == "服务器连接中断!";
  EXPECT_TRUE(logged);
  client.NetworkTick();
  EXPECT_TRUE(lost);
  client.Close(false);
}

TEST(DiscoveryAnswerTest, OnlyADottedQuadInUtf16IsAnAnswer) {
  struct Row {
    Bytes datagram;
    std::optional<std::string> address;
  };
  const Row rows[] = {
      {Utf16(u"127.0.0.1"), "127.0.0.1"},
      {Utf16(u"255.255.255.255"), "255.255.255.255"},
      {Utf16(u"::1"), std::nullopt},                  // another family's form
      {Utf16(u"fe80::1"), std::nullopt},              // likewise
      {Utf16(u"1.2.3"), std::nullopt},                // three parts
      {Utf16(u"01.2.3.4"), std::nullopt},             // not the address's own text
      {Utf16(u"127.0.0.1x"), std::nullopt},           // trailing text
      {Bytes{'1', 0, '.'}, std::nullopt},             // odd length
      {Bytes{}, std::nullopt},                        // empty
      {Utf16(u"1111.1111.1111.1111"), std::nullopt},  // longer than any address
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.datagram.begin(), row.datagram.end()));
    EXPECT_EQ(Net::Client::DiscoveryAnswer::Parse(row.datagram.data(), row.datagram.size()),
              row.address);
  }
}

class DiscoveryTest : public ::testing::Test {
 protected:
  DiscoveryTest() {
    server.Bind(Net::Os::IpEndPoint::Loopback(0));
    client.BroadcastHost = "127.0.0.1";
  }

  // Waits for one probe and answers it; the probe's bytes.
  Bytes AnswerProbe(const Bytes& answer) {
    Bytes buffer(2048);
    int n = -1;
    Net::Os::IpEndPoint from;
    EXPECT_TRUE(Net::Test::WaitUntil([&] { return n > 0; },
                                     [&] {
                                       if (server.Poll(false, 1000))
                                         n = server.ReceiveFrom(
                                             buffer.data(), static_cast<int>(buffer.size()), from);
                                     }));
    if (n <= 0) return {};
    server.SendTo(answer.data(), static_cast<int>(answer.size()), from);
    return Bytes(buffer.begin(), buffer.begin() + n);
  }

  Net::Os::UdpSocket server;
  TestClient client;
  std::optional<std::pair<bool, std::string>> outcome;
  std::function<void(bool, const std::string&)> record = [this](bool found,
                                                                const std::string& text) {
    outcome = {found, text};
  };
};

TEST_F(DiscoveryTest, TheProbeIsOneDatagramWithAnEmptyBroadcastRecordAndFindsTheServer) {
  auto task = client.Broadcast(server.LocalEndPoint().Port, record);
  EXPECT_EQ(AnswerProbe(Utf16(u"127.0.0.1")), (Bytes{0x7E, 0x4A, 0x14, 0x00}));
  EXPECT_EQ(task->Wait(std::chrono::seconds(20)), std::optional<bool>(true));
  client.NetworkTick();
  ASSERT_TRUE(outcome);
  EXPECT_TRUE(outcome->first);
  EXPECT_EQ(outcome->second, "127.0.0.1");
}

TEST_F(DiscoveryTest, NonIpv4AnswersAreIgnoredUntilTheTimeOut) {
  auto clock = std::make_shared<Net::Rt::ManualClock>(0xFFFFF000u);
  Net::Rt::ScopedClock scoped(clock);
  auto task = client.Broadcast(server.LocalEndPoint().Port, record);
  AnswerProbe(Utf16(u"::1"));
  clock->Advance(4999);
  // A second probe after the first second, answered with noise again.
  AnswerProbe(Bytes{0xFF, 0xFE, 0x00});
  EXPECT_FALSE(task->IsCompleted());
  std::uint32_t advanced = 4999;
  Net::Test::WaitUntil([&] { return task->IsCompleted(); },
                       [&] {
                         clock->Advance(100);
                         advanced += 100;
                       });
  EXPECT_GE(advanced, 5000u);
  EXPECT_EQ(task->Wait(std::chrono::seconds(10)), std::optional<bool>(false));
  client.NetworkTick();
  ASSERT_TRUE(outcome);
  EXPECT_FALSE(outcome->first);
  EXPECT_NE(outcome->second.find("receive"), std::string::npos);
}

}  // namespace UdpClientTransportTest
