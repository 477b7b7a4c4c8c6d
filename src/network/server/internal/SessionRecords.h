// The bodies the server's sessions write (identity, waiting line, address
// reply, LAN answer), the reconnect token a player gets at accept, and the
// receive caps of a player's reliable channel before and after login.
// Pure functions over their arguments; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/stream/SharedBytes.h"
#include "network/adapter/ISerializeAdapter.h"
#include "network/share/ILumo.h"
#include "platform/os/IpEndPoint.h"

namespace Net::Server::detail {

class SessionRecords {
 public:
  static constexpr std::size_t kTokenSize = 16;
  using Token = std::array<std::uint8_t, kTokenSize>;

  // Caps of a reliable channel that has not logged in yet: an endpoint that
  // never logs in cannot make the server hold large packages.
  static constexpr std::int32_t kPreLoginPackageLength = 64 * 1024;
  static constexpr std::uint32_t kPreLoginPackageWindow = 8;
  static constexpr std::int64_t kPreLoginPendingBytes = 256 * 1024;

  // Command 18: compact user id, player id, the adapter's full type name
  // (empty without one), its encryption flag byte, compact Password,
  // compact version, then the token as a byte array (compact 16, the
  // bytes), which clients that predate it never read. The array is exactly
  // as long as its content.
  static System::SharedBytes Identity(std::int32_t userId, const std::string& playerId,
                                      const Adapter::ISerializeAdapter* adapter,
                                      std::int32_t version, const Token& token);
  // Command 35: compact number waiting, compact place.
  static System::SharedBytes QueueUp(std::int32_t total, std::int32_t place);
  // Command 28: compact IPv4 address (first octet lowest), compact port.
  static System::SharedBytes Address(const Os::IpEndPoint& endpoint);
  // The LAN answer: the address text in UTF-16 little-endian, no head.
  static std::vector<std::uint8_t> BroadcastAnswer(const std::string& address);
  // The last IPv4 address of the host name, or "0.0.0.0".
  static std::string HostAddress();
  // BroadcastAnswer of HostAddress, looked up once per process: a probe
  // from anyone must not cost a name lookup on a receive thread.
  static const std::vector<std::uint8_t>& LanAnswer();
  // 16 bytes of the system's random generator.
  static Token NewToken();

  // Lowers a LumoKernel's receive caps to the pre-login ones; raises them
  // to the kernel's defaults. Other channels are left alone.
  static void LowerLimits(Share::ILumo* lumo);
  static void RaiseLimits(Share::ILumo* lumo);
};

}  // namespace Net::Server::detail
