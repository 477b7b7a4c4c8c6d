/*
 * Checks the port queries against sockets that the test itself holds open, and the host address
 * lookup against the form of dotted IPv4 text.
 */
#include "network/server/NetPort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/os/IpEndPoint.h"
#include "platform/os/TcpListener.h"
#include "platform/os/UdpSocket.h"

namespace {

using Net::Server::NetPort;

bool Contains(const std::vector<std::int32_t>& ports, std::int32_t port) {
  return std::find(ports.begin(), ports.end(), port) != ports.end();
}

TEST(NetPortTest, PortsHeldByListenersAreInUse) {
  // Port 0 lets the system choose a free port, so the test does not depend on a fixed number; the
  // real one is read back below. Both sockets stay open until the test ends, which keeps their
  // ports in use for every query.
  Net::Os::TcpListener tcp(Net::Os::IpEndPoint::Loopback(0));
  Net::Os::UdpSocket udp;
  udp.Bind(Net::Os::IpEndPoint::Loopback(0));
  const std::int32_t tcpPort = tcp.LocalEndPoint().Port;
  const std::int32_t udpPort = udp.LocalEndPoint().Port;
  const auto used = NetPort::PortIsUsed();
  EXPECT_TRUE(Contains(used, tcpPort));
  EXPECT_TRUE(Contains(used, udpPort));
  EXPECT_FALSE(NetPort::PortIsAvailable(tcpPort));
  EXPECT_FALSE(NetPort::PortIsAvailable(udpPort));
  // The upper bound is exclusive: this range holds just tcpPort, which is taken, so the result is
  // -1.
  EXPECT_EQ(NetPort::GetFirstAvailablePort(tcpPort, tcpPort + 1), -1);
  EXPECT_EQ(NetPort::GetFirstAvailablePort(tcpPort, tcpPort), -1) << "an empty range";
  const auto free = NetPort::GetFirstAvailablePort(1024, 65535);
  EXPECT_GE(free, 1024);
  EXPECT_FALSE(Contains(used, free));
}

TEST(NetPortTest, TheHostsAddressIsDottedTextOrEmpty) {
  const std::string ip = NetPort::GetIP();
  if (ip.empty()) GTEST_SKIP() << "the host name has no IPv4 address here";
  EXPECT_NO_THROW(Net::Os::IpEndPoint::Parse(ip, 0));
  EXPECT_EQ(std::count(ip.begin(), ip.end(), '.'), 3);
}

}  // namespace
