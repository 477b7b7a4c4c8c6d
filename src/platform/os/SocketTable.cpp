/*
 * Reads port numbers out of the kernel's text tables and looks up the host name's IPv4 addresses.
 * The three port methods share one parser and differ in the tables they name and the states they
 * accept. Results keep the table order and may repeat a port, for instance one that both the IPv4
 * and the IPv6 table list.
 */
#include "platform/os/SocketTable.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <fstream>
#include <sstream>

namespace Net::Os {

namespace {

// The tables print the state in hexadecimal; 0A is TCP's LISTEN.
constexpr const char* kListenState = "0A";

// Local ports of the entries of the given tables; `listen` picks LISTEN
// entries, `connected` the others, both for UDP.
std::vector<std::uint16_t> Ports(std::initializer_list<const char*> files, bool listen,
                                 bool connected) {
  std::vector<std::uint16_t> ports;
  for (const char* file : files) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string slot, local, remote, state;
      if (!(fields >> slot >> local >> remote >> state)) continue;
      const bool isListen = state == kListenState;
      if ((isListen && !listen) || (!isListen && !connected)) continue;
      const auto colon = local.rfind(':');
      if (colon == std::string::npos) continue;
      unsigned value = 0;
      const char* first = local.data() + colon + 1;
      const char* last = local.data() + local.size();
      // A local field 0100007F:1F90 leaves 1F90, which is port 8080; trailing characters or a
      // value above FFFF drop the entry.
      auto [end, error] = std::from_chars(first, last, value, 16);
      if (error != std::errc() || end != last || value > 0xFFFF) continue;
      ports.push_back(static_cast<std::uint16_t>(value));
    }
  }
  return ports;
}

}  // namespace

std::vector<std::uint16_t> SocketTable::TcpListenerPorts() {
  return Ports({"/proc/net/tcp", "/proc/net/tcp6"}, true, false);
}

std::vector<std::uint16_t> SocketTable::UdpListenerPorts() {
  // UDP has no LISTEN state, so both kinds are taken.
  return Ports({"/proc/net/udp", "/proc/net/udp6"}, true, true);
}

std::vector<std::uint16_t> SocketTable::TcpConnectionPorts() {
  return Ports({"/proc/net/tcp", "/proc/net/tcp6"}, false, true);
}

std::vector<std::string> SocketTable::HostAddresses() {
  std::vector<std::string> addresses;
  char name[256] = {};
  // The spare last byte keeps the name terminated even if it is cut.
  if (::gethostname(name, sizeof name - 1) != 0) return addresses;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  // One socket type, or the resolver may list each address once per type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  if (::getaddrinfo(name, nullptr, &hints, &list) != 0) return addresses;
  for (addrinfo* a = list; a != nullptr; a = a->ai_next) {
    char text[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
    if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) != nullptr)
      addresses.emplace_back(text);
  }
  ::freeaddrinfo(list);
  return addresses;
}

}  // namespace Net::Os
