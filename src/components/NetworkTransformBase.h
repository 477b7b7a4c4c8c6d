// Mirrors an object's world position, world rotation and local scale with
// operation 109. A sending mode checks the pose at most `rate` times a
// second and sends it when it changed (against the engine's current pose,
// with the tight engine-side comparisons) or, with fixedSync, once every
// fixedSendTime unchanged. A pose from another user pauses own sending for
// `interval` and, by mode, is snapped to, stored, or moved toward a little
// each frame. Main thread only.
#pragma once

#include "components/NetworkBehaviour.h"
#include "components/SyncMode.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector3.h"

namespace Net::VentorComponent {

class NetworkTransformBase : public NetworkBehaviour {
 public:
  // Last sent (or last snapped to).
  Vector3 position;
  Quaternion rotation;
  Vector3 localScale;
  SyncMode syncMode = SyncMode::Local;
  bool syncPosition = true;
  bool syncRotation = true;
  bool syncScale = false;
  SyncMode currMode = SyncMode::None;
  float sendTime = 0;
  float interval = 0.5f;
  // Received.
  Vector3 netPosition;
  Quaternion netRotation;
  Vector3 netLocalScale;
  float rate = 30;
  float lerpSpeed = 0.3f;
  bool fixedSync = true;
  float fixedSendTime = 1;
  float fixedTime = 0;

  virtual void Check();
  virtual void StartSyncTransformState();
  virtual void SyncTransform();
  virtual void SyncControlTransform();

  void SetNetworkPosition(float x, float y, float z) { netPosition = Vector3(x, y, z); }
  void SetNetworkRotation(float x, float y, float z, float w) { netRotation = {x, y, z, w}; }
  void SetNetworkPositionAndRotation(float x, float y, float z, float rx, float ry, float rz,
                                     float rw) {
    SetNetworkPosition(x, y, z);
    SetNetworkRotation(rx, ry, rz, rw);
  }

  // The operation 109 of a pose; the flags left off send zero in its place.
  struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
  };
  static Share::Operation PoseOperation(SyncMode mode, std::int32_t identity, std::int32_t uid,
                                        std::int32_t index, std::int32_t componentId,
                                        std::int32_t child, const Pose& pose);

  void OnNetworkObjectInit(std::int32_t identity) override;
  void OnNetworkObjectCreate(const Share::Operation& opt) override;
  void OnNetworkOperationHandler(const Share::Operation& opt) override;

 protected:
  void Update() override;
  void OnDestroy() override;

  // The object's identity, -1 without an object.
  std::int32_t ObjectIdentity() const;
  // Own sending pauses and the received object pose is stored; false for an
  // operation of this user.
  bool AcceptFromOther(const Share::Operation& opt);
  // Steps 3 and 4 of receiving: store the pose, then act by mode.
  void ApplyObjectPose(const Share::Operation& opt);
  // The mode a copy takes from the sender's mode.
  static SyncMode ModeFromSender(std::uint8_t senderMode);
};

}  // namespace Net::VentorComponent
