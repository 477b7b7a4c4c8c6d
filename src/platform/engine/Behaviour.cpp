/*
 * Switches a component on or off and works out whether it is effectively active.
 */
#include "platform/engine/Behaviour.h"

#include "platform/engine/GameObject.h"

namespace VentorEngine {

void Behaviour::enabled(bool value) {
  // Setting the same value again must not run the callbacks twice.
  if (enabled_ == value) return;
  enabled_ = value;
  OnEnabledChanged();
}

bool Behaviour::isActiveAndEnabled() const {
  if (!enabled_ || IsDestroyed()) return false;
  auto owner = gameObject();
  return owner && owner->activeInHierarchy();
}

}  // namespace VentorEngine
