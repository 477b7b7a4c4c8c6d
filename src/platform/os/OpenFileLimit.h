// The process's limit on open descriptors (RLIMIT_NOFILE). A server with
// thousands of sockets raises its soft limit to the hard one at start.
// Any thread.
#pragma once

#include <cstdint>

namespace Net::Os {

class OpenFileLimit {
 public:
  // The soft limit now.
  static std::int64_t Current();
  // Best effort: lifts the soft limit towards the hard one (or towards the
  // kernel's per-process ceiling when the hard limit is unlimited) and
  // returns the soft limit then in force; never throws.
  static std::int64_t Raise();
};

}  // namespace Net::Os
