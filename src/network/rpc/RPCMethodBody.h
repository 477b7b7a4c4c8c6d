// The registry entry of one method name or hash: the requests waiting for a
// call of it and one record per registered target, keyed by the target
// (identity for classes). Entries are made on first need and never deleted.
//
// Threads: TaskQueue is lock-free. RpcDict is changed only under the owning
// registry's write lock and read under its read lock (see IRpcHandler).
#pragma once

#include <cstdint>
#include <memory>

#include "containers/MyDictionary.h"
#include "containers/QueueSafe.h"
#include "network/rpc/IRPCMethod.h"
#include "network/share/RPCModelTask.h"

namespace Net::Share {

class RPCMethodBody {
 public:
  System::QueueSafe<std::shared_ptr<RPCModelTask>> TaskQueue;
  System::MyDictionary<Rt::Object, std::shared_ptr<IRPCMethod>> RpcDict;

  std::int32_t Count() const { return RpcDict.Count(); }
  // "已经有{0}键存在!, 添加失败!" when the target is present.
  void Add(const Rt::Object& target, std::shared_ptr<IRPCMethod> record) {
    RpcDict.Add(target, std::move(record));
  }
  void Remove(const Rt::Object& target) { RpcDict.Remove(target); }
};

}  // namespace Net::Share
