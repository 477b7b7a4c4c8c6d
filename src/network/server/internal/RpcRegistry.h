// The storage of a remote-call registry owner (the server and each player):
// the maps, the work queue and the lock, created empty. Owners add their
// own RemoveRpc. Threads: as IRpcHandler.
#pragma once

#include <shared_mutex>

#include "network/rpc/IRpcHandler.h"

namespace Net::Server::detail {

class RpcRegistry : public Share::IRpcHandler {
 public:
  Share::RpcDicMap& RpcDic() override { return rpcDic_; }
  Share::RpcHashDicMap& RpcHashDic() override { return rpcHashDic_; }
  Share::MemberInfosMap& MemberInfos() override { return memberInfos_; }
  Share::RpcTargetHashMap& RpcTargetHash() override { return rpcTargetHash_; }
  Share::SyncVarMap& SyncVarDic() override { return syncVarDic_; }
  Share::RpcWorkQueueType& RpcWorkQueue() override { return rpcWorkQueue_; }
  std::shared_mutex& RpcLock() override { return rpcLock_; }

 private:
  Share::RpcDicMap rpcDic_;
  Share::RpcHashDicMap rpcHashDic_;
  Share::MemberInfosMap memberInfos_;
  Share::RpcTargetHashMap rpcTargetHash_;
  Share::SyncVarMap syncVarDic_;
  Share::RpcWorkQueueType rpcWorkQueue_;
  std::shared_mutex rpcLock_;
};

}  // namespace Net::Server::detail
