// The text of the network configuration file: key=value lines with "#"
// comments, read leniently, and the three lines the framework writes. Pure
// functions of their arguments; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Net::Config::detail {

struct NetworkConfigValues {
  bool useMemoryStream = true;
  std::int32_t baseCapacity = 1024;
  bool mainThreadTick = false;
};

struct NetworkConfigRead {
  // A line with "{" was met: reading stopped there and the file is to be
  // written again in the line format.
  bool rewrite = false;
  // baseCapacity values that were not 32-bit integers (the value kept its
  // previous setting).
  std::vector<std::string> badCapacities;
};

// Applies the file's lines in order to `values`.
NetworkConfigRead ParseNetworkConfig(std::string_view text, NetworkConfigValues& values);
// The three lines of the file, each ending with a line break.
std::string RenderNetworkConfig(const NetworkConfigValues& values);

}  // namespace Net::Config::detail
