#include "network/client/DiscoveryAnswer.h"

#include "platform/os/IpEndPoint.h"
#include "platform/os/SocketException.h"
#include "platform/runtime/Utf.h"

namespace Net::Client {

std::optional<std::string> DiscoveryAnswer::Parse(const std::uint8_t* data, std::size_t count) {
  // "255.255.255.255" is the longest answer: 15 units.
  if (count == 0 || count % 2 != 0 || count > 30) return std::nullopt;
  std::u16string units(count / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  for (const char16_t unit : units)
    if ((unit < u'0' || unit > u'9') && unit != u'.') return std::nullopt;
  const std::string text = Rt::Utf16ToUtf8(units);
  try {
    // Parse accepts only a dotted quad; the text form must round-trip, so
    // "01.2.3.4" and friends are refused too.
    if (Os::IpEndPoint::Parse(text, 0).AddressText() != text) return std::nullopt;
  } catch (const Os::SocketException&) {
    return std::nullopt;
  }
  return text;
}

}  // namespace Net::Client
