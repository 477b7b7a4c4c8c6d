// Arbitrary datagrams as answers to LAN discovery: an accepted answer must
// be a dotted quad that parses back to itself; nothing may crash or read
// outside the datagram.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "network/client/DiscoveryAnswer.h"
#include "platform/os/IpEndPoint.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto address = Net::Client::DiscoveryAnswer::Parse(data, size);
  if (address && Net::Os::IpEndPoint::Parse(*address, 0).AddressText() != *address) std::abort();
  return 0;
}
