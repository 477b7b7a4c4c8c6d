// A queued call of a typed record: runs the invoker on the target with the
// arguments. Text form "{0}->{1}" (target, name). Threads: see IRPCData.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "network/adapter/RPCPTR.h"
#include "network/rpc/IRPCData.h"

namespace Net::Adapter {

class RPCDataPtr final : public Share::IRPCData {
 public:
  RPCDataPtr(Rt::Object target_, const Rt::Method* method_, std::shared_ptr<RPCPTR> ptr_,
             std::vector<Rt::Object> pars_);

  std::string name;
  std::shared_ptr<RPCPTR> ptr;
  std::vector<Rt::Object> pars;

  // Nothing without an invoker.
  void Invoke() override;
  std::string ToString() const override;
};

}  // namespace Net::Adapter
