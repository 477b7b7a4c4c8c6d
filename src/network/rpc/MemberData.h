// One member kept by a registry's scan of a type: a remote method with its
// mark, or a field or property with the synchronised-variable template built
// for it; `ptr` is the typed invoker the call-site adapter made for a method.
// MemberDataList is the list a target was registered with.
//
// Threads: written during the scan under the registry's write lock, read
// only afterwards.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "network/rpc/RPCFun.h"
#include "network/sync/SyncVarInfo.h"
#include "platform/runtime/Member.h"
#include "platform/runtime/Method.h"

namespace Net::Adapter {
class RPCPTR;
}

namespace Net::Share {

class MemberData {
 public:
  // One of the two is set: the method, or the field or property.
  const Rt::Method* method = nullptr;
  const Rt::Member* member = nullptr;
  std::optional<RPCFun> rpc;
  std::shared_ptr<SyncVarInfo> syncVar;
  std::shared_ptr<Adapter::RPCPTR> ptr;

  // The member's text form.
  std::string ToString() const;
};

class MemberDataList {
 public:
  std::shared_ptr<const std::vector<std::shared_ptr<MemberData>>> members;
};

}  // namespace Net::Share
