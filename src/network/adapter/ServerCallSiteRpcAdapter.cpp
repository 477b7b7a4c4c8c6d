#include "network/adapter/ServerCallSiteRpcAdapter.h"

#include "network/rpc/RpcRoutes.h"

namespace Net::Adapter {

using Helper::RpcHelper;

void ServerCallSiteRpcAdapter::AddRpcHandle(const Rt::Object& target, bool append,
                                            const RpcHelper::Collector& collector) {
  AddTyped(*handle, target, append, collector);
}

void ServerCallSiteRpcAdapter::RemoveRpc(const Rt::Object& target) {
  RpcHelper::RemoveRpc(*handle, target);
}

void ServerCallSiteRpcAdapter::OnRpcExecute(const Rt::Object& player,
                                            const Share::RPCModel& model) {
  Share::IRpcHandler& registry = *handle;
  RpcHelper::Invoke(
      registry, player, model,
      [&registry](const RpcHelper::Records& records, const Rt::Object& p,
                  const Share::RPCModel& m) {
        Share::RpcRoutes::ServerWork(registry, records, p, m);
      },
      &Share::RpcRoutes::ServerLog);
}

void ServerCallSiteRpcAdapter::InvokeSafeMethod(const Rt::Object& player, Share::IRPCMethod& record,
                                                const std::vector<Rt::Object>& pars) {
  Share::RpcRoutes::InvokeSafeMethod(player, record, pars);
}

}  // namespace Net::Adapter
