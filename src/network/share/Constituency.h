// A server list entry. Offered for completeness; nothing in the framework
// builds or reads one. One thread at a time.
#pragma once

#include <cstdint>
#include <string>

namespace Net::Share {

class Constituency {
 public:
  std::string name;
  std::int32_t online = 0;
  std::string status;
  std::string ip;
  std::uint16_t port = 0;

  Constituency() = default;
  Constituency(std::string name_, std::int32_t online_, std::string status_)
      : name(std::move(name_)), online(online_), status(std::move(status_)) {}
  Constituency(std::string name_, std::string ip_, std::uint16_t port_)
      : name(std::move(name_)), ip(std::move(ip_)), port(port_) {}
};

}  // namespace Net::Share
