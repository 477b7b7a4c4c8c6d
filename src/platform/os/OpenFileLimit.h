// The process's limit on open descriptors (RLIMIT_NOFILE). A load test
// opens one socket per client, beyond the usual soft limit of 1,024, so it
// raises the soft limit to the hard one first.
//
// Threads: any.
#pragma once

#include <cstdint>

namespace Net::Os {

class OpenFileLimit {
 public:
  // The soft limit now.
  static std::uint64_t Current();
  // Raises the soft limit to the hard limit; returns the soft limit then in
  // force (unchanged when the system refuses).
  static std::uint64_t RaiseToMaximum();
};

}  // namespace Net::Os
