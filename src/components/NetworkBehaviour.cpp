/*
 * Attaches a component to the nearest NetworkObject and keeps it listed there under its id, which
 * is its index in networkBehaviours. Start enters Init, which fills the list, registers the
 * variables and ends in one of two hooks, chosen by isLocal. OnDestroy undoes this and renumbers
 * what is left.
 */
#include "components/NetworkBehaviour.h"

#include "components/NetworkObject.h"
#include "components/SceneState.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"

namespace Net::VentorComponent {

std::int32_t NetworkBehaviour::NetComponentID() const {
  return netComponentID > 10 ? -1 : netComponentID;
}

void NetworkBehaviour::NetComponentID(std::int32_t value) {
  if (value > 10) throw Rt::Exception("组件最多不能超过10个");
  netComponentID = value;
}

bool NetworkBehaviour::IsLocal() const {
  auto obj = netObj();
  return obj && obj->isLocal;
}

std::shared_ptr<NetworkObject> NetworkBehaviour::FindNetworkObject() const {
  for (auto node = transform(); node; node = node->parent()) {
    auto owner = node->gameObject();
    if (!owner) break;
    if (auto found = owner->GetComponent<NetworkObject>()) return found;
  }
  return nullptr;
}

void NetworkBehaviour::Init(const Share::Operation& opt) {
  if (isInit) return;
  auto obj = FindNetworkObject();
  if (!obj) {
    auto owner = gameObject();
    VentorEngine::Debug::LogError(
        Rt::FormatNoThrow("{0}: no NetworkObject on the object or its parents; the networked "
                          "component stays inactive",
                          owner ? owner->name : std::string()));
    // isInit is still false here, so a later Init call searches again.
    return;
  }
  isInit = true;
  netObj_ = obj;
  auto self = std::dynamic_pointer_cast<NetworkBehaviour>(shared_from_this());
  auto& list = obj->networkBehaviours;
  if (netComponentID == -1 || netComponentID > 10) {
    NetComponentID(static_cast<std::int32_t>(list.size()));
    list.push_back(self);
  } else {
    // A preset id of 4 with two entries grows the list to 5 and leaves 2 and 3 null, which is why
    // OnDestroy has to skip null entries.
    if (list.size() <= static_cast<std::size_t>(netComponentID))
      list.resize(static_cast<std::size_t>(netComponentID) + 1);
    list[static_cast<std::size_t>(netComponentID)] = self;
  }
  // Variables are registered before either hook runs, so a hook can already count on them.
  obj->InitSyncVar(*this);
  if (obj->isLocal)
    OnNetworkObjectInit(obj->Identity());
  else
    OnNetworkObjectCreate(opt);
}

void NetworkBehaviour::Start() { Init(Share::Operation()); }

void NetworkBehaviour::OnDestroy() {
  auto obj = netObj();
  if (!isInit || !obj) return;
  obj->RemoveSyncVar(*this);
  if (isRegistered) {
    if (Client::ClientBase* client = CurrentClient())
      client->RemoveRpc(
          Rt::Object(std::dynamic_pointer_cast<NetworkBehaviour>(shared_from_this())));
    isRegistered = false;
  }
  auto& list = obj->networkBehaviours;
  for (std::size_t i = 0; i < list.size();) {
    if (!list[i]) {
      ++i;
      continue;
    }
    // The index is not advanced after an erase, as the next entry has moved into it. With entries
    // 0, 1 and 2, destroying 0 turns 1 into 0 and 2 into 1.
    if (list[i].get() == this) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    list[i]->netComponentID = static_cast<std::int32_t>(i);
    ++i;
  }
}

}  // namespace Net::VentorComponent
