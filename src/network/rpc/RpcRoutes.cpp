/*
 * Decides how the records found by RpcHelper::Invoke are run for each kind of owner and words the
 * warnings for calls that found none. The work actions loop over the copied records and either
 * invoke them in place or hand them to a queue, the thread pool or the scheduler. Work that is
 * handed over outlives the dispatch, so it carries its own copies of the arguments.
 */
#include "network/rpc/RpcRoutes.h"

#include <exception>

#include "core/log/NDebug.h"
#include "core/timing/ThreadManager.h"
#include "network/rpc/RpcWorkParameter.h"
#include "network/share/NetCmd.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/ThreadPool.h"

namespace Net::Share {
namespace {

using Event::NDebug;

// The server's and the player's warnings differ only in the owner named at
// the end.
void OwnerLog(int kind, const Rt::Object& player, const RPCModel& model, const char* owner) {
  const std::string who = player.ToString();
  switch (kind) {
    case 0:
      // The hash is passed twice, once to name the call and once for the sample mark: hash 7 gives
      // "[mask:7]" and "[Rpc(hash = 7)]".
      NDebug::LogWarning(
          Rt::FormatNoThrow(std::string("{0} [mask:{1}]的远程方法未被收集!请定义[Rpc(hash = {2})] "
                                        "void xx方法和参数, 并使用") +
                                owner + ".AddRpc方法收集rpc方法!",
                            who, model.methodHash, model.methodHash));
      break;
    case 1:
      NDebug::LogWarning(Rt::FormatNoThrow(
          std::string("{0} {1}的远程方法未被收集!请定义[Rpc]void {2}方法和参数, 并使用") + owner +
              ".AddRpc方法收集rpc方法!",
          who, model.func, model.func));
      break;
    case 2:
      NDebug::LogWarning(Rt::FormatNoThrow(
          std::string("{0} {1}的远程方法未被收集!请定义[Rpc]void xx方法和参数, 并使用") + owner +
              ".AddRpc方法收集rpc方法!",
          who, model.ToString()));
      break;
    default:
      break;
  }
}

}  // namespace

void RpcRoutes::ClientWork(IRpcHandler& handle, const Records& records, const Rt::Object&,
                           const RPCModel& model) {
  for (const auto& record : records) {
    // MakeData takes its arguments by value, so each queued call owns a separate vector and does
    // not depend on the model after dispatch returns.
    if (record->cmd == NetCmd::ThreadRpc)
      record->Invoke(model.pars);
    else
      handle.RpcWorkQueue().Enqueue(record->MakeData(model.pars));
  }
}

void RpcRoutes::ServerWork(IRpcHandler&, const Records& records, const Rt::Object& player,
                           const RPCModel& model) {
  for (const auto& record : records) {
    // The guard sits inside the loop so that one failing target does not keep the following ones
    // from running.
    try {
      switch (record->cmd) {
        case NetCmd::SafeCall:
          InvokeSafeMethod(player, *record, model.pars);
          break;
        case NetCmd::SafeCallAsync: {
          RpcWorkParameter parameter(player, record, model.pars);
          // The model is only a reference to the caller's object, so the pool job takes a copy for
          // its failure line.
          RPCModel kept = model;
          Rt::ThreadPool::Shared().Post([parameter = std::move(parameter), kept = std::move(kept)] {
            // The outer guard covers only the posting; by the time the job runs, that scope may be
            // gone, so the job catches for itself.
            try {
              RpcWorkParameter::RpcWorkCallback(parameter);
            } catch (const std::exception& e) {
              LogMethodFailure(*parameter.method, kept, e);
            }
          });
          break;
        }
        case NetCmd::SingleCall: {
          RPCModel kept = model;
          // Capturing the shared pointer keeps the record usable even if its target is
          // unregistered before the scheduler gets to it.
          System::ThreadManager::Invoke(
              // A failure there is the scheduler's to log.
              [player, record, kept] { InvokeSafeMethod(player, *record, kept.pars); }, false);
          break;
        }
        default:
          record->Invoke(model.pars);
          break;
      }
    } catch (const std::exception& e) {
      LogMethodFailure(*record, model, e);
    }
  }
}

void RpcRoutes::PlayerWork(IRpcHandler&, const Records& records, const Rt::Object&,
                           const RPCModel& model) {
  // There is no guard here: an exception ends the loop and passes to the caller of
  // RpcHelper::Invoke.
  for (const auto& record : records) record->Invoke(model.pars);
}

// Unlike OwnerLog, these texts leave out the player.
void RpcRoutes::ClientLog(int kind, const Rt::Object&, const RPCModel& model) {
  switch (kind) {
    case 0:
      NDebug::LogWarning(
          Rt::FormatNoThrow("[mask:{0}]的远程方法未被收集!请定义[Rpc(hash = {1})] void "
                            "xx方法和参数, 并使用client.AddRpc方法收集rpc方法!",
                            model.methodHash, model.methodHash));
      break;
    case 1:
      NDebug::LogWarning(model.func + "的远程方法未被收集!请定义[Rpc]void " + model.func +
                         "方法和参数, 并使用client.AddRpc方法收集rpc方法!");
      break;
    case 2:
      NDebug::LogWarning(Rt::FormatNoThrow(
          "{0}的远程方法未被收集!请定义[Rpc]void xx方法和参数, 并使用client.AddRpc方法收集rpc方法!",
          model.ToString()));
      break;
    default:
      break;
  }
}

void RpcRoutes::ServerLog(int kind, const Rt::Object& player, const RPCModel& model) {
  OwnerLog(kind, player, model, "server");
}

void RpcRoutes::PlayerLog(int kind, const Rt::Object& player, const RPCModel& model) {
  OwnerLog(kind, player, model, "client");
}

// With pars (5) the method receives (player, 5), so it must declare the player as its first
// parameter. The result is discarded.
void RpcRoutes::InvokeSafeMethod(const Rt::Object& player, IRPCMethod& record,
                                 const std::vector<Rt::Object>& pars) {
  record.Invoke(RpcWorkParameter::WithPlayer(player, pars));
}

void RpcRoutes::LogMethodFailure(const IRPCMethod& record, const RPCModel& model,
                                 const std::exception& failure) {
  NDebug::LogError(Rt::FormatNoThrow("方法:{0} {1} 详细信息:{2}", MethodText(record.method),
                                     model.ToString(), Rt::Describe(failure)));
}

}  // namespace Net::Share
