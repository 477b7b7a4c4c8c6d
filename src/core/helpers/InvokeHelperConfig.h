// The stored settings of the authoring-time generator of remote-call
// invocation code. Nothing in the system reads them. A plain record; one
// thread at a time.
#pragma once

#include <cstdint>
#include <string>

#include "core/helpers/InvokeHelperConfigData.h"
#include "platform/runtime/List.h"

namespace Net::Helper {

struct InvokeHelperConfig {
  bool onReloadInvoke = true;
  bool syncVarClientEnable = false;
  bool syncVarServerEnable = false;
  bool collectRpc = false;
  bool recordType = false;
  std::string savePath;
  Rt::List<std::string> dllPaths;
  Rt::List<InvokeHelperConfigData> rpcConfig;
  bool foldout = false;
  std::int32_t rpcConfigSize = 0;
};

}  // namespace Net::Helper
