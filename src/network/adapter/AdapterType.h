// The three adapter kinds that AddAdapter installs.
#pragma once

#include <cstdint>

namespace Net::Adapter {

enum class AdapterType : std::int32_t { Serialize = 0, RPC = 1, NetworkEvt = 2 };

}  // namespace Net::Adapter
