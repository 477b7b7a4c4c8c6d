// The load tool's command line: transport, client count, run length, message
// size and send interval. Parsing never throws: a bad line gives its reason.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Net::Load {

enum class Transport { Tcp, Udp };

std::string_view TransportName(Transport transport);

struct LoadOptions {
  Transport transport = Transport::Tcp;
  std::int32_t clients = 0;
  std::int32_t seconds = 0;
  std::int32_t size = 32;
  std::int32_t interval = 100;

  static constexpr std::int32_t kMaxClients = 100000;
  static constexpr std::int32_t kMaxSeconds = 86400;
  // Leaves room for the message head inside one frame or kernel message.
  static constexpr std::int32_t kMaxSize = 60000;
};

struct ParsedOptions {
  std::optional<LoadOptions> options;
  std::string error;  // why the line was refused; empty when options is set
};

// The arguments after the program's name.
ParsedOptions ParseLoadOptions(std::span<const std::string_view> args);

std::string LoadUsage();

}  // namespace Net::Load
