// The security failure kind, raised only through ThrowHelper for outside
// code; the runtime layer has no such kind because nothing else raises it.
// Immutable exception type: any thread.
#pragma once

#include "platform/runtime/Exceptions.h"

namespace Net::System {

NET_RT_EXCEPTION_KIND(SecurityException, Rt::Exception, "System.Security.SecurityException");

}  // namespace Net::System
