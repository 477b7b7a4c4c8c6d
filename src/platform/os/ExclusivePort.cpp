#include "platform/os/ExclusivePort.h"

#include <sys/socket.h>

namespace Net::Os {

void ExclusivePortOptions(int socket) {
  const int yes = 1;
  ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

}  // namespace Net::Os
