/*
 * Answers port queries from the machine's socket tables, read anew on each call, so a result
 * describes that moment only and reserves nothing.
 */
#include "network/server/NetPort.h"

#include <algorithm>

#include "platform/os/SocketTable.h"

namespace Net::Server {

std::int32_t NetPort::GetFirstAvailablePort(std::int32_t startPort, std::int32_t MaxPort) {
  // One reading serves the whole range.
  const std::vector<std::int32_t> used = PortIsUsed();
  // MaxPort itself is not tried: from 8000 to 8002 with 8000 and 8001 in use, the result is -1, as
  // for an empty range.
  for (std::int32_t p = startPort; p < MaxPort; ++p)
    if (std::find(used.begin(), used.end(), p) == used.end()) return p;
  return -1;
}

bool NetPort::PortIsAvailable(std::int32_t port) {
  const std::vector<std::int32_t> used = PortIsUsed();
  return std::find(used.begin(), used.end(), port) == used.end();
}

std::vector<std::int32_t> NetPort::PortIsUsed() {
  std::vector<std::int32_t> ports;
  for (auto list : {Os::SocketTable::TcpListenerPorts(), Os::SocketTable::UdpListenerPorts(),
                    Os::SocketTable::TcpConnectionPorts()})
    ports.insert(ports.end(), list.begin(), list.end());
  return ports;
}

std::string NetPort::GetIP() {
  const auto addresses = Os::SocketTable::HostAddresses();
  return addresses.empty() ? std::string() : addresses.front();
}

}  // namespace Net::Server
