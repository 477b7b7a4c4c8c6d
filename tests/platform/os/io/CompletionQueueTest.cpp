#include "platform/os/CompletionQueue.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "IoTestSupport.h"
#include "platform/os/DatagramRecord.h"
#include "platform/os/IpEndPoint.h"
#include "platform/os/SocketException.h"
#include "platform/os/TcpListener.h"
#include "platform/os/TcpSocket.h"
#include "platform/os/UdpSocket.h"
#include "support/WaitUntil.h"

namespace {

using namespace Net::Os;

// A datagram sent now stays in the socket: no receive of a queue takes it.
void ExpectDatagramStaysInSocket(UdpSocket& socket) {
  UdpSocket peer;
  const std::uint8_t byte = 5;
  peer.SendTo(&byte, 1, socket.LocalEndPoint());
  ASSERT_TRUE(socket.Poll(false, 10'000'000));
  std::uint8_t got = 0;
  IpEndPoint from;
  EXPECT_EQ(socket.TryReceiveFrom(&got, 1, from), 1);
  EXPECT_EQ(got, 5);
}

class CompletionQueueTest : public Net::Test::CompletionQueueFixture {
 protected:
  // Reaps until the completion tagged `tag` comes (others are kept).
  Completion Await(std::uint64_t tag) {
    for (auto it = reaped_.begin(); it != reaped_.end(); ++it) {
      if (it->UserData == tag) {
        const Completion found = *it;
        reaped_.erase(it);
        return found;
      }
    }
    Completion found{tag, -EINPROGRESS};
    const bool came = Net::Test::WaitUntil([&] { return found.Result != -EINPROGRESS; },
                                           [&] {
                                             Completion batch[8];
                                             const int n = queue_->Reap(batch, 100);
                                             for (int i = 0; i < n; ++i) {
                                               if (batch[i].UserData == tag)
                                                 found = batch[i];
                                               else
                                                 reaped_.push_back(batch[i]);
                                             }
                                           });
    EXPECT_TRUE(came) << "no completion for " << tag;
    return found;
  }

