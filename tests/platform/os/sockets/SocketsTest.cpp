#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/IpEndPoint.h"
#include "platform/os/OpenFileLimit.h"
#include "platform/os/SocketException.h"
#include "platform/os/TcpListener.h"
#include "platform/os/TcpSocket.h"
#include "platform/os/UdpSocket.h"

namespace {

using namespace Net::Os;

TEST(UdpSocketTest, DatagramsTravelWholeBetweenTwoBoundSockets) {
  UdpSocket a, b;
  a.Bind(IpEndPoint::Loopback(0));
  b.Bind(IpEndPoint::Loopback(0));
  const IpEndPoint to = b.LocalEndPoint();
  ASSERT_NE(to.Port, 0);
  EXPECT_EQ(to.AddressText(), "127.0.0.1");

  const std::vector<std::uint8_t> sent = {1, 2, 3, 4, 5};
  EXPECT_EQ(a.SendTo(sent.data(), 5, to), 5);
  ASSERT_TRUE(b.Poll(false, 10'000'000));
  std::vector<std::uint8_t> got(64);
  IpEndPoint from;
  ASSERT_EQ(b.ReceiveFrom(got.data(), 64, from), 5);
  got.resize(5);
  EXPECT_EQ(got, sent);
  EXPECT_EQ(from, a.LocalEndPoint());

  // Connected form, and a non-blocking read with nothing waiting.
  b.Connect(a.LocalEndPoint());
  EXPECT_EQ(b.Send(sent.data(), 3), 3);
  ASSERT_TRUE(a.Poll(false, 10'000'000));
  EXPECT_EQ(a.ReceiveFrom(got.data(), 64, from), 3);
  a.SetNonBlocking(true);
  EXPECT_EQ(a.Receive(got.data(), 64), -1);
}

// A blocking socket's TryReceiveFrom returns at once, so threads sharing the
// socket never wait on a datagram another one took.
TEST(UdpSocketTest, TryReceiveFromNeverWaitsEvenOnABlockingSocket) {
  UdpSocket a, b;
  a.Bind(IpEndPoint::Loopback(0));
  b.Bind(IpEndPoint::Loopback(0));
  std::vector<std::uint8_t> got(64);
  IpEndPoint from;
  EXPECT_EQ(b.TryReceiveFrom(got.data(), 64, from), -1);
  const std::vector<std::uint8_t> sent = {9, 8, 7};
  ASSERT_EQ(a.SendTo(sent.data(), 3, b.LocalEndPoint()), 3);
  ASSERT_TRUE(b.Poll(false, 10'000'000));
  EXPECT_EQ(b.TryReceiveFrom(got.data(), 64, from), 3);
  EXPECT_EQ(from, a.LocalEndPoint());
  EXPECT_EQ(b.TryReceiveFrom(got.data(), 64, from), -1);
}

TEST(SocketExceptionTest, FailuresCarryTheSystemText) {
  UdpSocket a, b;
  a.Bind(IpEndPoint::Loopback(0));
  try {
    b.Bind(a.LocalEndPoint());
    FAIL() << "a second bind of one port must fail";
  } catch (const SocketException& e) {
    EXPECT_EQ(e.ErrorCode(), EADDRINUSE);
    EXPECT_NE(std::string(e.what()).find("Address already in use"), std::string::npos) << e.what();
    EXPECT_STREQ(e.KindName(), "System.Net.Sockets.SocketException");
  }
  EXPECT_THROW(IpEndPoint::Parse("300.1.1.1", 5), SocketException);
  EXPECT_EQ(IpEndPoint::Parse("1.2.3.4", 5).AddressValue(), 0x04030201u);  // first octet lowest

  TcpListener listener(IpEndPoint::Loopback(0));
  const IpEndPoint port = listener.LocalEndPoint();
  listener.Close();
  TcpSocket refused;
  EXPECT_THROW(refused.Connect(port), SocketException);
}

TEST(TcpSocketTest, AcceptedStreamCarriesBytesBothWaysAndReportsTheClose) {
  TcpListener listener(IpEndPoint::Loopback(0));
  TcpSocket client;
  client.Connect(listener.LocalEndPoint());
  client.SetNoDelay(true);
  ASSERT_TRUE(listener.Poll(10'000'000));
  TcpSocket server = listener.Accept();
  EXPECT_EQ(server.RemoteEndPoint(), client.LocalEndPoint());

  std::vector<std::uint8_t> big(300'000);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 7);
  client.SendAll(big.data(), static_cast<int>(big.size()));
  client.ShutdownSend();

  std::vector<std::uint8_t> got;
  std::uint8_t chunk[4096];
  for (;;) {
    const int n = server.Receive(chunk, sizeof chunk);
    ASSERT_GE(n, 0);
    if (n == 0) break;  // the peer's end of stream
    got.insert(got.end(), chunk, chunk + n);
  }
  EXPECT_EQ(got, big);

  const std::uint8_t reply[] = {9, 8};
  server.SendAll(reply, 2);
  ASSERT_TRUE(client.Poll(false, 10'000'000));
  EXPECT_EQ(client.Receive(chunk, sizeof chunk), 2);
  server.Close();
  ASSERT_TRUE(client.Poll(false, 10'000'000));
  EXPECT_EQ(client.Receive(chunk, sizeof chunk), 0);
}

TEST(TcpSocketTest, TryCallsNeverWaitOnABlockingSocketAndShutdownEndsBothWays) {
  TcpListener listener(IpEndPoint::Loopback(0));
  std::optional<TcpSocket> accepted;
  EXPECT_EQ(listener.TryAccept(accepted), TcpListener::AcceptStatus::None);
  EXPECT_FALSE(accepted.has_value());
  TcpSocket client;
  client.Connect(listener.LocalEndPoint());
  ASSERT_TRUE(listener.Poll(10'000'000));
  ASSERT_EQ(listener.TryAccept(accepted), TcpListener::AcceptStatus::Accepted);
  TcpSocket server = std::move(*accepted);

  std::uint8_t chunk[4096];
  EXPECT_EQ(server.TryReceive(chunk, sizeof chunk), -1);
  // Fill the path until the socket takes no more, without ever blocking.
  std::vector<std::uint8_t> block(1 << 16, 0x5A);
  long long queued = 0;
  for (;;) {
    const int sent = client.TrySend(block.data(), static_cast<int>(block.size()));
    if (sent < 0) break;
    queued += sent;
  }
  EXPECT_GT(queued, 0);

  server.Shutdown();
  server.Shutdown();  // twice is no failure
  ASSERT_TRUE(client.Poll(false, 10'000'000));
  EXPECT_EQ(client.TryReceive(chunk, sizeof chunk), 0);
  // Writing to a peer that shut down fails with the system's text, and
  // without a SIGPIPE that would end the process.
  EXPECT_THROW(
      {
        for (int i = 0; i < 1000; ++i) {
          client.TrySend(block.data(), static_cast<int>(block.size()));
          client.Poll(true, 10'000);
        }
      },
      SocketException);
}

TEST(UdpSocketTest, TryCallsNeverWaitAndTheReceiveBufferIsRaisedBestEffort) {
  UdpSocket a, b;
  a.Bind(IpEndPoint::Loopback(0));
  b.Bind(IpEndPoint::Loopback(0));
  std::uint8_t buffer[16];
  IpEndPoint from;
  EXPECT_EQ(b.TryReceiveFrom(buffer, sizeof buffer, from), -1);
  const std::uint8_t byte = 3;
  EXPECT_EQ(a.TrySendTo(&byte, 1, b.LocalEndPoint()), 1);
  ASSERT_TRUE(b.Poll(false, 10'000'000));
  EXPECT_EQ(b.TryReceiveFrom(buffer, sizeof buffer, from), 1);
  EXPECT_EQ(from, a.LocalEndPoint());

  const int before = b.ReceiveBufferSize();
  const int after = b.RaiseReceiveBuffer(before * 4);
  EXPECT_GE(after, before);
  EXPECT_EQ(after, b.ReceiveBufferSize());
  // A request below the present size leaves it.
  EXPECT_EQ(b.RaiseReceiveBuffer(1), after);
}

// Restores the process's descriptor limit and closes the filler descriptors.
struct DescriptorLimitGuard {
  rlimit saved{};
  std::vector<int> fillers;
  DescriptorLimitGuard() { getrlimit(RLIMIT_NOFILE, &saved); }
  ~DescriptorLimitGuard() {
    for (int fd : fillers) ::close(fd);
    setrlimit(RLIMIT_NOFILE, &saved);
  }
};

TEST(TcpListenerTest, OutOfDescriptorsIsReportedApartAndRaisingTheLimitLetsTheAcceptThrough) {
  DescriptorLimitGuard guard;
  TcpListener listener(IpEndPoint::Loopback(0));
  TcpSocket client;
  client.Connect(listener.LocalEndPoint());
  ASSERT_TRUE(listener.Poll(10'000'000));

  // Every descriptor below a lowered limit in use.
  const int probe = ::dup(0);
  ASSERT_GE(probe, 0);
  guard.fillers.push_back(probe);
  rlimit low = guard.saved;
  low.rlim_cur = static_cast<rlim_t>(probe + 1);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  for (int fd; (fd = ::dup(0)) >= 0;) guard.fillers.push_back(fd);
  ASSERT_EQ(errno, EMFILE);
  EXPECT_EQ(OpenFileLimit::Current(), probe + 1);

  std::optional<TcpSocket> accepted;
  EXPECT_EQ(listener.TryAccept(accepted), TcpListener::AcceptStatus::DescriptorLimit);
  EXPECT_FALSE(accepted.has_value());

  // The connection waited in the backlog meanwhile.
  EXPECT_GT(OpenFileLimit::Raise(), probe + 1);
  EXPECT_EQ(listener.TryAccept(accepted), TcpListener::AcceptStatus::Accepted);
  ASSERT_TRUE(accepted.has_value());
  EXPECT_EQ(accepted->RemoteEndPoint(), client.LocalEndPoint());

  // What a blocking Accept throws for it tells the same apart.
  EXPECT_TRUE(SocketException(EMFILE, "accept").IsDescriptorLimit());
  EXPECT_TRUE(SocketException(ENFILE, "accept").IsDescriptorLimit());
  EXPECT_FALSE(SocketException(ECONNRESET, "accept").IsDescriptorLimit());
}

TEST(TcpSocketTest, ConnectWithoutWaitingCompletesOrReportsTheRefusal) {
  using Net::Os::IpEndPoint;
  Net::Os::TcpListener listener(IpEndPoint::Loopback(0));
  const IpEndPoint at = IpEndPoint::Loopback(listener.LocalEndPoint().Port);
  Net::Os::TcpSocket socket;
  if (!socket.BeginConnect(at)) {
    ASSERT_TRUE(socket.Poll(true, 10'000'000));
    socket.FinishConnect();
  }
  EXPECT_EQ(socket.RemoteEndPoint(), at);
  listener.Close();
  // Nobody listens there now: the refusal comes at once or after the poll.
  Net::Os::TcpSocket refused;
  EXPECT_THROW(
      {
        if (!refused.BeginConnect(at)) {
          ASSERT_TRUE(refused.Poll(true, 10'000'000));
          refused.FinishConnect();
        }
      },
      Net::Os::SocketException);
}

}  // namespace
