/*
 * Turns mouse input into a yaw, a pitch and a distance kept between frames, then derives the
 * camera pose from them. The limits are applied before the pose is built, so the transform gets
 * only clamped values.
 */
#include "components/ARPGcamera.h"

#include <cmath>

#include "core/math/Mathf.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"

namespace Net::Component {

using VentorEngine::Input;
using VentorEngine::KeyCode;

float ARPGcamera::ClampAngle(float angle, float min, float max) {
  // With limits -10 and 70, 400 becomes 40 and passes, while 800 becomes 440 and ends at 70.
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return Mathf::Clamp(angle, min, max);
}

void ARPGcamera::LateUpdate() {
  if (!VentorEngine::Object::IsAlive(target)) return;
  if (key == KeyCode::None || Input::GetKey(key)) {
    x += Input::GetAxis("Mouse X") * xSpeed * 0.02f;
    y -= Input::GetAxis("Mouse Y") * ySpeed * 0.02f;
  }
  // Scaling by the current distance makes zoom steps shrink close to the target.
  distance -= Input::GetAxis("Mouse ScrollWheel") * VentorEngine::Time::deltaTime() * zoomRate *
              std::fabs(distance);
  distance = Mathf::Clamp(distance, minDistance, maxDistance);
  y = ClampAngle(y, yMinLimit, yMaxLimit);

  rotation = VentorEngine::Quaternion::Euler(y, x, 0.0f);
  aim = VentorEngine::Quaternion::Euler(y - aimAngle, x, 0.0f);
  position = target->position() - rotation * VentorEngine::Vector3::forward * distance +
             VentorEngine::Vector3(0.0f, targetHeight, 0.0f);
  if (auto own = transform()) {
    own->rotation(rotation);
    own->position(position);
  }
}

}  // namespace Net::Component
