// The server form of the call-site adapter (the managed
// CallSiteRpcAdapter<Player>): the same typed registration, and dispatch
// with the calling player through the server's work and log actions.
// Threads: those of the registry.
#pragma once

#include "network/adapter/CallSiteRpcAdapter.h"
#include "network/adapter/IServerRPCAdapter.h"

namespace Net::Adapter {

class ServerCallSiteRpcAdapter final : public CallSiteRpcAdapter, public IServerRPCAdapter {
 public:
  using CallSiteRpcAdapter::CallSiteRpcAdapter;

  void AddRpcHandle(const Rt::Object& target, bool append,
                    const Helper::RpcHelper::Collector& collector) override;
  void RemoveRpc(const Rt::Object& target) override;
  using CallSiteRpcAdapter::OnRpcExecute;
  void OnRpcExecute(const Rt::Object& player, const Share::RPCModel& model) override;
  // The record with the player first, then `pars`.
  void InvokeSafeMethod(const Rt::Object& player, Share::IRPCMethod& record,
                        const std::vector<Rt::Object>& pars);
};

}  // namespace Net::Adapter
