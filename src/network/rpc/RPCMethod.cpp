/*
 * Runs a target's method through its descriptor, either at once or as an RPCData that carries the
 * same target and method.
 */
#include "network/rpc/RPCMethod.h"

#include "network/rpc/RPCData.h"

namespace Net::Share {

RPCMethod::RPCMethod(Rt::Object target_, const Rt::Method* method_, std::uint8_t cmd_)
    : Name(MethodText(method_)) {
  target = std::move(target_);
  method = method_;
  cmd = cmd_;
}

// Needs a non-null method, unlike RPCData::Invoke, which skips a null one.
Rt::Object RPCMethod::Invoke(std::span<const Rt::Object> pars) {
  return method->Invoke(target, pars);
}

std::shared_ptr<IRPCData> RPCMethod::MakeData(std::vector<Rt::Object> pars) const {
  return std::make_shared<RPCData>(target, method, std::move(pars));
}

}  // namespace Net::Share
