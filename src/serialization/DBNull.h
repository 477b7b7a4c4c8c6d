// The null marker: the type whose index tags a missing call argument in the
// call frames. It carries no data.
#pragma once

#include "platform/runtime/TypeBuilder.h"

namespace Net::Serialize {

struct DBNull {
  bool operator==(const DBNull&) const = default;
  std::string ToString() const { return {}; }
};

}  // namespace Net::Serialize

NET_TYPE(Net::Serialize::DBNull, "System.DBNull") {}
