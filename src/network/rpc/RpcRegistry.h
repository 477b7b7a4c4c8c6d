// The storage of a remote-call registry owner (the client, the server and
// each player): the maps, the work queue and the lock, created empty. Owners
// add their own RemoveRpc. Threads: as IRpcHandler.
#pragma once

#include <shared_mutex>

#include "network/rpc/IRpcHandler.h"

namespace Net::Share {

class RpcRegistry : public IRpcHandler {
 public:
  RpcDicMap& RpcDic() override { return rpcDic_; }
  RpcHashDicMap& RpcHashDic() override { return rpcHashDic_; }
  MemberInfosMap& MemberInfos() override { return memberInfos_; }
  RpcTargetHashMap& RpcTargetHash() override { return rpcTargetHash_; }
  SyncVarMap& SyncVarDic() override { return syncVarDic_; }
  RpcWorkQueueType& RpcWorkQueue() override { return rpcWorkQueue_; }
  std::shared_mutex& RpcLock() override { return rpcLock_; }

 private:
  RpcDicMap rpcDic_;
  RpcHashDicMap rpcHashDic_;
  MemberInfosMap memberInfos_;
  RpcTargetHashMap rpcTargetHash_;
  SyncVarMap syncVarDic_;
  RpcWorkQueueType rpcWorkQueue_;
  std::shared_mutex rpcLock_;
};

}  // namespace Net::Share
