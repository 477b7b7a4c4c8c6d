// The transport a client manager's client speaks; the client class is
// looked up by "Net.Client.{name}Client".
#pragma once

#include <cstdint>

namespace Net::Component {

enum class TransportProtocol : std::int32_t { Tcp = 0, Lumo = 1, Udx = 2, Kcp = 3, Web = 4 };

// The enumerator's name; a value outside the enumeration is its number.
const char* ToString(TransportProtocol protocol);

}  // namespace Net::Component
