#include "platform/os/IcmpEcho.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace Net::Os {
namespace {

std::uint16_t Checksum(const std::vector<std::uint8_t>& bytes) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    sum += static_cast<std::uint32_t>(bytes[i] << 8 | bytes[i + 1]);
  if (bytes.size() % 2 != 0) sum += static_cast<std::uint32_t>(bytes.back() << 8);
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<std::uint16_t>(~sum & 0xFFFF);
}

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

bool IcmpEcho::Ping(const std::string& address, const std::vector<std::uint8_t>& payload,
                    int timeoutMs, bool dontFragment) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  if (::inet_pton(AF_INET, address.c_str(), &to.sin_addr) != 1) return false;
  Fd socket;
  bool raw = false;
  socket.fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
  if (socket.fd < 0) {
    socket.fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    raw = true;
  }
  if (socket.fd < 0) return false;
  if (dontFragment) {
    int mode = IP_PMTUDISC_DO;
    ::setsockopt(socket.fd, IPPROTO_IP, IP_MTU_DISCOVER, &mode, sizeof(mode));
  }
  const std::uint16_t id = static_cast<std::uint16_t>(::getpid() & 0xFFFF);
  const std::uint16_t sequence = 1;
  std::vector<std::uint8_t> packet{
      ICMP_ECHO, 0,       0, 0, static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(id),
      0,         sequence};
  packet.insert(packet.end(), payload.begin(), payload.end());
  const std::uint16_t sum = Checksum(packet);
  packet[2] = static_cast<std::uint8_t>(sum >> 8);
  packet[3] = static_cast<std::uint8_t>(sum);
  if (::sendto(socket.fd, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&to),
               sizeof(to)) < 0)
    return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::vector<std::uint8_t> reply(65536);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) return false;
    pollfd p{socket.fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    const ssize_t n = ::recv(socket.fd, reply.data(), reply.size(), 0);
    if (n <= 0) continue;
    std::size_t at = 0;
    if (raw) {
      if (n < 20) continue;
      at = static_cast<std::size_t>(reply[0] & 0x0F) * 4;
    }
    if (static_cast<std::size_t>(n) < at + 8 + payload.size()) continue;
    if (reply[at] != ICMP_ECHOREPLY) continue;
    // A datagram socket's kernel picks the id itself; a raw one keeps ours.
    if (raw && (reply[at + 4] != packet[4] || reply[at + 5] != packet[5])) continue;
    if (std::memcmp(reply.data() + at + 8, payload.data(), payload.size()) != 0) continue;
    return true;
  }
}

}  // namespace Net::Os
