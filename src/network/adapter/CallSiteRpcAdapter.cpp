#include "network/adapter/CallSiteRpcAdapter.h"

#include <shared_mutex>

#include "network/adapter/RPCMethodPtr.h"
#include "network/rpc/RpcRoutes.h"

namespace Net::Adapter {

using Helper::RpcHelper;

void CallSiteRpcAdapter::AddTyped(Share::IRpcHandler& handle, const Rt::Object& target, bool append,
                                  const RpcHelper::Collector& collector) {
  RpcHelper::AddRpc(
      handle, target, target.Type(), append, collector,
      [](const Rt::Method& method, Share::MemberData& data) {
        data.ptr = RPCPTR::For(method, data.rpc->cmd);
      },
      [](const Rt::Object& owner, const Share::MemberData& data) {
        // A type scanned before this adapter was installed has no invoker.
        auto ptr = data.ptr ? data.ptr : RPCPTR::For(*data.method, data.rpc->cmd);
        return std::make_shared<RPCMethodPtr>(owner, data.method, data.rpc->cmd, std::move(ptr));
      });
}

void CallSiteRpcAdapter::AddRpcHandle(const Rt::Object& target, bool append,
                                      const RpcHelper::Collector& collector) {
  AddTyped(*handle, target, append, collector);
}

void CallSiteRpcAdapter::OnRpcExecute(const Share::RPCModel& model) {
  Share::IRpcHandler& registry = *handle;
  RpcHelper::Invoke(
      registry, Rt::Object(), model,
      [&registry](const RpcHelper::Records& records, const Rt::Object& player,
                  const Share::RPCModel& m) {
        Share::RpcRoutes::ClientWork(registry, records, player, m);
      },
      &Share::RpcRoutes::ClientLog);
}

void CallSiteRpcAdapter::RemoveRpc(const Rt::Object& target) {
  RpcHelper::RemoveRpc(*handle, target);
}

std::shared_ptr<Share::RPCMethodBody> CallSiteRpcAdapter::OnRpcTaskRegister(
    std::uint16_t methodHash, const std::string& callbackFunc) {
  std::shared_lock lock(handle->RpcLock());
  std::shared_ptr<Share::RPCMethodBody> entry;
  if (methodHash != 0)
    handle->RpcHashDic().TryGetValue(methodHash, entry);
  else
    handle->RpcDic().TryGetValue(callbackFunc, entry);
  return entry;
}

}  // namespace Net::Adapter
