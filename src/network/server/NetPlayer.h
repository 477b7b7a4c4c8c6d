// One connection on the server: the per-connection state that the receive,
// send and heartbeat code works on (two send queues, the received-datagram
// queue, flags and counters), the player's own remote-call registry, and
// the hooks through which a game's player class learns of logins, scene
// moves, ticks and operations. The server holds players by std::shared_ptr.
//
// The scene a player is in (Scene, SceneName, SceneHash) is written only by
// the scene operations, under the player's MoveLock, and read from any
// thread through the accessors. Flags and counters are atomics; the queues
// are lock-free. Dispose runs once, from any thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

#include "containers/QueueSafe.h"
#include "core/stream/SegmentPtr.h"
#include "network/rpc/IRpcHandler.h"
#include "network/rpc/RpcRegistry.h"
#include "network/server/NetSceneBase.h"
#include "network/share/ILumo.h"
#include "network/share/OperationList.h"
#include "network/share/RPCModel.h"
#include "network/share/ThreadGroup.h"
#include "network/transfer/FileTransfers.h"
#include "platform/os/IpEndPoint.h"
#include "platform/os/TcpSocket.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/TypeBuilder.h"

namespace Net::Server {

class NetPlayer : public Share::RpcRegistry {
 public:
  NetPlayer();
  explicit NetPlayer(std::shared_ptr<Os::TcpSocket> socket);
  explicit NetPlayer(const Os::IpEndPoint& endpoint);
  ~NetPlayer() override;
  NetPlayer(const NetPlayer&) = delete;
  NetPlayer& operator=(const NetPlayer&) = delete;

  std::string Name;
  std::shared_ptr<Os::TcpSocket> Client;
  Os::IpEndPoint RemotePoint;
  std::string PlayerID;
  // Heartbeat checks since the player was last heard from. An int, so a
  // HeartLimit above 127 still reaches twice the limit.
  std::atomic<std::int32_t> heart{0};
  std::int32_t stack = 0;
  std::int32_t stackIndex = 0;
  std::int32_t stackCount = 0;
  std::int32_t UserID = 0;
  System::QueueSafe<Share::RPCModel> tcpRPCModels;
  System::QueueSafe<Share::RPCModel> udpRPCModels;
  System::QueueSafe<System::SegmentPtr> RevdQueue;
  std::shared_ptr<Share::ThreadGroup> Group;
  std::atomic<bool> Login{false};
  std::atomic<bool> CloseSend{false};
  std::atomic<bool> CloseReceive{false};
  // The player's file transfers, made by the server at accept (none for a
  // player made elsewhere); disposed with the player.
  std::unique_ptr<Transfer::FileTransfers> ftpDic;
  std::atomic<bool> Redundant{false};
  std::atomic<std::int32_t> QueueUpNo{0};
  std::shared_ptr<Share::ILumo> Lumo;
  Rt::DateTime ConnectTime;
  std::atomic<std::uint32_t> ReconnectTimeout{0};
  std::atomic<bool> IsSending{false};
  // 16 random bytes given at accept, before the player is shared; the
  // client presents them to resume this player. Never logged.
  std::array<std::uint8_t, 16> ReconnectToken{};

  bool IsQueueUp() const { return QueueUpNo.load() > 0; }
  bool IsDispose() const { return isDispose_.load(); }

  // The scene the player is in (none when in no scene).
  std::shared_ptr<NetSceneBase> Scene() const;
  std::string SceneName() const;
  std::int32_t SceneHash() const { return sceneHash_.load(); }
  // Written by the scene operations only, under MoveLock.
  void SetScene(const std::shared_ptr<NetSceneBase>& scene, std::string name, std::int32_t hash);
  // Serialises one player's moves between scenes; taken before any scene
  // lock, never while one is held.
  std::recursive_mutex& MoveLock() { return moveLock_; }
  // Held by every flush of the player's send queues, so one runs at a time
  // and packets leave in queue order.
  std::recursive_mutex& SendLock() { return sendLock_; }

  // ---- remote-call registry ---------------------------------------------
  void RemoveRpc(const Rt::Object& target) override;
  // Registers the player itself (as its described type, held without
  // ownership), or another target, in the player's own registry.
  void AddRpc(bool append);
  void AddRpc(const Rt::Object& target, bool append);
  // Runs a call aimed at this player from its own registry: every target at
  // once, without the player.
  virtual void OnRpcExecute(const Share::RPCModel& model);
  // The player as a registry target: a handle that does not own it.
  Rt::Object Self();
  // The player as a managed object of its described type.
  static Rt::Object Box(const std::shared_ptr<NetPlayer>& player);
  // The described type of the player's class; a game's player class that
  // has remote methods describes itself and overrides this.
  virtual const Rt::Type* DescribedType() const;

  // The sockaddr_in bytes of RemotePoint, made once and kept.
  std::vector<std::uint8_t> RemoteAddressBuffer();

  // Releases the connection's resources once: shuts the socket down (its
  // descriptor closes with the socket's last holder), stops
  // sends and receives, drops what is queued (the queues are emptied in
  // place), disposes the reliable channel. A derived override calls it.
  virtual void Dispose();

  // Whether `type` has a public field of a reference type, searching
  // structure fields below it; `layer` is one counter for the whole search
  // and stops it past 4 structure fields.
  static bool CheckIsClass(const Rt::Type* type, std::int32_t& layer, bool root);

  // "玩家ID:{0} 用户ID:{1} 场景ID:{2} 登录:{3}".
  virtual std::string ToString() const;

  // ---- hooks ------------------------------------------------------------
  virtual bool OnUnClientRequest(const Share::RPCModel&) { return true; }
  virtual void OnRevdBufferHandle(const Share::RPCModel&) {}
  virtual void OnConnectLost() {}
  virtual void OnReconnecting() {}
  virtual void OnRemoveClient() {}
  // Logs "玩家[{Name}]登录了游戏...".
  virtual void OnStart();
  // Every tick of the player's scene, under the scene's lock.
  virtual void OnUpdate() {}
  virtual void OnEnter() {}
  virtual void OnExit() {}
  virtual void OnSignOut() {}
  virtual void OnRemove() {}
  // True: handled, the scene does not get the list.
  virtual bool OnOperationSync(const Share::OperationList&) { return false; }
  virtual void OnSyncPropertyHandler(const Share::RPCModel&) {}
  virtual void Close() {}

 private:
  std::atomic<bool> isDispose_{false};
  mutable std::mutex sceneMutex_;
  std::weak_ptr<NetSceneBase> scene_;
  std::string sceneName_;
  std::atomic<std::int32_t> sceneHash_{0};
  std::recursive_mutex moveLock_;
  std::recursive_mutex sendLock_;
  std::mutex addressMutex_;
  std::vector<std::uint8_t> addressBuffer_;
};

}  // namespace Net::Server

NET_TYPE(Net::Server::NetPlayer, "Net.Server.NetPlayer") { b.Class(); }
