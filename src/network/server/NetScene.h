// A scene (room) on the server: a lockable list of players and the pending
// scene operations that every scene tick sends to all of its players as one
// numbered frame, split into lists of at most Split operations. A game
// derives its scenes from it and overrides the hooks.
//
// Scenes are held by std::shared_ptr. Each scene is its own lock (a
// recursive monitor) for the player list, the pending operations and the
// tick. Moving a player takes the player's MoveLock first and then one
// scene lock at a time: the player leaves its old scene (under that scene's
// lock) before the new scene's lock is taken, so no operation holds two
// scene locks and one player's moves run one after another. The scene and
// player hooks OnEnter, OnBeginExit, OnExit and OnUpdate run under the
// scene's lock. REQUIRES: those hooks do not move players between scenes
// (that would take a player's lock under a scene's).
//
// Threads: any (the scene tick on pool threads, receive threads, the
// game's code).
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "containers/FastList.h"
#include "network/server/IServerSendHandle.h"
#include "network/server/NetSceneBase.h"
#include "network/share/NetCmd.h"
#include "network/share/Operation.h"
#include "network/share/OperationList.h"
#include "network/share/RPCModel.h"
#include "network/share/ThreadGroup.h"
#include "platform/runtime/Format.h"

namespace Net::Server {

template <typename Player>
class NetScene : public NetSceneBase, public std::enable_shared_from_this<NetScene<Player>> {
 public:
  using PlayerPtr = std::shared_ptr<Player>;
  using PlayerList = std::vector<PlayerPtr>;
  using OptEncoder = std::function<std::vector<std::uint8_t>(const Share::OperationList&)>;
  using RpcEncoder = std::function<std::vector<std::uint8_t>(const Share::RPCModel&)>;

  NetScene() : hash(NextHash()) {}
  explicit NetScene(std::int32_t number) : NetScene() { sceneCapacity = number; }
  // The form that starts with a player: a scene is shared before a player
  // can refer to it, so this is a factory.
  template <typename S = NetScene>
  static std::shared_ptr<S> Create(const PlayerPtr& client, std::int32_t number) {
    auto scene = std::make_shared<S>();
    scene->sceneCapacity = number;
    scene->AddPlayer(client);
    return scene;
  }
  ~NetScene() override = default;
  NetScene(const NetScene&) = delete;
  NetScene& operator=(const NetScene&) = delete;

  std::string Name;
  std::int32_t sceneCapacity = 0;
  // Guarded by the scene's lock.
  System::FastList<PlayerPtr> Players;
  std::uint32_t frame = 0;
  System::FastList<Share::Operation> operations;
  bool SendOperationReliable = false;
  std::atomic<std::int32_t> Split{500};
  std::shared_ptr<Share::ThreadGroup> Group;
  const std::int32_t hash;
  std::atomic<std::int32_t> preFps{0};
  std::atomic<std::int32_t> currFps{0};

  std::int32_t Capacity() const { return sceneCapacity; }
  void Capacity(std::int32_t value) { sceneCapacity = value; }
  std::int32_t Count() const {
    std::lock_guard lock(sceneLock_);
    return Players.Count();
  }
  std::int32_t SceneNumber() const { return Count(); }
  bool IsFull() const { return Count() >= Capacity(); }
  std::int32_t FPS() const { return preFps.load(); }
  // A copy of the player list.
  PlayerList Clients() const {
    std::lock_guard lock(sceneLock_);
    return ToList(Players);
  }
  std::int32_t OperationCount() const {
    std::lock_guard lock(sceneLock_);
    return operations.Count();
  }
  std::recursive_mutex& SyncRoot() const { return sceneLock_; }

  // Given by the server when it registers the scene. Kept under a lock of
  // their own that nothing else is taken under.
  void SetEncoders(OptEncoder opt, RpcEncoder rpc) {
    std::lock_guard lock(encoderLock_);
    onSerializeOpt = std::move(opt);
    onSerializeRpc = std::move(rpc);
  }

  // ---- players ------------------------------------------------------------
  virtual void AddPlayer(const PlayerPtr& client) {
    std::lock_guard move(client->MoveLock());
    AddPlayerInternal(client);
  }
  virtual void AddPlayers(const PlayerList& collection) {
    for (const auto& client : collection) AddPlayer(client);
  }
  // Takes the player out when it is in this scene; true when it was.
  bool Remove(const PlayerPtr& client) {
    std::lock_guard move(client->MoveLock());
    std::lock_guard lock(sceneLock_);
    if (client->SceneHash() != hash) return false;
    OnBeginExit(client);
    Players.Remove(client);
    OnExit(client);
    client->OnExit();
    client->SetScene(nullptr, "", -1);
    return true;
  }
  void RemoveAll() {
    // Each player leaves through Remove, which takes the player's lock before
    // this scene's, so the list is walked from a copy.
    for (;;) {
      const PlayerList players = Clients();
      if (players.empty()) return;
      for (const auto& client : players) Remove(client);
      std::lock_guard lock(sceneLock_);
      for (std::int32_t i = Players.Count(); i-- > 0;)
        if (Players[i]->SceneHash() != hash) Players.RemoveAt(i);
    }
  }
  void RemoveScene() {
    RemoveAll();
    OnRemove();
  }

  // ---- hooks --------------------------------------------------------------
  virtual void OnEnter(const PlayerPtr&) {}
  virtual void OnBeginExit(const PlayerPtr&) {}
  virtual void OnExit(const PlayerPtr&) {}
  virtual void OnRemove() {}
  virtual void OnOperationSync(const PlayerPtr&, const Share::OperationList& list) {
    if (list.operations) AddOperations(*list.operations);
  }

