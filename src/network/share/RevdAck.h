// An acknowledgement deadline. Offered for completeness; nothing in the
// framework builds or reads one. One thread at a time.
#pragma once

#include "platform/runtime/DateTime.h"

namespace Net::Share {

class RevdAck {
 public:
  Rt::DateTime time;

  // time = now plus seconds.
  explicit RevdAck(double seconds) : time(Rt::DateTime::Now().AddSeconds(seconds)) {}
};

}  // namespace Net::Share
