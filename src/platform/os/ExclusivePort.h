// Socket options for a listening socket that must own its port: address
// reuse (a restart binds while old connections linger in TIME_WAIT) but no
// port sharing. With SO_REUSEPORT two processes of one user asking for any
// free port can be given the same one and answer each other's requests.
#pragma once

namespace Net::Os {

// Sets the options on an open, not yet bound socket; failures leave the
// socket's defaults.
void ExclusivePortOptions(int socket);

}  // namespace Net::Os
