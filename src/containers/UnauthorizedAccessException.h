// The unauthorized-access failure kind, raised only through ThrowHelper for
// outside code; nothing in the system raises it.
// Immutable exception type: any thread.
#pragma once

#include "platform/runtime/Exceptions.h"

namespace Net::System {

NET_RT_EXCEPTION_KIND(UnauthorizedAccessException, Rt::Exception,
                      "System.UnauthorizedAccessException");

}  // namespace Net::System
