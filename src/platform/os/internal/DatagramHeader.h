// The system's message header of a DatagramRecord, with the address and
// buffer slot it points at. Heap-held by the record, so it stays in place
// when the record moves.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/uio.h>

namespace Net::Os::detail {

struct DatagramHeader {
  msghdr message{};
  iovec slot{};
  sockaddr_in address{};
};

}  // namespace Net::Os::detail
