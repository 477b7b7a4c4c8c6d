// A server call handed to the thread pool: the calling player, the record
// and the call's arguments. Invoke runs the record with the player first.
//
// Threads: made on the dispatching thread, run on a pool thread.
#pragma once

#include <memory>
#include <vector>

#include "network/rpc/IRPCMethod.h"
#include "platform/runtime/Object.h"

namespace Net::Share {

class RpcWorkParameter {
 public:
  RpcWorkParameter(Rt::Object client_, std::shared_ptr<IRPCMethod> method_,
                   std::vector<Rt::Object> pars_)
      : client(std::move(client_)), method(std::move(method_)), pars(std::move(pars_)) {}

  Rt::Object client;
  std::shared_ptr<IRPCMethod> method;
  std::vector<Rt::Object> pars;

  void Invoke() const;
  // The pool's entry point: `state` is a RpcWorkParameter.
  static void RpcWorkCallback(const RpcWorkParameter& state) { state.Invoke(); }

  // The player followed by `pars`.
  static std::vector<Rt::Object> WithPlayer(const Rt::Object& player,
                                            const std::vector<Rt::Object>& pars);
};

}  // namespace Net::Share
