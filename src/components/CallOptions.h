// The options of a synchronised method call, kept apart from its own
// parameters so no argument can be taken for one of them.
#pragma once

#include <cstdint>

namespace Net::BuildComponent {

struct CallOptions {
  // Send even when the arguments equal the cached ones.
  bool always = false;
  // When above 0, the call is sent again that many times by the scheduler.
  std::int32_t executeNumber = 0;
  // Seconds before the first repeat and between repeats.
  float time = 0;
};

}  // namespace Net::BuildComponent
