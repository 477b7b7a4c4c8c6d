/*
 * Turns engine poses into operations and received operations into engine poses, with currMode
 * choosing the direction. Update either moves the node toward the net pose or, once sendTime has
 * passed, runs Check, which hands a changed pose to StartSyncTransformState. Later operations go
 * through AcceptFromOther before ApplyObjectPose stores them. Sending and receiving share
 * sendTime, and a snap also rewrites the last-sent pose.
 */
#include "components/NetworkTransformBase.h"

#include <algorithm>

#include "components/Command.h"
#include "components/NetworkObject.h"
#include "components/SceneState.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace Net::VentorComponent {

Share::Operation NetworkTransformBase::PoseOperation(SyncMode mode, std::int32_t identity,
                                                     std::int32_t uid, std::int32_t index,
                                                     std::int32_t componentId, std::int32_t child,
                                                     const Pose& pose) {
  // Receivers read the scale back from the operation's direction field.
  Share::Operation opt(Net::Component::Command::Transform, identity, pose.position, pose.rotation,
                       pose.scale);
  opt.cmd1 = static_cast<std::uint8_t>(mode);
  opt.uid = uid;
  opt.index = index;
  opt.index1 = componentId;
  opt.index2 = child;
  return opt;
}

// A copy of a Control (1) or SynchronizedAll (4) sender becomes SynchronizedAll and sends too; any
// other value, such as Local (0), makes it a pure follower.
SyncMode NetworkTransformBase::ModeFromSender(std::uint8_t senderMode) {
  const auto mode = static_cast<SyncMode>(senderMode);
  return mode == SyncMode::Control || mode == SyncMode::SynchronizedAll ? SyncMode::SynchronizedAll
                                                                        : SyncMode::Synchronized;
}

std::int32_t NetworkTransformBase::ObjectIdentity() const {
  auto obj = netObj();
  return obj ? obj->Identity() : -1;
}

// Until this call or a pose sets currMode, its initial None keeps Update idle.
void NetworkTransformBase::OnNetworkObjectInit(std::int32_t) { currMode = syncMode; }

void NetworkTransformBase::OnNetworkObjectCreate(const Share::Operation& opt) {
  // Only a transform operation carries a mode in cmd1; after any other command the mode stays, but
  // the pose is still taken and snapped to.
  if (opt.cmd == Net::Component::Command::Transform) currMode = ModeFromSender(opt.cmd1);
  netPosition = opt.position;
  netRotation = opt.rotation;
  netLocalScale = opt.direction;
  SyncControlTransform();
}

void NetworkTransformBase::Update() {
  if (ObjectIdentity() == -1 || currMode == SyncMode::None) return;
  if (currMode == SyncMode::Synchronized) {
    SyncTransform();
    return;
  }
  const float now = VentorEngine::Time::time();
  if (now > sendTime) {
    Check();
    // Counted from now, not from the old sendTime, so late frames are not made up: at rate 30 a
    // check at 2.00 allows the next after about 2.033.
    sendTime = now + 1.0f / rate;
  }
}

void NetworkTransformBase::Check() {
  auto node = transform();
  if (!node) return;
  const VentorEngine::Vector3 currentPosition = node->position();
  const VentorEngine::Quaternion currentRotation = node->rotation();
  const VentorEngine::Vector3 currentScale = node->localScale();
  // The engine-side comparisons (squared distance below 1e-10, dot above
  // 0.999999), never the loose rule between two framework vectors.
  const bool changed =
      position != currentPosition || rotation != currentRotation || localScale != currentScale;
  const float now = VentorEngine::Time::time();
  if (!changed && !(fixedSync && now > fixedTime)) return;
  // StartSyncTransformState reads these members, not the node, so they must be stored before the
  // call.
  position = currentPosition;
  rotation = currentRotation;
  localScale = currentScale;
  // Any send restarts the wait, so with fixedSendTime 1 an idle object repeats its pose about a
  // second after its last send.
  fixedTime = now + fixedSendTime;
  StartSyncTransformState();
}

void NetworkTransformBase::StartSyncTransformState() {
  Client::ClientBase* client = CurrentClient();
  auto obj = netObj();
  if (!client || !obj) return;
  // The receiver applies parts by its own flags, so they should match on both peers; otherwise it
  // takes the zero for a real value.
  const Pose pose{syncPosition ? position : Vector3::zero,
                  syncRotation ? rotation : Quaternion::zero,
                  syncScale ? localScale : Vector3::zero};
  client->AddOperation(PoseOperation(currMode, obj->Identity(), client->UID(),
                                     obj->registerObjectIndex, NetComponentID(), 0, pose));
}

void NetworkTransformBase::SyncTransform() {
  auto node = transform();
  if (!node) return;
  // The share is per call, not scaled by frame time: at 0.3 a gap of 10 shrinks to 7, then to 4.9.
  // The clamp prevents overshooting.
  const float t = std::clamp(lerpSpeed, 0.0f, 1.0f);
  if (syncPosition) {
    const Vector3 current = node->position();
    node->position(current + (netPosition - current) * t);
  }
  if (syncRotation && !(netRotation == Quaternion::identity))
    node->rotation(Quaternion::Lerp(node->rotation(), netRotation, t));
  // Scale is set in one step, without easing.
  if (syncScale) node->localScale(netLocalScale);
}

void NetworkTransformBase::SyncControlTransform() {
  auto node = transform();
  if (!node) return;
  // The last-sent pose follows, so a snapped pose is not sent back.
  if (syncPosition) {
    position = netPosition;
    node->position(netPosition);
  }
  if (syncRotation) {
    rotation = netRotation;
    node->rotation(netRotation);
  }
  if (syncScale) {
    localScale = netLocalScale;
    node->localScale(netLocalScale);
  }
}

bool NetworkTransformBase::AcceptFromOther(const Share::Operation& opt) {
  const Client::ClientBase* client = CurrentClient();
  // An own echo leaves before sendTime is touched, so it cannot hold back further sends.
  if (client && opt.uid == client->UID()) return false;
  // With interval 0.5 a foreign pose at 10.0 blocks the next check until after 10.5.
  sendTime = VentorEngine::Time::time() + interval;
  return true;
}

void NetworkTransformBase::ApplyObjectPose(const Share::Operation& opt) {
  netPosition = opt.position;
  netRotation = opt.rotation;
  netLocalScale = opt.direction;
  // Local and Authorize only keep the stored pose. None adopts a mode here without snapping, so
  // the node first moves in a later Update.
  if (currMode == SyncMode::Control || currMode == SyncMode::SynchronizedAll)
    SyncControlTransform();
  else if (currMode == SyncMode::None)
    currMode = ModeFromSender(opt.cmd1);
}

void NetworkTransformBase::OnNetworkOperationHandler(const Share::Operation& opt) {
  if (AcceptFromOther(opt)) ApplyObjectPose(opt);
}

void NetworkTransformBase::OnDestroy() {
  NetworkBehaviour::OnDestroy();
  Client::ClientBase* client = CurrentClient();
  // Of the sending modes, only Control and SynchronizedAll announce the destruction; an identity
  // of -1 gives the peers nothing to address.
  const std::int32_t id = ObjectIdentity();
  if (client && client->Connected() &&
      (currMode == SyncMode::Control || currMode == SyncMode::SynchronizedAll) && id != -1)
    client->AddOperation(Share::Operation(Net::Component::Command::Destroy, id));
}

}  // namespace Net::VentorComponent
