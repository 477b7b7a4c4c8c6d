// The owner of a remote-call registry (client, server, each player): method
// name and hash to entry, the member scan of each type, the registered
// targets, the synchronised variables with a fixed id and the queue of calls
// for the main thread. The owner creates all of them empty.
//
// RpcLock is the registry's reader/writer lock: RpcHelper registers and
// unregisters under it exclusively and dispatch looks entries up under it
// shared, copies the entry's records and runs them after releasing it, so a
// method may register or remove targets. RpcWorkQueue and the entries'
// TaskQueue are lock-free; SyncVarDic also takes its own SyncRoot.
//
// Threads: any, through RpcHelper.
#pragma once

#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <string>
#include <vector>

#include "containers/MyDictionary.h"
#include "containers/QueueSafe.h"
#include "network/rpc/IRPCData.h"
#include "network/rpc/MemberData.h"
#include "network/rpc/RPCMethodBody.h"
#include "network/sync/SyncVarInfo.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Type.h"

namespace Net::Share {

using RpcDicMap = System::MyDictionary<std::string, std::shared_ptr<RPCMethodBody>>;
using RpcHashDicMap = System::MyDictionary<std::uint16_t, std::shared_ptr<RPCMethodBody>>;
using MemberInfoList = std::shared_ptr<const std::vector<std::shared_ptr<MemberData>>>;
using MemberInfosMap = System::MyDictionary<const Rt::Type*, MemberInfoList>;
using RpcTargetHashMap = System::MyDictionary<Rt::Object, std::shared_ptr<MemberDataList>>;
using RpcWorkQueueType = System::QueueSafe<std::shared_ptr<IRPCData>>;

class IRpcHandler {
 public:
  virtual ~IRpcHandler() = default;

  virtual RpcDicMap& RpcDic() = 0;
  virtual RpcHashDicMap& RpcHashDic() = 0;
  virtual MemberInfosMap& MemberInfos() = 0;
  virtual RpcTargetHashMap& RpcTargetHash() = 0;
  virtual SyncVarMap& SyncVarDic() = 0;
  virtual RpcWorkQueueType& RpcWorkQueue() = 0;
  virtual std::shared_mutex& RpcLock() = 0;

  virtual void RemoveRpc(const Rt::Object& target) = 0;
};

}  // namespace Net::Share
