// One resource of the game numbered by NetworkResources: its load-order
// number, the resource, and a path this system leaves empty. Shared by the
// numbered array and the lookup map. Main thread only (engine objects).
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Object.h"

namespace Net::VentorComponent {

struct ObjectRecord {
  int ID = 0;
  std::shared_ptr<VentorEngine::Object> obj;
  std::string path;
};

}  // namespace Net::VentorComponent
