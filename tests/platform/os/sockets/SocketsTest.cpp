#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/os/IpEndPoint.h"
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

}  // namespace
