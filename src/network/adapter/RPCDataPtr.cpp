#include "network/adapter/RPCDataPtr.h"

#include "network/rpc/IRPCMethod.h"
#include "platform/runtime/Format.h"

namespace Net::Adapter {

RPCDataPtr::RPCDataPtr(Rt::Object target_, const Rt::Method* method_, std::shared_ptr<RPCPTR> ptr_,
                       std::vector<Rt::Object> pars_)
    : name(Share::MethodText(method_)), ptr(std::move(ptr_)), pars(std::move(pars_)) {
  target = std::move(target_);
  method = method_;
}

void RPCDataPtr::Invoke() {
  if (ptr) ptr->Invoke(target, pars);
}

std::string RPCDataPtr::ToString() const {
  return Rt::FormatNoThrow("{0}->{1}", target.ToString(), name);
}

}  // namespace Net::Adapter
