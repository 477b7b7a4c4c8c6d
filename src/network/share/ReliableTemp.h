// A held buffer flag. Offered for completeness; nothing in the framework
// builds or reads one. One thread at a time.
#pragma once

#include "core/stream/SharedBytes.h"

namespace Net::Share {

class ReliableTemp {
 public:
  bool hasData = false;
  System::SharedBytes buffer;
};

}  // namespace Net::Share
