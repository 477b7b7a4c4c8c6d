// An orbit camera around a target, driven by the mouse: while `key` is
// held (or always, with KeyCode::None) the mouse axes turn it, the scroll
// wheel zooms it within [minDistance, maxDistance], the pitch stays within
// [yMinLimit, yMaxLimit]. After every frame it places its own transform
// `distance` behind the target, looking at `targetHeight` above it.
// Main thread only.
#pragma once

#include <memory>

#include "platform/engine/KeyCode.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/ScriptComponent.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector3.h"

namespace Net::Component {

class ARPGcamera : public VentorEngine::ScriptComponent {
 public:
  std::shared_ptr<VentorEngine::Transform> target;
  float targetHeight = 1.2f;
  float distance = 4.0f;
  float maxDistance = 20.0f;
  float minDistance = 1.0f;
  float xSpeed = 500.0f;
  float ySpeed = 120.0f;
  float yMinLimit = -10.0f;
  float yMaxLimit = 70.0f;
  float zoomRate = 80.0f;
  float rotationDampening = 3.0f;  // kept for the scenes that set it; not used
  float x = 20.0f;                 // yaw in degrees, never wrapped
  float y = 0.0f;                  // pitch in degrees
  float aimAngle = 8.0f;
  VentorEngine::KeyCode key = VentorEngine::KeyCode::Mouse1;
  VentorEngine::Quaternion aim;
  VentorEngine::Quaternion rotation;
  VentorEngine::Vector3 position;

  // Below -360 gets 360 added, above 360 gets 360 taken off (once), then
  // the angle is clamped to [min, max].
  static float ClampAngle(float angle, float min, float max);

 protected:
  void LateUpdate() override;
};

}  // namespace Net::Component
