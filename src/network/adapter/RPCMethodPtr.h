// The typed record that the call-site adapter registers: a target with the
// shared typed invoker of its method. Threads: see IRPCMethod.
#pragma once

#include <memory>

#include "network/adapter/RPCPTR.h"
#include "network/rpc/IRPCMethod.h"

namespace Net::Adapter {

class RPCMethodPtr final : public Share::IRPCMethod {
 public:
  RPCMethodPtr(Rt::Object target_, const Rt::Method* method_, std::uint8_t cmd_,
               std::shared_ptr<RPCPTR> ptr_);

  std::shared_ptr<RPCPTR> ptr;

  using IRPCMethod::Invoke;
  Rt::Object Invoke(std::span<const Rt::Object> pars) override;
  std::shared_ptr<Share::IRPCData> MakeData(std::vector<Rt::Object> pars) const override;
  std::string ToString() const override { return Share::MethodText(method); }
};

}  // namespace Net::Adapter
