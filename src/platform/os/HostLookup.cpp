#include "platform/os/HostLookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <mutex>

#include "platform/os/SocketException.h"

namespace Net::Os {

namespace {

std::mutex& ResolverLock() {
  static std::mutex lock;
  return lock;
}

HostLookup::Resolver& CurrentResolver() {
  static HostLookup::Resolver resolver;
  return resolver;
}

}  // namespace

std::vector<std::string> HostLookup::GetHostAddresses(const std::string& host) {
  Resolver resolver;
  {
    std::lock_guard lock(ResolverLock());
    resolver = CurrentResolver();
  }
  const std::vector<Address> all = resolver ? resolver(host) : SystemResolve(host);
  std::vector<std::string> v4;
  for (const Address& a : all)
    if (a.family == Family::InterNetwork) v4.push_back(a.text);
  return v4;
}

void HostLookup::SetResolver(Resolver resolver) {
  std::lock_guard lock(ResolverLock());
  CurrentResolver() = std::move(resolver);
}

std::vector<HostLookup::Address> HostLookup::SystemResolve(const std::string& host) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  const int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &list);
  if (rc != 0)
    throw SocketException(EHOSTUNREACH,
                          "host lookup of \"" + host + "\" failed (" + ::gai_strerror(rc) + ")");
  std::vector<Address> addresses;
  for (addrinfo* a = list; a != nullptr; a = a->ai_next) {
    if (a->ai_family == AF_INET) {
      char text[INET_ADDRSTRLEN] = {};
      const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
      if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) != nullptr)
        addresses.push_back({Family::InterNetwork, text});
    } else if (a->ai_family == AF_INET6) {
      char text[INET6_ADDRSTRLEN] = {};
      const auto* in6 = reinterpret_cast<const sockaddr_in6*>(a->ai_addr);
      if (::inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text) != nullptr)
        addresses.push_back({Family::InterNetworkV6, text});
    }
  }
  ::freeaddrinfo(list);
  return addresses;
}

}  // namespace Net::Os
