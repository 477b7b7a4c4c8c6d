// The serialize adapter a client manager plugs into its client; Default
// keeps the client's built-in codecs.
#pragma once

#include <cstdint>

namespace Net::Component {

enum class SerializeAdapterType : std::int32_t {
  Default = 0,
  PB_JSON_FAST = 1,
  Binary = 2,
  Binary2 = 3,
  Binary3 = 4,
};

}  // namespace Net::Component
