// The network configuration file's reader on arbitrary text: it never fails,
// and what the framework writes reads back as the values it wrote.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/helpers/internal/NetworkConfigFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace Net::Config::detail;
  NetworkConfigValues values;
  ParseNetworkConfig(std::string_view(reinterpret_cast<const char*>(data), size), values);

  NetworkConfigValues again;
  again.useMemoryStream = !values.useMemoryStream;
  again.baseCapacity = values.baseCapacity ^ 1;
  again.mainThreadTick = !values.mainThreadTick;
  NetworkConfigRead read = ParseNetworkConfig(RenderNetworkConfig(values), again);
  if (read.rewrite || !read.badCapacities.empty() ||
      again.useMemoryStream != values.useMemoryStream ||
      again.baseCapacity != values.baseCapacity || again.mainThreadTick != values.mainThreadTick)
    std::abort();
  return 0;
}
