#include "network/adapter/RPCPTR.h"

#include <memory>

#include "network/adapter/RPCPTRArgs.h"
#include "network/adapter/RPCPTRMethod.h"
#include "network/adapter/RPCPTRNull.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"

namespace Net::Adapter {

void RPCPTR::Invoke(const Rt::Object&, std::span<const Rt::Object>) const {}

std::shared_ptr<RPCPTR> RPCPTR::For(const Rt::Method& method, std::uint8_t cmd) {
  std::shared_ptr<RPCPTR> ptr;
  const std::size_t n = method.Parameters().size();
  if (method.ReturnType() != nullptr) {
    ptr = std::make_shared<RPCPTRMethod>(method);
  } else if (n == 0) {
    ptr = std::make_shared<RPCPTRNull>(method);
  } else if (n <= MaxParameters) {
    ptr = std::make_shared<RPCPTRArgs>(method);
  } else {
    throw Rt::ArgumentException(
        Rt::FormatNoThrow("{0}: no typed invoker for {1} parameters", method.Name(), n));
  }
  ptr->cmd = cmd;
  return ptr;
}

void RPCPTRNull::Invoke(const Rt::Object& target, std::span<const Rt::Object>) const {
  ptr->Invoke(target, std::span<const Rt::Object>());
}

RPCPTRArgs::RPCPTRArgs(const Rt::Method& ptr_) : ptr(&ptr_), count_(ptr_.Parameters().size()) {}

void RPCPTRArgs::Invoke(const Rt::Object& target, std::span<const Rt::Object> pars) const {
  if (pars.size() < count_)
    throw Rt::IndexOutOfRangeException("Index was outside the bounds of the array.");
  ptr->Invoke(target, pars.first(count_));
}

void RPCPTRMethod::Invoke(const Rt::Object& target, std::span<const Rt::Object> pars) const {
  method->Invoke(target, pars);
}

}  // namespace Net::Adapter