  // ---- operations -----------------------------------------------------------
  virtual void AddOperation(const Share::Operation& operation) {
    std::lock_guard lock(sceneLock_);
    operations.Add(operation);
  }
  virtual void AddOperation(std::string func, std::vector<Rt::Object> pars) {
    AddOperation(Share::NetCmd::CallRpc, std::move(func), std::move(pars));
  }
  virtual void AddOperation(Share::MethodHash methodHash, std::vector<Rt::Object> pars) {
    AddOperation(Share::NetCmd::CallRpc, methodHash, std::move(pars));
  }
  virtual void AddOperation(std::uint8_t cmd, std::string func, std::vector<Rt::Object> pars) {
    AddEncoded(cmd, Share::RPCModel(0, std::move(func), std::move(pars)));
  }
  virtual void AddOperation(std::uint8_t cmd, Share::MethodHash methodHash,
                            std::vector<Rt::Object> pars) {
    AddEncoded(cmd, Share::RPCModel(0, methodHash, std::move(pars)));
  }
  virtual void AddOperations(const std::vector<Share::Operation>& opts) {
    std::lock_guard lock(sceneLock_);
    for (const auto& operation : opts) operations.Add(operation);
  }
  void RemoveOperations() {
    std::lock_guard lock(sceneLock_);
    operations.Clear();
  }

  // ---- tick -------------------------------------------------------------------
  void UpdateLock(IServerSendHandle<Player>& handle, std::uint8_t cmd) {
    std::lock_guard lock(sceneLock_);
    Update(handle, cmd);
  }
  // REQUIRES: the scene's lock (UpdateLock).
  virtual void Update(IServerSendHandle<Player>& handle, std::uint8_t cmd) {
    const std::int32_t n = Players.Count();
    if (n < 1) return;
    for (std::int32_t i = 0; i < n; ++i) Players[i]->OnUpdate();
    std::int32_t size = operations.Count();
    if (size < 1) return;
    ++frame;
    // A Split below 1 would never end the loop: it counts as 1.
    const std::int32_t split = std::max<std::int32_t>(1, Split.load());
    while (size > split) {
      OnPacket(handle, cmd, split);
      size -= split;
    }
    if (size >= 1) OnPacket(handle, cmd, size);
  }
  virtual void OnPacket(IServerSendHandle<Player>& handle, std::uint8_t cmd, std::int32_t count) {
    OnPacket(handle, cmd, count, Players, operations);
  }
  virtual void OnPacket(IServerSendHandle<Player>& handle, std::uint8_t cmd, std::int32_t count,
                        const System::FastList<PlayerPtr>& players,
                        System::FastList<Share::Operation>& opts) {
    const auto bytes = TakeFrame(count, opts);
    handle.Multicast(ToList(players), SendOperationReliable, cmd, bytes, false, false);
  }
  virtual void OnPacket(IServerSendHandle<Player>& handle, std::uint8_t cmd, std::int32_t count,
                        const PlayerPtr& client, System::FastList<Share::Operation>& opts) {
    handle.SendRT(client, cmd, TakeFrame(count, opts), false, false);
  }

  // "{0}:{1}/{2} opts:{3}".
  virtual std::string ToString() const {
    std::lock_guard lock(sceneLock_);
    return Rt::FormatNoThrow("{0}:{1}/{2} opts:{3}", Name, Players.Count(), sceneCapacity,
                             operations.Count());
  }

 protected:
  OptEncoder onSerializeOpt;
  RpcEncoder onSerializeRpc;

 private:
  static PlayerList ToList(const System::FastList<PlayerPtr>& players) {
    PlayerList list;
    list.reserve(static_cast<std::size_t>(players.Count()));
    for (std::int32_t i = 0; i < players.Count(); ++i) list.push_back(players[i]);
    return list;
  }

  // REQUIRES: the player's MoveLock.
  void AddPlayerInternal(const PlayerPtr& client) {
    if (client->SceneHash() == hash) return;
    if (auto old = std::dynamic_pointer_cast<NetScene>(client->Scene())) old->Remove(client);
    std::lock_guard lock(sceneLock_);
    const std::shared_ptr<NetSceneBase> self = this->shared_from_this();
    client->SetScene(self, Name, client->SceneHash());
    if (Group) client->Group = Group;
    Players.Add(client);
    OnEnter(client);
    client->OnEnter();
    client->SetScene(self, Name, hash);
  }

  void AddEncoded(std::uint8_t cmd, const Share::RPCModel& model) {
    RpcEncoder encode;
    {
      std::lock_guard lock(encoderLock_);
      encode = onSerializeRpc;
    }
    // An unregistered scene has no encoder: the call has nothing to become.
    if (!encode) return;
    AddOperation(Share::Operation(cmd, System::MakeSharedBytes(encode(model))));
  }

  // Operations leave the pending list before they are encoded.
  System::SharedBytes TakeFrame(std::int32_t count, System::FastList<Share::Operation>& opts) {
    auto taken = opts.GetRemoveRange(0, count);
    Share::OperationList list(frame, taken ? std::move(*taken) : std::vector<Share::Operation>{});
    OptEncoder encode;
    {
      std::lock_guard lock(encoderLock_);
      encode = onSerializeOpt;
    }
    return System::MakeSharedBytes(encode ? encode(list) : std::vector<std::uint8_t>{});
  }

  mutable std::recursive_mutex sceneLock_;
  std::mutex encoderLock_;
};

}  // namespace Net::Server
