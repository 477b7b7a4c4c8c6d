/*
 * Connects the scene's networked objects to the client: Update polls for a connection, Bind then
 * subscribes to the client's operation lists, and from there each operation passes through
 * OperationSync and OnNetworkOperSync to a handler. The handlers meet in the identitys table,
 * which OnCheckIdentity fills with remote copies and NetworkObject::Init with local objects.
 * Destruction takes two steps, since a destroyed object's entry stays in the table until
 * ReleaseExpired removes it, so code that reads the table has to allow for destroyed or disposed
 * objects.
 */
#include "components/NetworkSceneManager.h"

#include "components/Command.h"
#include "components/NetworkBehaviour.h"
#include "components/NetworkObject.h"
#include "components/NetworkTime.h"
#include "components/NetworkTransformBase.h"
#include "components/SceneState.h"
#include "network/adapter/ISerializeAdapter.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TickCount.h"
#include "serialization/NetConvert.h"

namespace Net::VentorComponent {

namespace {

using Net::Component::Command;

// The table's objects, copied: destroying or creating objects must not
// disturb a walk over it.
std::vector<std::shared_ptr<NetworkObject>> Snapshot(
    const System::MyDictionary<std::int32_t, std::shared_ptr<NetworkObject>>& table) {
  // The copies are shared pointers, so an object stays in memory for the whole walk even if it is
  // destroyed meanwhile; callers still have to test whether it is alive.
  std::vector<std::shared_ptr<NetworkObject>> objects;
  objects.reserve(static_cast<std::size_t>(table.Count()));
  for (const auto& [key, value] : table) objects.push_back(value);
  return objects;
}

}  // namespace

void NetworkSceneManager::Start() {
  WaitConnecting();
  // Update asks NetworkTime whether it may send, so one is added to this object when the scene has
  // none.
  if (!Net::Component::NetworkTime::Instance()) {
    if (auto owner = gameObject()) owner->AddComponent<Net::Component::NetworkTime>();
  }
}

void NetworkSceneManager::WaitConnecting() {
  waiting_ = true;
  // The unsigned sum may wrap past the largest tick, which is why Update tests it through
  // TickReached and not with a plain comparison.
  deadline_ = Rt::Clock::Current()->TickCount() + kConnectTimeoutMs;
}

void NetworkSceneManager::OnConnected() { NetworkObject::Init(5000); }

void NetworkSceneManager::Bind(Client::ClientBase& current) {
  // The allocator starts before the subscription and the late registrations, so both find the
  // user's identity range in place.
  OnConnected();
  client = &current;
  // Held weakly: a client that outlives this manager must not reach it.
  std::weak_ptr<VentorEngine::Object> weak = shared_from_this();
  token_ = current.OnOperationSync.Add([weak](const Share::OperationList& list) {
    auto self = std::dynamic_pointer_cast<NetworkSceneManager>(weak.lock());
    if (Object::IsAlive(self)) self->OperationSync(list);
  });
  // Components that initialised while there was no client register now.
  for (const auto& obj : Snapshot(identitys)) {
    if (!Object::IsAlive(obj)) continue;
    const auto behaviours = obj->networkBehaviours;
    for (const auto& behaviour : behaviours)
      if (behaviour && behaviour->isInit && !behaviour->isRegistered) obj->InitSyncVar(*behaviour);
  }
}

void NetworkSceneManager::Update() {
  if (waiting_) {
    Client::ClientBase* current = CurrentClient();
    // Tested before the deadline, so a connection that is ready in the very frame the time runs
    // out is still bound. After a timeout nothing polls again until WaitConnecting is called.
    if (current && current->Connected()) {
      waiting_ = false;
      Bind(*current);
    } else if (Rt::TickReached(Rt::Clock::Current()->TickCount(), deadline_)) {
      waiting_ = false;
      VentorEngine::Debug::Log("连接超时!");
    }
  }
  if (Net::Component::NetworkTime::CanSent()) {
    for (const auto& obj : Snapshot(identitys)) {
      if (!Object::IsAlive(obj) || !obj->isActiveAndEnabled() || obj->IsDispose()) continue;
      obj->CheckSyncVar();
      obj->PropertyAutoCheckHandler();
    }
  }
  // Outside the send gate, so identities are released on time even in frames that send nothing.
  ReleaseExpired();
}

void NetworkSceneManager::ReleaseExpired() {
  const float now = VentorEngine::Time::time();
  std::vector<WaitDestroy> expired;
  std::vector<WaitDestroy> kept;
  for (auto& entry : waitDestroyList) (now >= entry.time ? expired : kept).push_back(entry);
  if (expired.empty()) return;
  // The waiting entries are put back before the expired ones are worked through, so each expired
  // entry is handled once.
  waitDestroyList = std::move(kept);
  for (const auto& entry : expired) {
    std::shared_ptr<NetworkObject> holder;
    if (identitys.TryGetValue(entry.identity, holder)) {
      // A live object registered again under the identity keeps its entry.
      if (holder == entry.netObj.lock() || !Object::IsAlive(holder))
        identitys.Remove(entry.identity);
    }
    // Pooled only after the table was dealt with, so the old object's entry is gone before Init
    // can issue the number again.
    if (entry.isPush) NetworkObject::PushIdentity(entry.identity);
  }
}

void NetworkSceneManager::OperationSync(const Share::OperationList& list) {
  if (!list.operations) return;
  for (const auto& opt : *list.operations) {
    try {
      OnNetworkOperSync(opt);
    } catch (const std::exception& e) {
      VentorEngine::Debug::LogError(Rt::Describe(e));
    }
  }
}

// Needs a non-null opt.buffer, which it dereferences for the size; OnNetworkOperSync checks that
// before calling.
Share::FuncData NetworkSceneManager::DecodeCall(const Share::Operation& opt) {
  // The codec the client encodes its calls with: an installed adapter's,
  // else the default one.
  const Client::ClientBase* current = CurrentClient();
  if (auto adapter = current ? current->SerializeAdapter() : nullptr)
    return adapter->OnDeserializeRpc(opt.buffer, 0, static_cast<std::int32_t>(opt.buffer->size()));
  return Serialize::NetConvert::Deserialize(opt.buffer, 0, static_cast<int>(opt.buffer->size()),
                                            false);
}

void NetworkSceneManager::OnNetworkOperSync(const Share::Operation& opt) {
  switch (opt.cmd) {
    case Command::CallRpc: {
      Client::ClientBase* current = CurrentClient();
      if (!current || !opt.buffer) return;
      Share::FuncData call = DecodeCall(opt);
      if (call.error) return;
      // The name wins over the hash. A call with neither, an empty name and hash 0, is dropped
      // without a message.
      if (!call.name.empty())
        current->DispatchRpc(call.name, call.pars);
      else if (call.hash != 0)
        current->DispatchRpc(Share::MethodHash(call.hash), call.pars);
      return;
    }
    case Command::SyncVarGet:
      SyncVarGetHandler(opt);
      return;
    case Command::SyncVarNetObj:
      OnSyncVarHandler(opt);
      return;
    case Command::Transform:
    case Command::BuildComponent:
      OnBuildOrTransformSync(opt);
      return;
    case Command::Destroy:
      OnNetworkObjectDestroy(opt);
      return;
    case Command::OnPlayerExit:
      OnPlayerExit(opt);
      return;
    default:
      OnOtherOperator(opt);
      return;
  }
}

// Returns the registered object, else builds a remote copy, else null when the index is out of
// range or the template yields nothing. A registered object may already be disposed, so callers
// test IsDispose.
std::shared_ptr<NetworkObject> NetworkSceneManager::OnCheckIdentity(const Share::Operation& opt) {
  std::shared_ptr<NetworkObject> found;
  if (identitys.TryGetValue(opt.identity, found)) return found;
  if (opt.index < 0 || static_cast<std::size_t>(opt.index) >= registerObjects.size())
    return nullptr;
  const auto& make = registerObjects[static_cast<std::size_t>(opt.index)];
  std::shared_ptr<NetworkObject> copy = make ? make() : nullptr;
  if (!copy) return nullptr;
  // These three are set before InitAll. With isInit true, Init returns at once and neither picks
  // an identity nor registers the copy, and with isLocal false each variable registered through
  // InitSyncVar asks the owner for its value under the identity given here.
  copy->isLocal = false;
  copy->Identity(opt.identity);
  copy->isInit = true;
  copy->InitAll(opt);
  identitys.Item(opt.identity, copy);
  OnNetworkObjectCreate(opt, copy);
  return copy;
}

void NetworkSceneManager::OnBuildOrTransformSync(const Share::Operation& opt) {
  auto obj = OnCheckIdentity(opt);
  if (!obj || obj->IsDispose()) return;
  // index1 is the component's position in networkBehaviours: with two components, 0 and 1 are
  // accepted, while 2 or -1 drops the operation.
  if (opt.index1 < 0 || static_cast<std::size_t>(opt.index1) >= obj->networkBehaviours.size())
    return;
  auto behaviour = obj->networkBehaviours[static_cast<std::size_t>(opt.index1)];
  if (behaviour) behaviour->OnNetworkOperationHandler(opt);
}

void NetworkSceneManager::OnSyncVarHandler(const Share::Operation& opt) {
  auto obj = OnCheckIdentity(opt);
  if (obj && !obj->IsDispose()) obj->SyncVarHandler(opt);
}

void NetworkSceneManager::SyncVarGetHandler(const Share::Operation& opt) {
  auto obj = OnCheckIdentity(opt);
  // Only the owner answers. A peer that just built a copy for an unknown identity stops here,
  // because the copy is not local.
  if (!obj || obj->IsDispose() || !obj->isLocal) return;
  std::shared_ptr<Share::SyncVarInfo> info;
  // The same lock guards the insertion in InitSyncVar; here it is held until the value has been
  // handled.
  std::lock_guard lock(obj->syncVarInfos.SyncRoot());
  if (obj->syncVarInfos.TryGetValue(static_cast<std::uint16_t>(opt.index1), info) && info)
    info->SetDefaultValue();
}

void NetworkSceneManager::OnNetworkObjectDestroy(const Share::Operation& opt) {
  std::shared_ptr<NetworkObject> obj;
  // Looks the object up directly and not through OnCheckIdentity, which would build a copy just to
  // destroy it.
  if (identitys.TryGetValue(opt.identity, obj)) OnPlayerDestroy(obj, false);
}

void NetworkSceneManager::OnPlayerDestroy(const std::shared_ptr<NetworkObject>& identity,
                                          bool isPlayer) {
  // Makes repeated requests harmless: an object already destroyed or disposed is skipped, so
  // OnOtherExit does not run for it again.
  if (!Object::IsAlive(identity) || identity->IsDispose()) return;
  if (isPlayer) OnOtherExit(identity);
  OnOtherDestroy(identity);
}

void NetworkSceneManager::OnOtherDestroy(const std::shared_ptr<NetworkObject>& identity) {
  Object::Destroy(identity->gameObject());
}

void NetworkSceneManager::OnPlayerExit(const Share::Operation& opt) {
  // For this operation the identity field carries the leaving user's id, which is also the key of
  // the player's own object.
  const std::int32_t uid = opt.identity;
  std::shared_ptr<NetworkObject> player;
  if (identitys.TryGetValue(uid, player)) OnPlayerDestroy(player, true);
  if (!onExitDelectAll) return;
  // The range is worked out with this peer's Capacity, so it fits the leaving user's objects only
  // if both peers use the same one. For uid 10001 and 5000 it starts at 20000: identity 24999 has
  // offset 4999 and is destroyed, while 19999 wraps to a huge offset and stays.
  const auto start = static_cast<std::uint32_t>(NetworkObject::GetUserIdOffset(uid));
  const auto capacity = static_cast<std::uint32_t>(NetworkObject::Capacity());
  for (const auto& obj : Snapshot(identitys)) {
    // Offset from the range start, unsigned: a range that wraps past the
    // int32 end is still one range.
    if (obj && static_cast<std::uint32_t>(obj->Identity()) - start < capacity)
      OnPlayerDestroy(obj, false);
  }
}

void NetworkSceneManager::ExitSceneHandler() {
  for (const auto& obj : Snapshot(identitys)) {
    if (!obj) continue;
    for (const auto& behaviour : obj->networkBehaviours) {
      auto sync = std::dynamic_pointer_cast<NetworkTransformBase>(behaviour);
      if (!sync) continue;
      sync->currMode = SyncMode::None;
      // OnDestroy of the object returns early on -1. An object without a transform component keeps
      // its identity and still queues its release.
      obj->Identity(-1);
    }
  }
}

void NetworkSceneManager::OnDestroy() {
  NetworkObject::UnInit();
  // The stored pointer is only compared, and followed only if it is still the current client, so a
  // client that has since been replaced is not touched.
  if (client && client == CurrentClient()) client->OnOperationSync.Remove(token_);
  client = nullptr;
}

}  // namespace Net::VentorComponent
