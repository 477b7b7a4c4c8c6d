// The marker every adapter kind extends: what a client's or a server's
// AddAdapter accepts, told apart by AdapterHelper's kind test.
// Threads: any.
#pragma once

#include "platform/runtime/TypeBuilder.h"

namespace Net::Adapter {

class IAdapter {
 public:
  virtual ~IAdapter() = default;
};

}  // namespace Net::Adapter

NET_TYPE(Net::Adapter::IAdapter, "Net.Adapter.IAdapter") { b.Class().NoFactory(); }
