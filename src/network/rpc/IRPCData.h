// One call waiting for the client's main thread: a target, its method and
// (in the implementations) the arguments. Invoke runs it where it is taken
// off the queue.
//
// Threads: made on the dispatching thread, run on the draining thread; the
// queue hands it over.
#pragma once

#include <string>

#include "platform/runtime/Method.h"
#include "platform/runtime/Object.h"

namespace Net::Share {

class IRPCData {
 public:
  virtual ~IRPCData() = default;

  Rt::Object target;
  const Rt::Method* method = nullptr;

  virtual void Invoke() = 0;
  virtual std::string ToString() const = 0;
};

}  // namespace Net::Share
