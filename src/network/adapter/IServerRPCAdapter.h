// The server form of an RPC adapter (the managed IRPCAdapter<Player>):
// registration, dispatch with the calling player, unregistration. The
// player is an Rt::Object. Threads: those of the registry.
#pragma once

#include "network/adapter/IAdapter.h"
#include "network/rpc/RpcHelper.h"
#include "network/share/RPCModel.h"
#include "platform/runtime/Object.h"

namespace Net::Adapter {

class IServerRPCAdapter : public virtual IAdapter {
 public:
  virtual void AddRpcHandle(const Rt::Object& target, bool append,
                            const Helper::RpcHelper::Collector& collector) = 0;
  virtual void OnRpcExecute(const Rt::Object& player, const Share::RPCModel& model) = 0;
  virtual void RemoveRpc(const Rt::Object& target) = 0;
};

}  // namespace Net::Adapter
