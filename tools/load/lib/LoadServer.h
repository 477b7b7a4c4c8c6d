// The server a load run drives: the transport's real server started on a
// port the system chooses, on this process.
#pragma once

#include <cstdint>
#include <functional>

#include "LoadOptions.h"

namespace Net::Load {

struct RunningServer {
  std::uint16_t port = 0;
  std::function<void()> stop;  // closes the server; safe to call once
};

// Throws when the server cannot start.
RunningServer StartLoadServer(Transport transport);

}  // namespace Net::Load
