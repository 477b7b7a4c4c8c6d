#include "network/adapter/RPCMethodPtr.h"

#include "network/adapter/RPCDataPtr.h"

namespace Net::Adapter {

RPCMethodPtr::RPCMethodPtr(Rt::Object target_, const Rt::Method* method_, std::uint8_t cmd_,
                           std::shared_ptr<RPCPTR> ptr_)
    : ptr(std::move(ptr_)) {
  cmd = cmd_;
  target = std::move(target_);
  method = method_;
}

Rt::Object RPCMethodPtr::Invoke(std::span<const Rt::Object> pars) {
  ptr->Invoke(target, pars);
  return Rt::Object();
}

std::shared_ptr<Share::IRPCData> RPCMethodPtr::MakeData(std::vector<Rt::Object> pars) const {
  return std::make_shared<RPCDataPtr>(target, method, ptr, std::move(pars));
}

}  // namespace Net::Adapter
