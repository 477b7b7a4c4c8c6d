// A list of messages with a count. Offered for completeness; nothing in the
// framework builds or reads one. One thread at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "network/share/RPCModel.h"

namespace Net::Share {

class DataModel {
 public:
  std::vector<RPCModel> buffers;
  std::int32_t count = 0;
};

}  // namespace Net::Share
