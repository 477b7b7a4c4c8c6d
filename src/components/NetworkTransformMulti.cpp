/*
 * Extends the base's send and receive paths to the child list, with the object's own mode and
 * sendTime deciding when children are processed.
 */
#include "components/NetworkTransformMulti.h"

#include "components/NetworkObject.h"
#include "platform/engine/Time.h"

namespace Net::VentorComponent {

void NetworkTransformMulti::Start() {
  NetworkTransformBase::Start();
  // Numbers start at 1 because 0 stands for the object itself, so childs[0] answers to index2 1.
  for (std::size_t i = 0; i < childs.size(); ++i) childs[i].Init(static_cast<std::int32_t>(i) + 1);
}

void NetworkTransformMulti::Update() {
  auto obj = netObj();
  if (!obj || obj->Identity() == -1 || currMode == SyncMode::None) return;
  if (currMode == SyncMode::Synchronized) {
    SyncTransform();
    for (auto& child : childs) child.SyncTransform();
    return;
  }
  const float now = VentorEngine::Time::time();
  if (now > sendTime) {
    Check();
    // Children share the object's send schedule, so a foreign pose for one part pauses checks of
    // all.
    for (auto& child : childs)
      child.Check(obj->Identity(), obj->registerObjectIndex, NetComponentID());
    sendTime = now + 1.0f / rate;
  }
}

void NetworkTransformMulti::OnNetworkOperationHandler(const Share::Operation& opt) {
  if (!AcceptFromOther(opt)) return;
  if (opt.index2 == 0) {
    ApplyObjectPose(opt);
    return;
  }
  // The number comes from the network and is checked before indexing: with 3 children, 3 picks
  // childs[2] and 4 is dropped.
  if (opt.index2 < 1 || static_cast<std::size_t>(opt.index2) > childs.size()) return;
  ChildTransform& child = childs[static_cast<std::size_t>(opt.index2) - 1];
  child.netPosition = opt.position;
  child.netRotation = opt.rotation;
  child.netLocalScale = opt.direction;
  // The child's own mode decides here, not currMode.
  if (child.mode == SyncMode::Control || child.mode == SyncMode::SynchronizedAll)
    child.SyncControlTransform();
}

}  // namespace Net::VentorComponent
