// Context handed to deserialization constructors; carries nothing the
// containers read, it only tells those constructors apart.
// A plain value: any thread.
#pragma once

namespace Net::System {

struct StreamingContext {};

}  // namespace Net::System
