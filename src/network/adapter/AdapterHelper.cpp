#include "network/adapter/AdapterHelper.h"

#include "core/log/NDebug.h"
#include "network/adapter/INetworkEvtAdapter.h"
#include "network/adapter/IRPCAdapter.h"
#include "network/adapter/IServerRPCAdapter.h"
#include "network/adapter/SerializeAdapter.h"
#include "network/adapter/SerializeAdapter2.h"
#include "network/adapter/SerializeAdapter3.h"
#include "network/adapter/SerializeFastAdapter.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/TypeRegistry.h"

namespace Net::Adapter {
namespace {

// The names travel on the wire, so the four must resolve even when nothing
// else in the program has touched their descriptors.
void DescribeBuiltIns() {
  static const bool done = [] {
    Rt::TypeOf<SerializeAdapter>();
    Rt::TypeOf<SerializeFastAdapter>();
    Rt::TypeOf<SerializeAdapter2>();
    Rt::TypeOf<SerializeAdapter3>();
    return true;
  }();
  (void)done;
}

}  // namespace

AdapterType AdapterHelper::ClientKind(const IAdapter& adapter) {
  if (dynamic_cast<const ISerializeAdapter*>(&adapter)) return AdapterType::Serialize;
  if (dynamic_cast<const IServerRPCAdapter*>(&adapter)) throw Rt::Exception(UnknownAdapter);
  if (dynamic_cast<const IRPCAdapter*>(&adapter)) return AdapterType::RPC;
  if (dynamic_cast<const INetworkEvtAdapter*>(&adapter)) return AdapterType::NetworkEvt;
  throw Rt::Exception(UnknownAdapter);
}

AdapterType AdapterHelper::ServerKind(const IAdapter& adapter) {
  if (dynamic_cast<const ISerializeAdapter*>(&adapter)) return AdapterType::Serialize;
  if (dynamic_cast<const IServerRPCAdapter*>(&adapter)) return AdapterType::RPC;
  throw Rt::Exception(UnknownAdapter);
}

std::shared_ptr<ISerializeAdapter> AdapterHelper::CreateSerializeAdapter(
    const std::string& typeName) {
  DescribeBuiltIns();
  const Rt::Type* type = Rt::TypeRegistry::Find(typeName);
  if (type == nullptr || !type->IsSubclassOf(Rt::TypeOf<ISerializeAdapter>()) ||
      !type->HasFactory()) {
    Event::NDebug::LogError(Rt::FormatNoThrow("无法创建序列化适配器:{0}", typeName));
    return nullptr;
  }
  return type->CreateInstance().As<std::shared_ptr<ISerializeAdapter>>();
}

}  // namespace Net::Adapter
