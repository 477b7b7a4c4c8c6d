// An image asset that UI images show. Only its identity and name matter to
// the headless engine. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/runtime/TypeBuilder.h"

namespace VentorEngine {

class Sprite : public Object {
 public:
  static std::shared_ptr<Sprite> Create(std::string spriteName = "Sprite") {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(spriteName);
    return sprite;
  }
};

}  // namespace VentorEngine

NET_TYPE(VentorEngine::Sprite, "VentorEngine.Sprite") { b.Class().Base<VentorEngine::Object>(); }
