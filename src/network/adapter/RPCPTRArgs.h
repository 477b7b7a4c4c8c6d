// Invoker of a remote method of n = 1 to 11 parameters that returns
// nothing: the first n arguments are converted to the parameter types and
// the rest ignored. Threads: see RPCPTR.
#pragma once

#include "network/adapter/RPCPTR.h"

namespace Net::Adapter {

class RPCPTRArgs final : public RPCPTR {
 public:
  explicit RPCPTRArgs(const Rt::Method& ptr_);

  const Rt::Method* ptr;

  void Invoke(const Rt::Object& target, std::span<const Rt::Object> pars) const override;

 private:
  std::size_t count_;
};

}  // namespace Net::Adapter
