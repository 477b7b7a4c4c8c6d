// The UI image component: shows a sprite. Main thread only.
#pragma once

#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Sprite.h"
#include "platform/runtime/TypeBuilder.h"

namespace VentorEngine::UI {

class Image : public Behaviour {
 public:
  std::shared_ptr<Sprite> sprite;
};

}  // namespace VentorEngine::UI

NET_TYPE(VentorEngine::UI::Image, "VentorEngine.UI.Image") {
  b.Class().Base<VentorEngine::Behaviour>().NoFactory();
}
