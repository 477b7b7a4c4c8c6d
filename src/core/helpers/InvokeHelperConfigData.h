// One entry of the remote-call invocation generator's settings: a project
// to collect remote calls from and where to write the result. Read only by
// that authoring tool. A plain record; one thread at a time.
#pragma once

#include <string>

#include "platform/runtime/List.h"

namespace Net::Helper {

struct InvokeHelperConfigData {
  std::string name;
  std::string projectFilePath;
  std::string savePath;
  std::string readConfigPath;
  bool collectRpc = false;
  Rt::List<std::string> dllPaths;
  bool foldout = false;
};

}  // namespace Net::Helper
