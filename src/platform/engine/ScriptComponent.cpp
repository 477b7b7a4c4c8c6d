#include "platform/engine/ScriptComponent.h"

#include "platform/engine/World.h"

namespace VentorEngine {

void ScriptComponent::OnEnabledChanged() { World::Refresh(*this); }

}  // namespace VentorEngine
