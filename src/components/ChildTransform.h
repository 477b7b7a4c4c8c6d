// One child transform mirrored in its parent's local space by
// NetworkTransformMulti, numbered 1 to n. A child sends only when its local
// pose changed (no unchanged resend); a snap leaves its last-sent pose as it
// was, so a sending peer sends the snapped pose once more. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "components/SyncMode.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector3.h"
#include "platform/engine/Transform.h"

namespace Net::VentorComponent {

class ChildTransform {
 public:
  std::string name;
  std::shared_ptr<VentorEngine::Transform> transform;
  // Local pose last sent.
  Vector3 position;
  Quaternion rotation;
  Vector3 localScale;
  SyncMode mode = SyncMode::Control;
  bool syncPosition = true;
  bool syncRotation = true;
  bool syncScale = false;
  std::int32_t identity = -1;
  // Local pose received.
  Vector3 netPosition;
  Quaternion netRotation;
  Vector3 netLocalScale;

  // Numbers the child and takes its current local pose as the last sent.
  void Init(std::int32_t number);
  // Sends the local pose when it changed.
  void Check(std::int32_t objectIdentity, std::int32_t index, std::int32_t componentId);
  // One step toward the received pose, by the fixed factor 0.3.
  void SyncTransform();
  void SyncControlTransform();
};

}  // namespace Net::VentorComponent
