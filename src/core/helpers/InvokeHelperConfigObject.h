// The engine settings asset that holds the invocation generator's
// settings, made with a fresh InvokeHelperConfig. Main thread only.
#pragma once

#include "core/helpers/InvokeHelperConfig.h"
#include "platform/engine/Object.h"

namespace Net::Helper {

class InvokeHelperConfigObject : public VentorEngine::Object {
 public:
  InvokeHelperConfig Config;
};

}  // namespace Net::Helper
