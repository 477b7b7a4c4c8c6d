// The UI image component: shows a sprite. Main thread only.
#pragma once

#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Sprite.h"

namespace VentorEngine::UI {

class Image : public Behaviour {
 public:
  std::shared_ptr<Sprite> sprite;
};

}  // namespace VentorEngine::UI
