// The client's RPC adapter that registers typed records: one typed invoker
// per remote method, made during the type's scan and shared by the type's
// targets, and an RPCMethodPtr per target. Dispatch uses the client's work
// and log actions (RpcRoutes), which run either record kind.
//
// `handle` is the registry it works on (normally the client that installs
// it) and must outlive the adapter.
//
// Threads: those of the registry; the adapter takes no lock of its own.
#pragma once

#include "network/adapter/IRPCAdapter.h"
#include "network/rpc/IRpcHandler.h"

namespace Net::Adapter {

class CallSiteRpcAdapter : public IRPCAdapter {
 public:
  explicit CallSiteRpcAdapter(Share::IRpcHandler& handle_) : handle(&handle_) {}

  Share::IRpcHandler* handle;

  // A method of more than 11 parameters fails the target's registration
  // (nothing of it is registered; the type is scanned again next time).
  void AddRpcHandle(const Rt::Object& target, bool append,
                    const Helper::RpcHelper::Collector& collector) override;
  void OnRpcExecute(const Share::RPCModel& model) override;
  void RemoveRpc(const Rt::Object& target) override;
  std::shared_ptr<Share::RPCMethodBody> OnRpcTaskRegister(std::uint16_t methodHash,
                                                          const std::string& callbackFunc) override;

 protected:
  // The typed registration core shared with the server form.
  static void AddTyped(Share::IRpcHandler& handle, const Rt::Object& target, bool append,
                       const Helper::RpcHelper::Collector& collector);
};

}  // namespace Net::Adapter
