/*
 * Finds the transform through the owner, held by a shared pointer during the call.
 */
#include "platform/engine/Component.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace VentorEngine {

std::shared_ptr<Transform> Component::transform() const {
  auto owner = gameObject();
  return owner ? owner->transform() : nullptr;
}

}  // namespace VentorEngine
