// A start-up flag that nothing in the framework reads. Atomic; any thread.
#pragma once

#include <atomic>

namespace Net::Share {

class NetSystem {
 public:
  static inline std::atomic<bool> CreateScene{true};
};

}  // namespace Net::Share
