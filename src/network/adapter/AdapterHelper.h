// The kind test that the client's and the server's AddAdapter run, and the
// making of a serialize adapter from the type name an identity record
// carries. A name makes an adapter only through the type registry and only
// when it names a described type that derives from ISerializeAdapter and
// has a factory; the four built-in adapters are always described.
//
// Threads: any.
#pragma once

#include <memory>
#include <string>

#include "network/adapter/AdapterType.h"
#include "network/adapter/IAdapter.h"
#include "network/adapter/ISerializeAdapter.h"

namespace Net::Adapter {

class AdapterHelper {
 public:
  static constexpr const char* UnknownAdapter =
      "无法识别的适配器!， 注意: "
      "IRPCAdapter<Player>是服务器的RPC适配器，IRPCAdapter是客户端适配器！";

  // Serialize, then RPC (client form), then NetworkEvt; a server-form RPC
  // adapter or anything else throws UnknownAdapter.
  static AdapterType ClientKind(const IAdapter& adapter);
  // Serialize, then RPC (server form); anything else throws UnknownAdapter.
  static AdapterType ServerKind(const IAdapter& adapter);

  // A new adapter of the named type, or null (and a logged error) when the
  // name is not a serialize adapter that can be made.
  static std::shared_ptr<ISerializeAdapter> CreateSerializeAdapter(const std::string& typeName);
};

}  // namespace Net::Adapter
