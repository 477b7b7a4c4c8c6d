/*
 * Connects targets to the calls that reach them. AddRpc scans a type once, builds a record per
 * remote method and files it under the name and, if set, the hash; RemoveRpc walks the same member
 * list to undo that. Invoke finds the entry, copies its records under the shared lock, then
 * completes waiting requests and passes the records to the work action with the lock released.
 * Where both locks are needed, RpcLock is taken before SyncRoot.
 */
#include "network/rpc/RpcHelper.h"

#include <mutex>
#include <shared_mutex>
#include <string>
#include <utility>

#include "network/rpc/RPCFun.h"
#include "network/rpc/RPCMethod.h"
#include "network/rpc/internal/CallbackData.h"
#include "platform/engine/Debug.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TickCount.h"

namespace Net::Helper {
namespace {

using Share::IRpcHandler;
using Share::MemberData;
using Share::RPCMethodBody;

// The registry that registers itself keeps a handle that does not own it:
// it would otherwise keep itself alive through its own map.
Rt::Object HeldTarget(IRpcHandler& handle, const Rt::Object& target) {
  // A cast to void pointer yields the start of the complete object, so the comparison holds even
  // when IRpcHandler is a base at some offset inside it.
  const void* self = dynamic_cast<const void*>(&handle);
  if (target.Address() != self) return target;
  // The aliasing constructor with an empty owner stores the address without a reference count, so
  // the handle still points to the registry but does not prolong its life.
  return Rt::Object::FromBox(target.Type(),
                             std::shared_ptr<void>(std::shared_ptr<void>(), target.Address()));
}

// Return types are not compared: only the name and the parameter types decide whether a base
// method counts as overridden.
bool SameSignature(const Rt::Method& a, const Rt::Method& b) {
  return a.Name() == b.Name() && a.Parameters() == b.Parameters();
}

// Walks from the derived type to its bases, so the most derived description of a method is met
// first and wins.
Share::MemberInfoList Scan(const Rt::Type* type, const Rt::Object& target,
                           const RpcHelper::MemberAction& memberAction) {
  auto list = std::make_shared<std::vector<std::shared_ptr<MemberData>>>();
  std::vector<const Rt::Method*> seen;
  for (const Rt::Type* t = type; t != nullptr; t = t->BaseType()) {
    for (const Rt::Method& method : t->Methods()) {
      if (method.IsStatic()) continue;
      bool overridden = false;
      for (const Rt::Method* s : seen) overridden = overridden || SameSignature(*s, method);
      if (overridden) continue;
      // Noted before the mark is checked, so an unmarked override also hides a marked base method.
      seen.push_back(&method);
      std::optional<Share::RPCFun> fun = Share::RPCFun::Of(method);
      if (!fun) continue;
      auto data = std::make_shared<MemberData>();
      data->method = &method;
      data->rpc = fun;
      if (memberAction) memberAction(method, *data);
      list->push_back(std::move(data));
    }
  }
  for (const Rt::Member& member : type->Members()) {
    auto data = std::make_shared<MemberData>();
    data->member = &member;
    // The callback must run before this call returns, because syncVar is tested right after it. A
    // member for which no info arrives is left out of the list.
    SyncVarHelper::InitSyncVar(
        member, target,
        [&](const std::shared_ptr<Share::SyncVarInfo>& info) { data->syncVar = info; });
    if (data->syncVar) list->push_back(std::move(data));
  }
  return list;
}

// Finds the entry or creates an empty one. It may change the map, so the caller must hold the
// registry's lock exclusively.
template <typename Map, typename Key>
std::shared_ptr<RPCMethodBody> EntryOf(Map& map, const Key& key) {
  std::shared_ptr<RPCMethodBody> entry;
  if (!map.TryGetValue(key, entry)) {
    entry = std::make_shared<RPCMethodBody>();
    map.Add(key, entry);
  }
  return entry;
}

}  // namespace

std::shared_ptr<Share::IRPCMethod> RpcHelper::DefaultRecord(const Rt::Object& target,
                                                            const MemberData& data) {
  return std::make_shared<Share::RPCMethod>(target, data.method, data.rpc->cmd);
}

void RpcHelper::AddRpc(IRpcHandler& handle, const Rt::Object& target, bool append,
                       const Collector& collector) {
  AddRpc(handle, target, target.Type(), append, collector);
}

void RpcHelper::AddRpc(IRpcHandler& handle, const Rt::Object& target, const Rt::Type* type,
                       bool append, const Collector& collector) {
  AddRpc(handle, target, type, append, collector, nullptr, &RpcHelper::DefaultRecord);
}

void RpcHelper::AddRpc(IRpcHandler& handle, const Rt::Object& targetIn, const Rt::Type* type,
                       bool append, const Collector& collector, const MemberAction& memberAction,
                       const RecordFactory& factory) {
  if (targetIn.IsNull()) throw Rt::ArgumentNullException("target");
  if (type == nullptr) type = targetIn.Type();
  const Rt::Object target = HeldTarget(handle, targetIn);
  std::vector<std::shared_ptr<Share::SyncVarInfo>> collected;
  {
    std::unique_lock lock(handle.RpcLock());
    // Without append, a second registration of a known target is a silent no-op. With append it
    // goes on, and a method already filed for that target makes Add throw.
    if (!append && handle.RpcTargetHash().ContainsKey(target)) return;
    Share::MemberInfoList list;
    // The scan result is shared by later targets of the type, so memberAction runs only on the
    // first one, and later calls that pass a different action do not apply it.
    if (!handle.MemberInfos().TryGetValue(type, list)) {
      list = Scan(type, target, memberAction);
      handle.MemberInfos().Add(type, list);
    }

    // Everything that can fail before the maps change.
    std::vector<std::pair<const MemberData*, std::shared_ptr<Share::IRPCMethod>>> records;
    std::vector<std::shared_ptr<Share::SyncVarInfo>> vars;
    // The factory and Clone run under the exclusive lock, which is not recursive, so neither may
    // call back into this registry's locked operations.
    for (const auto& data : *list) {
      if (data->rpc) records.emplace_back(data.get(), factory(target, *data));
      if (data->syncVar) vars.push_back(data->syncVar->Clone(target));
    }

    std::vector<std::shared_ptr<RPCMethodBody>> added;
    try {
      // The name entry and the hash entry share one record. An entry holds one record per target,
      // so two marked overloads such as Hit(Int32) and Hit(String) collide in the name entry
      // "Hit": the second Add throws and the whole registration is rolled back.
      for (auto& [data, record] : records) {
        if (data->rpc->hash != 0) {
          auto entry = EntryOf(handle.RpcHashDic(), data->rpc->hash);
          entry->Add(target, record);
          // Listed only after Add has succeeded, so the rollback does not remove a record that an
          // earlier registration of this target put there.
          added.push_back(std::move(entry));
        }
        auto entry = EntryOf(handle.RpcDic(), data->method->Name());
        entry->Add(target, record);
        added.push_back(std::move(entry));
      }
    } catch (...) {
      for (const auto& entry : added) entry->Remove(target);
      throw;
    }

    {
      std::lock_guard syncLock(handle.SyncVarDic().SyncRoot());
      for (auto& var : vars) {
        if (var == nullptr) continue;
        // A fixed id goes straight into the shared map. An id of 0 means the number is still to be
        // given, so the variable is kept for the collector, or dropped if there is none.
        if (var->id != 0)
          handle.SyncVarDic().TryAdd(var->id, var);
        else if (collector)
          collected.push_back(std::move(var));
      }
    }
    // A target without remote members is not remembered, as RemoveRpc would have nothing to undo.
    if (!list->empty()) {
      auto held = std::make_shared<Share::MemberDataList>();
      held->members = list;
      handle.RpcTargetHash().Item(target, std::move(held));
    }
  }
  // The lock is free by now, so a collector may itself use the registry without deadlocking.
  for (const auto& var : collected) collector(var);
}

// Unknown targets are ignored. Emptied entries stay in the maps, so a later call to one is logged
// as kind 2 (no target), not as an unregistered name or hash.
void RpcHelper::RemoveRpc(IRpcHandler& handle, const Rt::Object& target) {
  std::unique_lock lock(handle.RpcLock());
  std::shared_ptr<Share::MemberDataList> held;
  if (!handle.RpcTargetHash().TryRemove(target, held)) return;
  for (const auto& data : *held->members) {
    if (data->rpc) {
      std::shared_ptr<RPCMethodBody> entry;
      if (data->rpc->hash != 0 && handle.RpcHashDic().TryGetValue(data->rpc->hash, entry))
        entry->Remove(target);
      if (handle.RpcDic().TryGetValue(data->method->Name(), entry)) entry->Remove(target);
    }
    if (data->syncVar) {
      std::lock_guard syncLock(handle.SyncVarDic().SyncRoot());
      handle.SyncVarDic().Remove(data->syncVar->id);
    }
  }
}

void RpcHelper::Invoke(IRpcHandler& handle, const Rt::Object& player, const Share::RPCModel& model,
                       const WorkAction& work, const LogAction& log) {
  if (VentorEngine::Debug::LogEnabled()) VentorEngine::Debug::Log("到达:" + model.ToString());
  std::shared_ptr<RPCMethodBody> entry;
  // Most entries hold a few targets: their copies stay on the stack.
  constexpr std::size_t kInline = 4;
  std::shared_ptr<Share::IRPCMethod> inlineRecords[kInline];
  std::vector<std::shared_ptr<Share::IRPCMethod>> moreRecords;
  Records records;
  {
    std::shared_lock lock(handle.RpcLock());
    if (model.methodHash != 0) {
      if (!handle.RpcHashDic().TryGetValue(model.methodHash, entry)) {
        // Released before logging, so the log action may use the registry and does not hold up
        // writers.
        lock.unlock();
        if (log) log(0, player, model);
        return;
      }
    } else {
      // A call with neither hash nor name is dropped without a log line.
      if (model.func.empty()) return;
      if (!handle.RpcDic().TryGetValue(model.func, entry)) {
        lock.unlock();
        if (log) log(1, player, model);
        return;
      }
    }
    // The copied pointers keep the records alive if another thread removes a target during the
    // run. Four targets fit the stack array; a fifth moves all of them to the vector.
    const auto count = static_cast<std::size_t>(entry->Count());
    if (count <= kInline) {
      std::size_t i = 0;
      for (const auto& record : entry->RpcDict.Values()) inlineRecords[i++] = record;
      records = Records(inlineRecords, count);
    } else {
      moreRecords.reserve(count);
      for (const auto& record : entry->RpcDict.Values()) moreRecords.push_back(record);
      records = Records(moreRecords);
    }
  }

  bool haveNow = false;
  std::uint32_t now = 0;
  std::shared_ptr<Share::RPCModelTask> task;
  // Runs even when the entry has no targets. A request rejected by the tick test has already left
  // the queue and is not completed; the loop moves on to the next.
  while (entry->TaskQueue.TryDequeue(task)) {
    if (!haveNow) {
      now = Rt::Clock::Current()->TickCount();
      haveNow = true;
    }
    // Wrap-safe: a tick count wraps every 49.7 days.
    if (Rt::TickDiff(task->tick, now) < 0) continue;
    // The reply is stored before the completion flag is set, so whoever sees the flag finds the
    // model in place.
    task->model = model;
    task->IsCompleted(true);
    // A callback is queued, not run here, and ends the dispatch: later requests stay queued and no
    // target runs. An intercepting request ends it too, while a plain one lets the loop and then
    // the targets go on.
    if (task->callback) {
      handle.RpcWorkQueue().Enqueue(
          std::make_shared<Share::detail::CallbackData>(task->callback, model.pars));
      return;
    }
    if (task->intercept) return;
  }

  if (records.empty()) {
    if (log) log(2, player, model);
    return;
  }
  work(records, player, model);
}

}  // namespace Net::Helper
