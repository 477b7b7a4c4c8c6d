// Invoker of a remote method without parameters that returns nothing; the
// arguments are not read. Threads: see RPCPTR.
#pragma once

#include "network/adapter/RPCPTR.h"

namespace Net::Adapter {

class RPCPTRNull final : public RPCPTR {
 public:
  explicit RPCPTRNull(const Rt::Method& ptr_) : ptr(&ptr_) {}

  const Rt::Method* ptr;

  void Invoke(const Rt::Object& target, std::span<const Rt::Object> pars) const override;
};

}  // namespace Net::Adapter
