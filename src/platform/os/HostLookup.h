// Resolves a host name or address text to the IPv4 addresses a client can
// connect to. The system resolver may answer IPv6 addresses too; the
// transports speak IPv4 only, so those are left out. Tests replace the
// resolver through SetResolver to script names with several addresses.
// Threads: any; the resolver is swapped under a lock and called outside it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Net::Os {

class HostLookup {
 public:
  enum class Family { InterNetwork, InterNetworkV6 };
  struct Address {
    Family family = Family::InterNetwork;
    std::string text;  // dotted or colon form
  };
  // Every address of the host in the resolver's order; throws
  // SocketException when the name cannot be resolved.
  using Resolver = std::function<std::vector<Address>(const std::string& host)>;

  // Dotted IPv4 addresses of host, in the resolver's order (an IPv4 text
  // resolves to itself); may be empty when the host has only IPv6 ones.
  static std::vector<std::string> GetHostAddresses(const std::string& host);

  // Replaces the system resolver; an empty one restores it.
  static void SetResolver(Resolver resolver);
  // The system resolver (getaddrinfo).
  static std::vector<Address> SystemResolve(const std::string& host);
};

}  // namespace Net::Os
