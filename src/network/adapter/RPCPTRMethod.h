// Invoker of a remote method that returns a value: runs it by reflection
// with the whole argument array and drops the result. Threads: see RPCPTR.
#pragma once

#include "network/adapter/RPCPTR.h"

namespace Net::Adapter {

class RPCPTRMethod final : public RPCPTR {
 public:
  explicit RPCPTRMethod(const Rt::Method& method_) { method = &method_; }

  void Invoke(const Rt::Object& target, std::span<const Rt::Object> pars) const override;
};

}  // namespace Net::Adapter
