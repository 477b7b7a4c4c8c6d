// The client form of an RPC adapter: replaces the client's registration,
// dispatch, unregistration and request-entry hooks of its registry.
// Threads: those of the registry (see RpcHelper).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "network/adapter/IAdapter.h"
#include "network/rpc/RPCMethodBody.h"
#include "network/rpc/RpcHelper.h"
#include "network/share/RPCModel.h"
#include "platform/runtime/Object.h"

namespace Net::Adapter {

class IRPCAdapter : public virtual IAdapter {
 public:
  virtual void AddRpcHandle(const Rt::Object& target, bool append,
                            const Helper::RpcHelper::Collector& collector) = 0;
  virtual void OnRpcExecute(const Share::RPCModel& model) = 0;
  virtual void RemoveRpc(const Rt::Object& target) = 0;
  // The entry a request waits on, or null when none is registered.
  virtual std::shared_ptr<Share::RPCMethodBody> OnRpcTaskRegister(
      std::uint16_t methodHash, const std::string& callbackFunc) = 0;
};

}  // namespace Net::Adapter
