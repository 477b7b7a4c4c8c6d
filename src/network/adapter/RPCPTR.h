// The typed invokers of the call-site adapter, made once per remote method
// during the scan of its type and shared by every target of that type.
// RPCPTR is the base (its Invoke does nothing); RPCPTRNull calls a method
// without parameters, RPCPTRArgs one of 1 to 11 parameters (argument i
// converted to parameter i's type: a mismatch is an invalid cast, a short
// array an index failure, extra elements ignored), RPCPTRMethod a method
// that returns a value, by reflection, dropping the result.
//
// Threads: immutable after the scan; Invoke on the caller's thread.
#pragma once

#include <cstdint>
#include <span>

#include "platform/runtime/Method.h"
#include "platform/runtime/Object.h"

namespace Net::Adapter {

class RPCPTR {
 public:
  virtual ~RPCPTR() = default;

  std::uint8_t cmd = 0;
  // Set only in RPCPTRMethod.
  const Rt::Method* method = nullptr;

  virtual void Invoke(const Rt::Object& target, std::span<const Rt::Object> pars) const;

  // The invoker for a method: RPCPTRMethod when it returns a value, else
  // RPCPTRNull or RPCPTRArgs by its parameter count. More than
  // MaxParameters fails with an ArgumentException.
  static std::shared_ptr<RPCPTR> For(const Rt::Method& method, std::uint8_t cmd);
  static constexpr std::size_t MaxParameters = 11;
};

}  // namespace Net::Adapter
