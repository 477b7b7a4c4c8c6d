// Registration, unregistration and dispatch over a registry (IRpcHandler).
//
// Scan order (both peers rely on it for the numbering of id-0 synchronised
// variables): the remote methods of the type, then those of its bases (an
// override described again in a derived type counts once), then the type's
// Members() in their order (base members first). The scan runs once per type
// and registry; each further target of the type only makes records.
//
// Registration is all or nothing: records are built first, then added to
// the entries; a failure (a duplicate target, an invoker that cannot be
// made) takes out what this call added and keeps an earlier registration of
// the target as it was. A registry that registers itself is held without
// ownership. Collectors run after the registry's lock is released.
//
// Dispatch writes "到达:" and the call's text to the engine's log when that
// log is on, looks the entry up by hash (never falling back to the name) or
// by name, completes waiting requests, copies the entry's records under the
// read lock and hands them to the owner's work action outside it.
//
// Threads: any. See IRpcHandler for the lock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "network/rpc/IRPCMethod.h"
#include "network/rpc/IRpcHandler.h"
#include "network/rpc/MemberData.h"
#include "network/share/RPCModel.h"
#include "network/sync/SyncVarHelper.h"
#include "platform/runtime/Method.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Type.h"

namespace Net::Helper {

class RpcHelper {
 public:
  using Collector = SyncVarHelper::Collector;
  using MemberAction = std::function<void(const Rt::Method&, Share::MemberData&)>;
  using RecordFactory = std::function<std::shared_ptr<Share::IRPCMethod>(const Rt::Object& target,
                                                                         const Share::MemberData&)>;
  // The entry's records, copied under the read lock; valid for the call.
  using Records = std::span<const std::shared_ptr<Share::IRPCMethod>>;
  using WorkAction =
      std::function<void(const Records&, const Rt::Object& player, const Share::RPCModel&)>;
  // Kind 0: hash not registered; 1: name not registered; 2: no target.
  using LogAction = std::function<void(int kind, const Rt::Object& player, const Share::RPCModel&)>;

  static void AddRpc(Share::IRpcHandler& handle, const Rt::Object& target, bool append,
                     const Collector& collector);
  static void AddRpc(Share::IRpcHandler& handle, const Rt::Object& target, const Rt::Type* type,
                     bool append, const Collector& collector);
  static void AddRpc(Share::IRpcHandler& handle, const Rt::Object& target, const Rt::Type* type,
                     bool append, const Collector& collector, const MemberAction& memberAction,
                     const RecordFactory& factory);
  static void RemoveRpc(Share::IRpcHandler& handle, const Rt::Object& target);
  static void Invoke(Share::IRpcHandler& handle, const Rt::Object& player,
                     const Share::RPCModel& model, const WorkAction& work, const LogAction& log);

  // The default factory's record: RPCMethod(target, method, mark's cmd).
  static std::shared_ptr<Share::IRPCMethod> DefaultRecord(const Rt::Object& target,
                                                          const Share::MemberData& data);
};

}  // namespace Net::Helper
