/*
 * Hands out, reclaims and registers the identities of networked objects, and carries their
 * synchronised variables to and from the current client. The allocator's numbers live in the
 * SceneState, so Init(capacity) has to run before an object without a fixed identity initialises.
 * An object then goes from Init, which enters it in the manager's table, through InitSyncVar,
 * which numbers its variables, to the repeated CheckSyncVar and SyncVarSend. OnDestroy only queues
 * the identity; the manager later returns a reusable one through PushIdentity, where Init can pick
 * it up again.
 */
#include "components/NetworkObject.h"

#include <mutex>

#include "components/Command.h"
#include "components/NetworkBehaviour.h"
#include "components/NetworkSceneManager.h"
#include "components/SceneState.h"
#include "network/sync/SyncVarHelper.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"

namespace Net::VentorComponent {

namespace {

// (uid - 9999) x capacity + 10000 in 32 bits: computed unsigned, so that a
// range past the int32 end wraps as the managed arithmetic does.
std::int32_t RangeStart(std::int32_t uid, std::int32_t capacity) {
  // With a capacity of 5000, uid 9999 starts at 10000 and uid 10001 at 2 x 5000 + 10000 = 20000,
  // so neighbouring users' ranges touch without overlapping.
  const std::uint32_t start =
      (static_cast<std::uint32_t>(uid) - 9999u) * static_cast<std::uint32_t>(capacity) + 10000u;
  return static_cast<std::int32_t>(start);
}

// Signed overflow is undefined in C++, so the sum is taken unsigned and converted back: 2147483647
// + 1 gives -2147483648.
std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

void InitBehaviours(VentorEngine::Transform& node, const Share::Operation& opt) {
  auto owner = node.gameObject();
  if (!owner) return;
  for (const auto& component : owner->GetComponents()) {
    auto behaviour = std::dynamic_pointer_cast<NetworkBehaviour>(component);
    if (!behaviour) continue;
    // Caught per component, so one that throws is logged and its siblings and children still
    // initialise.
    try {
      behaviour->Init(opt);
    } catch (const std::exception& e) {
      VentorEngine::Debug::LogError(Rt::Describe(e));
    }
  }
  for (int i = 0; i < node.childCount(); ++i) InitBehaviours(*node.GetChild(i), opt);
}

}  // namespace

// Restarts the range at its first identity and empties the pool, so it belongs before any object
// takes an identity: a second call for the same user and capacity issues the same numbers again.
void NetworkObject::Init(std::int32_t capacity) {
  SceneState& s = CurrentSceneState();
  const Client::ClientBase* client = CurrentClient();
  s.Capacity = capacity;
  s.IDENTITY = RangeStart(client ? client->UID() : 0, capacity);
  s.IDENTITY_MAX = WrappingAdd(s.IDENTITY, capacity);
  s.IDENTITY_POOL.clear();
}

// An IDENTITY of -1 is the mark that Init, PushIdentity and IsInitIdentity test. With Capacity 0
// the manager's sweep after a player's exit matches no identity.
void NetworkObject::UnInit() {
  SceneState& s = CurrentSceneState();
  s.IDENTITY = -1;
  s.IDENTITY_MAX = 0;
  s.Capacity = 0;
  s.IDENTITY_POOL.clear();
}

std::int32_t NetworkObject::GetUserIdOffset(std::int32_t uid) {
  return RangeStart(uid, CurrentSceneState().Capacity);
}

void NetworkObject::PushIdentity(std::int32_t value) {
  SceneState& s = CurrentSceneState();
  if (s.IDENTITY == -1) return;
  // The range as Init set it: IDENTITY_MAX - Capacity up to IDENTITY_MAX.
  const std::int32_t start = WrappingAdd(s.IDENTITY_MAX, -s.Capacity);
  // The unsigned subtraction lets one comparison cover both ends. For the range 20000 to 24999,
  // value 24999 gives 4999 and passes, 25000 gives 5000 and fails, and 19999 wraps to 4294967295
  // and fails.
  const std::uint32_t offset =
      static_cast<std::uint32_t>(value) - static_cast<std::uint32_t>(start);
  if (offset >= static_cast<std::uint32_t>(s.Capacity)) return;
  s.IDENTITY_POOL.push_back(value);
}

bool NetworkObject::IsInitIdentity() { return CurrentSceneState().IDENTITY != -1; }
std::int32_t NetworkObject::IDENTITY() { return CurrentSceneState().IDENTITY; }
std::int32_t NetworkObject::IDENTITY_MAX() { return CurrentSceneState().IDENTITY_MAX; }
std::int32_t NetworkObject::Capacity() { return CurrentSceneState().Capacity; }

void NetworkObject::Init() {
  if (isInit) return;
  // Set before the checks, so a failed attempt is not repeated by a later Init; ReInit clears it
  // for another try.
  isInit = true;
  SceneState& s = CurrentSceneState();
  if (s.IDENTITY == -1 && identity == 0) {
    VentorEngine::Debug::LogError("网络标识未初始化，请调用NetworkObject.Init(5000);初始化");
    Object::Destroy(gameObject());
    return;
  }
  auto manager = NetworkSceneManager::Instance();
  if (!manager) {
    VentorEngine::Debug::Log("没有找到NetworkSceneManager组件！NetworkIdentity组件无效！");
    Object::Destroy(gameObject());
    return;
  }
  // Remote copies, and objects that already hold a positive identity, keep what they have.
  if (m_identity <= 0 && isLocal) {
    if (identity > 0) {
      m_identity = identity;
    } else if (!s.IDENTITY_POOL.empty()) {
      m_identity = s.IDENTITY_POOL.front();
      s.IDENTITY_POOL.pop_front();
    } else if (s.IDENTITY < s.IDENTITY_MAX) {
      // IDENTITY_MAX is exclusive: a range from 20000 with 5000 identities issues 20000 to 24999,
      // after which only the pool can supply more.
      m_identity = s.IDENTITY++;
    } else {
      VentorEngine::Debug::LogError(
          "网络标识已用完! 如果有需要请加大网络标识数量NetworkObject.Init(10000);");
      Object::Destroy(gameObject());
      return;
    }
  }
  auto self = std::static_pointer_cast<NetworkObject>(shared_from_this());
  std::shared_ptr<NetworkObject> earlier;
  manager->identitys.TryGetValue(m_identity, earlier);
  manager->identitys.Item(m_identity, self);
  if (!earlier || earlier == self || !Object::IsAlive(earlier)) return;
  // The displaced object must lose the number before it is destroyed: at -1 its OnDestroy returns
  // early, so it neither queues a release nor sends a Destroy for the identity the new object now
  // holds.
  earlier->m_identity = -1;
  VentorEngine::Debug::Log(Rt::FormatNoThrow(
      "uid:{0}发生了两次实例化! 本地的实例化和网络同步下来的identity冲突", m_identity));
  Object::Destroy(earlier->gameObject());
}

// m_identity is kept, so an object with a positive identity registers again under the same number.
void NetworkObject::ReInit() {
  isInit = false;
  Init();
}

void NetworkObject::InitAll(const Share::Operation& opt) {
  Init();
  if (auto node = transform()) InitBehaviours(*node, opt);
}

void NetworkObject::InitSyncVar(NetworkBehaviour& target) {
  Client::ClientBase* client = CurrentClient();
  if (!client) return;
  // Set only once there is a client: the manager's Bind looks for initialised components without
  // this mark and registers them after connecting.
  target.isRegistered = true;
  auto boxed = std::dynamic_pointer_cast<NetworkBehaviour>(target.shared_from_this());
  client->AddRpcHandle(Rt::Object(boxed), true,
                       [this](const std::shared_ptr<Share::SyncVarInfo>& info) {
                         // Ids count up from 1 in registration order. They travel between peers as
                         // index1, so each peer has to register an object's variables in the same
                         // order for an id to name the same variable.
                         const auto id = static_cast<std::uint16_t>(syncVarID++);
                         info->id = id;
                         {
                           std::lock_guard lock(syncVarInfos.SyncRoot());
                           syncVarInfos.TryAdd(id, info);
                         }
                         if (isLocal) return;
                         // A copy asks the owner for the current value.
                         if (Client::ClientBase* current = CurrentClient()) {
                           Share::Operation ask(Net::Component::Command::SyncVarGet, m_identity);
                           ask.index = registerObjectIndex;
                           ask.index1 = id;
                           current->AddOperation(std::move(ask));
                         }
                       });
}

void NetworkObject::RemoveSyncVar(NetworkBehaviour& target) {
  auto boxed = std::dynamic_pointer_cast<NetworkBehaviour>(target.shared_from_this());
  Helper::SyncVarHelper::RemoveSyncVar(syncVarInfos, Rt::Object(boxed));
}

void NetworkObject::CheckSyncVar() {
  if (syncVarInfos.Count() == 0) return;
  auto bytes = Helper::SyncVarHelper::CheckSyncVar(isLocal, syncVarInfos);
  if (bytes) SyncVarSend(std::move(*bytes));
}

void NetworkObject::SyncVarSend(std::vector<std::uint8_t> buffer) {
  Client::ClientBase* client = CurrentClient();
  if (!client) return;
  Share::Operation opt(Net::Component::Command::SyncVarNetObj, m_identity);
  // The sender's uid lets SyncVarHandler ignore the operation if it comes back to the peer that
  // sent it.
  opt.uid = client->UID();
  opt.index = registerObjectIndex;
  opt.buffer = System::MakeSharedBytes(std::move(buffer));
  client->AddOperation(std::move(opt));
}

void NetworkObject::SyncVarHandler(const Share::Operation& opt) {
  Client::ClientBase* client = CurrentClient();
  if (!client || opt.uid == client->UID() || !opt.buffer) return;
  Helper::SyncVarHelper::SyncVarHandler(syncVarInfos, opt.buffer);
}

void NetworkObject::PropertyAutoCheckHandler() {
  const auto behaviours = networkBehaviours;  // a hook may change the list
  for (const auto& behaviour : behaviours) {
    if (behaviour && behaviour->CheckEnabled()) behaviour->OnPropertyAutoCheck();
  }
}

void NetworkObject::OnDestroy() {
  if (isDispose_) return;
  isDispose_ = true;
  // There is no identity to release if none was ever assigned, if Init gave it to another object,
  // or if ExitSceneHandler cleared it.
  if (m_identity == -1) return;
  auto manager = NetworkSceneManager::Instance();
  if (!manager) return;
  const bool isPush = isLocal && m_identity >= 10000;
  // The table entry outlives the object by a second of engine time: destroyed at 12.0, identity
  // 20003 is released by the first manager update at or after 13.0. A fixed identity below 10000
  // is queued too, but does not go to the pool.
  manager->waitDestroyList.push_back(
      WaitDestroy{m_identity, isPush, VentorEngine::Time::time() + 1.0f,
                  std::static_pointer_cast<NetworkObject>(shared_from_this())});
  Client::ClientBase* client = CurrentClient();
  if (isPush && client && client->Connected())
    client->AddOperation(Share::Operation(Net::Component::Command::Destroy, m_identity));
}

}  // namespace Net::VentorComponent
