/*
 * Compares a child's local pose with a stored baseline to decide what to send, and moves the child
 * toward a separately stored received pose. Init sets the baseline and Check advances it; the two
 * receiving methods leave it alone, so movement they cause counts as a change at the next Check.
 */
#include "components/ChildTransform.h"

#include "components/NetworkTransformBase.h"
#include "components/SceneState.h"

namespace Net::VentorComponent {

namespace {
constexpr float kChildLerp = 0.3f;
}

// The number is stored even without a transform; only the baseline is then left unset.
void ChildTransform::Init(std::int32_t number) {
  identity = number;
  if (!transform) return;
  position = transform->localPosition();
  rotation = transform->localRotation();
  localScale = transform->localScale();
}

void ChildTransform::Check(std::int32_t objectIdentity, std::int32_t index,
                           std::int32_t componentId) {
  if (!transform) return;
  const VentorEngine::Vector3 currentPosition = transform->localPosition();
  const VentorEngine::Quaternion currentRotation = transform->localRotation();
  const VentorEngine::Vector3 currentScale = transform->localScale();
  // All three parts are compared whatever the sync flags say, so a change in an unsynced part also
  // triggers a send, with that part as zero.
  if (!(position != currentPosition || rotation != currentRotation || localScale != currentScale))
    return;
  position = currentPosition;
  rotation = currentRotation;
  localScale = currentScale;
  Client::ClientBase* client = CurrentClient();
  if (!client) return;
  const NetworkTransformBase::Pose pose{syncPosition ? position : Vector3::zero,
                                        syncRotation ? rotation : Quaternion::zero,
                                        syncScale ? localScale : Vector3::zero};
  client->AddOperation(NetworkTransformBase::PoseOperation(mode, objectIdentity, client->UID(),
                                                           index, componentId, identity, pose));
}

void ChildTransform::SyncTransform() {
  if (!transform) return;
  if (syncPosition) {
    const Vector3 current = transform->localPosition();
    // Each call leaves 0.7 of the gap: 10 units become 7, then 4.9.
    transform->localPosition(current + (netPosition - current) * kChildLerp);
  }
  // A received identity rotation is not blended in here, whereas the snap below applies it.
  if (syncRotation && !(netRotation == Quaternion::identity))
    transform->localRotation(Quaternion::Lerp(transform->localRotation(), netRotation, kChildLerp));
  // Scale is set at once, without blending.
  if (syncScale) transform->localScale(netLocalScale);
}

void ChildTransform::SyncControlTransform() {
  if (!transform) return;
  // Unlike the object's snap the last-sent pose stays.
  if (syncPosition) transform->localPosition(netPosition);
  if (syncRotation) transform->localRotation(netRotation);
  if (syncScale) transform->localScale(netLocalScale);
}

}  // namespace Net::VentorComponent
