#include "LoadServer.h"

#include "platform/runtime/Exceptions.h"

namespace Net::Load {

RunningServer StartLoadServer(Transport transport) {
  throw Rt::NotSupportedException(std::string(TransportName(transport)) + ": transport not built");
}

}  // namespace Net::Load
