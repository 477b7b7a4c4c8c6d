/*
 * Keeps the gate in the shared scene state and reschedules from the current time, so a long frame
 * brings no burst of catch-up openings.
 */
#include "components/NetworkTime.h"

#include "components/SceneState.h"
#include "platform/engine/Time.h"

namespace Net::Component {

bool NetworkTime::CanSent() { return VentorComponent::CurrentSceneState().canSent; }

void NetworkTime::LateUpdate() {
  const float now = VentorEngine::Time::time();
  bool& canSent = VentorComponent::CurrentSceneState().canSent;
  canSent = now > time;
  if (canSent) time = now + CanSentTime;
}

}  // namespace Net::Component
