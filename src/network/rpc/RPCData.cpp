/*
 * Holds one reflection call from dispatch until the queue is drained; the method's text is built
 * once at construction, so ToString only has to format it.
 */
#include "network/rpc/RPCData.h"

#include "network/rpc/IRPCMethod.h"
#include "platform/runtime/Format.h"

namespace Net::Share {

RPCData::RPCData(Rt::Object target_, const Rt::Method* method_, std::vector<Rt::Object> pars_)
    : name(MethodText(method_)), pars(std::move(pars_)) {
  target = std::move(target_);
  method = method_;
}

void RPCData::Invoke() {
  if (method != nullptr) method->Invoke(target, pars);
}

std::string RPCData::ToString() const {
  return Rt::FormatNoThrow("{0}->{1}", target.ToString(), name);
}

}  // namespace Net::Share