  std::vector<Completion> reaped_;
};

TEST_P(CompletionQueueTest, AcceptsReceivesAndSendsOnAStream) {
  TcpListener listener(IpEndPoint::Loopback(0));
  ASSERT_TRUE(queue_->SubmitAccept(listener.Fd(), 1));
  EXPECT_EQ(queue_->InFlight(), 1);
  TcpSocket client;
  client.Connect(listener.LocalEndPoint());
  const Completion accepted = Await(1);
  ASSERT_GE(accepted.Result, 0) << std::strerror(-accepted.Result);
  TcpSocket server = TcpSocket::Adopt(accepted.Result);
  EXPECT_EQ(server.RemoteEndPoint(), client.LocalEndPoint());

  std::uint8_t buffer[64];
  ASSERT_TRUE(queue_->SubmitReceive(server.Fd(), buffer, sizeof buffer, 2));
  const std::uint8_t hello[5] = {'h', 'e', 'l', 'l', 'o'};
  client.SendAll(hello, 5);
  const Completion got = Await(2);
  ASSERT_EQ(got.Result, 5);
  EXPECT_EQ(std::memcmp(buffer, hello, 5), 0);

  const std::uint8_t reply[3] = {9, 8, 7};
  ASSERT_TRUE(queue_->SubmitSend(server.Fd(), reply, 3, 3));
  EXPECT_EQ(Await(3).Result, 3);
  std::uint8_t back[8];
  int total = 0;
  while (total < 3) {
    const int n = client.Receive(back + total, 8 - total);
    ASSERT_GT(n, 0);
    total += n;
  }
  EXPECT_EQ(std::memcmp(back, reply, 3), 0);

  // The peer's close completes the next receive with 0 bytes.
  ASSERT_TRUE(queue_->SubmitReceive(server.Fd(), buffer, sizeof buffer, 4));
  client.Close();
  EXPECT_EQ(Await(4).Result, 0);
  EXPECT_EQ(queue_->InFlight(), 0);
}

TEST_P(CompletionQueueTest, DatagramsCarryTheirPeerBothWays) {
  UdpSocket server, peer;
  server.Bind(IpEndPoint::Loopback(0));
  peer.Bind(IpEndPoint::Loopback(0));
  DatagramRecord in, out(2048);
  ASSERT_TRUE(queue_->SubmitReceiveFrom(server.Fd(), in, 10));
  std::vector<std::uint8_t> datagram(1200);
  for (std::size_t i = 0; i < datagram.size(); ++i) datagram[i] = static_cast<std::uint8_t>(i);
  peer.SendTo(datagram.data(), static_cast<int>(datagram.size()), server.LocalEndPoint());
  const Completion got = Await(10);
  ASSERT_EQ(got.Result, 1200);
  in.SetLength(got.Result);
  EXPECT_EQ(in.Peer(), peer.LocalEndPoint());
  EXPECT_EQ(std::vector<std::uint8_t>(in.Data(), in.Data() + in.Length()), datagram);

  std::memcpy(out.Data(), datagram.data(), 100);
  out.SetLength(100);
  out.SetPeer(in.Peer());
  ASSERT_TRUE(queue_->SubmitSendTo(server.Fd(), out, 11));
  EXPECT_EQ(Await(11).Result, 100);
  ASSERT_TRUE(peer.Poll(false, 10'000'000));
  std::uint8_t back[2048];
  IpEndPoint from;
  EXPECT_EQ(peer.ReceiveFrom(back, sizeof back, from), 100);
  EXPECT_EQ(from, server.LocalEndPoint());
  EXPECT_EQ(std::memcmp(back, datagram.data(), 100), 0);
}

TEST_P(CompletionQueueTest, CancelEndsTheSocketsOperationsAndStopEndsTheRest) {
  Net::Test::TcpPair tcp;
  TcpListener& listener = tcp.listener;
  TcpSocket& server = tcp.server;
  UdpSocket udp;
  udp.Bind(IpEndPoint::Loopback(0));

  std::uint8_t buffer[16];
  DatagramRecord record;
  ASSERT_TRUE(queue_->SubmitReceive(server.Fd(), buffer, sizeof buffer, 1));
  ASSERT_TRUE(queue_->SubmitReceiveFrom(udp.Fd(), record, 2));
  ASSERT_TRUE(queue_->SubmitAccept(listener.Fd(), 3));
  EXPECT_EQ(queue_->InFlight(), 3);

  queue_->Cancel(server.Fd());
  EXPECT_EQ(Await(1).Result, -ECANCELED);
  EXPECT_EQ(queue_->InFlight(), 2);

  queue_->Stop();
  queue_->Stop();
  EXPECT_EQ(Await(2).Result, -ECANCELED);
  EXPECT_EQ(Await(3).Result, -ECANCELED);
  EXPECT_EQ(queue_->InFlight(), 0);
  EXPECT_FALSE(queue_->SubmitReceive(server.Fd(), buffer, sizeof buffer, 4));
  EXPECT_EQ(queue_->InFlight(), 0);
  Completion none[4];
  EXPECT_EQ(queue_->Reap(none, 0), 0);

  // The cancelled receive took nothing.
  ExpectDatagramStaysInSocket(udp);
}

TEST_P(CompletionQueueTest, DestroyingTheQueueWaitsOutWhatIsInFlight) {
  UdpSocket udp;
  udp.Bind(IpEndPoint::Loopback(0));
  auto record = std::make_unique<DatagramRecord>();
  ASSERT_TRUE(queue_->SubmitReceiveFrom(udp.Fd(), *record, 1));
  queue_.reset();
  record.reset();
  // The receive is gone with the queue.
  ExpectDatagramStaysInSocket(udp);
}

INSTANTIATE_TEST_SUITE_P(Backends, CompletionQueueTest, Net::Test::kBothBackends,
                         Net::Test::BackendName);

TEST(CompletionQueueSettingTest, TheSettingPicksEpollAndTheDefaultStartsOneBackend) {
  const char* previous = std::getenv(CompletionQueue::kBackendSetting);
  const std::string saved = previous != nullptr ? previous : "";
  ::setenv(CompletionQueue::kBackendSetting, "epoll", 1);
  EXPECT_EQ(CompletionQueue::Create()->Backend(), IoBackend::Epoll);
  ::unsetenv(CompletionQueue::kBackendSetting);
  // io_uring where it starts, epoll otherwise: either way a working queue.
  const std::unique_ptr<CompletionQueue> chosen = CompletionQueue::Create();
  Completion none[1];
  EXPECT_EQ(chosen->Reap(none, 0), 0);
  if (previous != nullptr) ::setenv(CompletionQueue::kBackendSetting, saved.c_str(), 1);
}

}  // namespace
