#include "network/server/NetPlayer.h"

#include <utility>

#include "core/log/NDebug.h"
#include "core/stream/BufferPool.h"
#include "network/rpc/RpcHelper.h"
#include "network/rpc/RpcRoutes.h"
#include "platform/os/SocketAddress.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Member.h"
#include "platform/runtime/Type.h"

using Net::Event::NDebug;

namespace Net::Server {

namespace {

template <typename T>
void Drain(System::QueueSafe<T>& queue) {
  T item;
  while (queue.TryDequeue(item)) {
  }
}

// Received buffers go back to the pool rather than being dropped.
void Drain(System::QueueSafe<System::SegmentPtr>& queue) {
  System::SegmentPtr segment;
  while (queue.TryDequeue(segment)) {
    if (segment) System::BufferPool::Push(segment);
    segment = nullptr;
  }
}

}  // namespace

NetPlayer::NetPlayer() = default;

NetPlayer::NetPlayer(std::shared_ptr<Os::TcpSocket> socket) : Client(std::move(socket)) {
  if (Client) RemotePoint = Client->RemoteEndPoint();
}

NetPlayer::NetPlayer(const Os::IpEndPoint& endpoint) : RemotePoint(endpoint) {}

NetPlayer::~NetPlayer() {
  // The base's own release; a derived Dispose has already run when its
  // owner disposed the player.
  NetPlayer::Dispose();
}

std::shared_ptr<NetSceneBase> NetPlayer::Scene() const {
  std::lock_guard lock(sceneMutex_);
  return scene_.lock();
}

std::string NetPlayer::SceneName() const {
  std::lock_guard lock(sceneMutex_);
  return sceneName_;
}

void NetPlayer::SetScene(const std::shared_ptr<NetSceneBase>& scene, std::string name,
                         std::int32_t hash) {
  std::lock_guard lock(sceneMutex_);
  scene_ = scene;
  sceneName_ = std::move(name);
  sceneHash_.store(hash);
}

void NetPlayer::RemoveRpc(const Rt::Object& target) { Helper::RpcHelper::RemoveRpc(*this, target); }

void NetPlayer::AddRpc(bool append) { AddRpc(Self(), append); }

Rt::Object NetPlayer::Self() {
  return Box(std::shared_ptr<NetPlayer>(std::shared_ptr<NetPlayer>(), this));
}

Rt::Object NetPlayer::Box(const std::shared_ptr<NetPlayer>& player) {
  const Rt::Type* type = player->DescribedType();
  // The box holds the object of its described type: the NetPlayer part, or
  // the whole object for a player class that describes itself (the
  // registry also recognises itself by that address).
  void* address = type == Rt::TypeOf<NetPlayer>() ? static_cast<void*>(player.get())
                                                  : dynamic_cast<void*>(player.get());
  return Rt::Object::FromBox(type, std::shared_ptr<void>(player, address));
}

const Rt::Type* NetPlayer::DescribedType() const { return Rt::TypeOf<NetPlayer>(); }

void NetPlayer::OnRpcExecute(const Share::RPCModel& model) {
  Helper::RpcHelper::Invoke(
      *this, Self(), model,
      [this](const auto& records, const auto& player, const auto& m) {
        Share::RpcRoutes::PlayerWork(*this, records, player, m);
      },
      &Share::RpcRoutes::PlayerLog);
}

void NetPlayer::AddRpc(const Rt::Object& target, bool append) {
  Helper::RpcHelper::AddRpc(*this, target, append, nullptr);
}

std::vector<std::uint8_t> NetPlayer::RemoteAddressBuffer() {
  std::lock_guard lock(addressMutex_);
  if (addressBuffer_.empty()) addressBuffer_ = Os::SocketAddress::Bytes(RemotePoint);
  return addressBuffer_;
}

void NetPlayer::Dispose() {
  if (isDispose_.exchange(true)) return;
  if (Client) {
    try {
      Client->ShutdownSend();
    } catch (const std::exception&) {
      // A socket the peer already closed: the shutdown below is all that is left.
    }
    // Shut down, not closed: a receive thread may still hold the socket,
    // and a closed descriptor could be reused under it. It closes with its
    // last holder.
    Client->Shutdown();
  }
  stack = stackIndex = stackCount = 0;
  CloseSend = true;
  CloseReceive = true;
  heart = 0;
  // Emptied in place: a sender may be taking from the same queue.
  Drain(tcpRPCModels);
  Drain(udpRPCModels);
  Drain(RevdQueue);
  Login = false;
  {
    std::lock_guard lock(addressMutex_);
    addressBuffer_.clear();
  }
  if (Lumo) Lumo->Dispose();
  if (ftpDic) ftpDic->Dispose();
}

bool NetPlayer::CheckIsClass(const Rt::Type* type, std::int32_t& layer, bool root) {
  for (const Rt::Member& field : type->Members()) {
    if (!field.IsField() || !field.IsPublic()) continue;
    const Rt::Type* fieldType = field.MemberType();
    if (fieldType == nullptr || fieldType->IsPrimitive()) continue;
    if (!fieldType->IsValueType()) return true;
    if (root) layer = 1;
    if (layer++ > 4) continue;
    if (CheckIsClass(fieldType, layer, false)) return true;
  }
  return false;
}

std::string NetPlayer::ToString() const {
  return Rt::FormatNoThrow("玩家ID:{0} 用户ID:{1} 场景ID:{2} 登录:{3}", PlayerID, UserID,
                           SceneName(), Login.load());
}

void NetPlayer::OnStart() { NDebug::Log("玩家[" + Name + "]登录了游戏..."); }

}  // namespace Net::Server
