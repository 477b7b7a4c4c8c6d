// The work and log actions that the three registry owners hand to
// RpcHelper::Invoke, and the server's InvokeSafeMethod. Which thread runs a
// method, and whether the calling player comes first, is decided by the
// record's cmd (its mark's), not by the arriving record's command.
//
// - client: ThreadRpc at once on the delivering thread; any other queued on
//   the registry's RpcWorkQueue for the main thread.
// - server: SafeCall at once with the player first; SafeCallAsync on the
//   thread pool with the player first; SingleCall at the scheduler's next
//   pass with the player first; any other at once without the player. Each
//   target inside its own guard ("方法:{0} {1} 详细信息:{2}"), which also
//   wraps the pool's and the scheduler's run of it.
// - player: every target at once, without the player, whatever its mark.
//
// Bind with a lambda that captures the owner: `[this](auto& r, auto& p,
// auto& m) { RpcRoutes::ClientWork(*this, r, p, m); }`.
//
// Threads: the dispatching thread (see RpcHelper).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "network/rpc/IRPCMethod.h"
#include "network/rpc/IRpcHandler.h"
#include "network/rpc/RpcHelper.h"
#include "network/share/RPCModel.h"
#include "platform/runtime/Object.h"

namespace Net::Share {

class RpcRoutes {
 public:
  using Records = Helper::RpcHelper::Records;

  static void ClientWork(IRpcHandler& handle, const Records& records, const Rt::Object& player,
                         const RPCModel& model);
  static void ServerWork(IRpcHandler& handle, const Records& records, const Rt::Object& player,
                         const RPCModel& model);
  static void PlayerWork(IRpcHandler& handle, const Records& records, const Rt::Object& player,
                         const RPCModel& model);

  static void ClientLog(int kind, const Rt::Object& player, const RPCModel& model);
  static void ServerLog(int kind, const Rt::Object& player, const RPCModel& model);
  // `player` is the player itself.
  static void PlayerLog(int kind, const Rt::Object& player, const RPCModel& model);

  // The record with the player first, then `pars`.
  static void InvokeSafeMethod(const Rt::Object& player, IRPCMethod& record,
                               const std::vector<Rt::Object>& pars);

  // The server's guard line for a failing target.
  static void LogMethodFailure(const IRPCMethod& record, const RPCModel& model,
                               const std::exception& failure);
};

}  // namespace Net::Share
