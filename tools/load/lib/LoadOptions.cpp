#include "LoadOptions.h"

#include <charconv>

namespace Net::Load {

namespace {

bool ParseInt(std::string_view text, std::int32_t min, std::int32_t max, std::int32_t& out) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value < min || value > max) return false;
  out = value;
  return true;
}

}  // namespace

std::string_view TransportName(Transport transport) {
  return transport == Transport::Tcp ? "tcp" : "udp";
}

ParsedOptions ParseLoadOptions(std::span<const std::string_view> args) {
  LoadOptions options;
  bool haveTransport = false, haveClients = false, haveSeconds = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view name = args[i];
    if (name != "--transport" && name != "--clients" && name != "--seconds" && name != "--size" &&
        name != "--interval")
      return {{}, "unknown argument " + std::string(name)};
    if (i + 1 >= args.size()) return {{}, "missing value for " + std::string(name)};
    const std::string_view value = args[++i];
    const auto number = [&](std::int32_t min, std::int32_t max, std::int32_t& out) {
      return ParseInt(value, min, max, out);
    };
    bool ok = true;
    if (name == "--transport") {
      ok = value == "tcp" || value == "udp";
      options.transport = value == "udp" ? Transport::Udp : Transport::Tcp;
      haveTransport = true;
    } else if (name == "--clients") {
      ok = number(1, LoadOptions::kMaxClients, options.clients);
      haveClients = true;
    } else if (name == "--seconds") {
      ok = number(1, LoadOptions::kMaxSeconds, options.seconds);
      haveSeconds = true;
    } else if (name == "--size") {
      ok = number(1, LoadOptions::kMaxSize, options.size);
    } else {
      ok = number(1, 60000, options.interval);
    }
    if (!ok) return {{}, "bad value for " + std::string(name) + ": " + std::string(value)};
  }
  if (!haveTransport || !haveClients || !haveSeconds)
    return {{}, "--transport, --clients and --seconds are required"};
  return {options, {}};
}

std::string LoadUsage() {
  return "usage: load --transport tcp|udp --clients N --seconds S [--size B] [--interval MS]\n"
         "  Starts the transport's server on 127.0.0.1 and runs N test clients against it\n"
         "  for S seconds, each sending B bytes (default 32) every MS ms (default 100).\n"
         "  N 1.." +
         std::to_string(LoadOptions::kMaxClients) + ", S 1.." +
         std::to_string(LoadOptions::kMaxSeconds) + ", B 1.." +
         std::to_string(LoadOptions::kMaxSize) + ", MS 1..60000.\n";
}

}  // namespace Net::Load
