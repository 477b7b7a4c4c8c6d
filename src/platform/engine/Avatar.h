// An avatar asset: the body an animator drives, humanoid or generic.
// Shared by reference and compared by identity. Main thread only.
#pragma once

#include <string>

#include "platform/engine/Object.h"
#include "platform/runtime/TypeBuilder.h"

namespace VentorEngine {

class Avatar : public Object {
 public:
  explicit Avatar(std::string avatarName = {}, bool human = true);

  bool isHuman = true;
  bool isValid = true;
};

}  // namespace VentorEngine

NET_TYPE(VentorEngine::Avatar, "VentorEngine.Avatar") { b.Class().Base<VentorEngine::Object>(); }
