// The core of every server: one object per listening port that owns the
// player sessions, the scenes, the worker threads (receive threads, the
// sender, the scene tick), three loop events on the framework's scheduler,
// the server's own remote-call registry and the traffic statistics. A
// transport derives from it, creates its socket in CreateServerSocket and
// overrides the socket hooks. Generic over a player type (a NetPlayer) and
// a scene type (a NetScene of that player), both default-constructible;
// the statics (Instance) exist once per pair.
//
// Start undoes every step it took when one fails and rethrows, so a later
// Start works as a first one. Close stops and joins every server thread
// (never the calling one, which is joined by the next Start or the
// destructor), waits for running scene updates, removes the loop events and
// the hooks Start added, then disposes the players and closes the socket.
// Close is idempotent and may be called from a handler on a server thread.
//
// The send forms only enqueue on a player's two queues. The sender thread
// queues one flush job per player on the thread pool; SendDirect flushes at
// once. A player's flushes run one at a time (its SendLock), and Close waits
// for the sender's jobs before it closes the socket.
//
// The interfaces' properties (Scenes, IsRunServer, the eight events) are
// held by the interface bases and inherited.
// REQUIRES: a derived server is closed before it is destroyed (its threads
// call its overrides).
//
// Sessions: the receive threads share the socket; whichever takes a
// datagram queues it for its player, and only the player's own group
// thread reads it, so one player's records are routed and dispatched in
// order on one thread. Heartbeat checks run there too. RemoveClient may
// run on any thread and does its work once.
//
// Threads: settings before Start; Start and Close from any thread, one at a
// time; the send forms, the scene API and the views from any thread.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <concepts>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <span>
#include <string>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "containers/MyDictionary.h"
#include "containers/QueueSafe.h"
#include "core/log/NDebug.h"
#include "core/stream/BufferPool.h"
#include "core/stream/Segment.h"
#include "core/stream/SegmentPtr.h"
#include "core/stream/SharedBytes.h"
#include "core/timing/ThreadManager.h"
#include "core/timing/TimerTick.h"
#include "network/adapter/AdapterHelper.h"
#include "network/adapter/AdapterType.h"
#include "network/adapter/IAdapter.h"
#include "network/adapter/ISerializeAdapter.h"
#include "network/adapter/IServerRPCAdapter.h"
#include "network/rpc/IRPCMethod.h"
#include "network/rpc/IRpcHandler.h"
#include "network/rpc/RpcHelper.h"
#include "network/rpc/RpcRegistry.h"
#include "network/rpc/RpcRoutes.h"
#include "network/server/Dataflow.h"
#include "network/server/INetworkSceneHandle.h"
#include "network/server/IServerEventHandle.h"
#include "network/server/IServerHandle.h"
#include "network/server/IServerSendHandle.h"
#include "network/server/NetPlayer.h"
#include "network/server/NetScene.h"
#include "network/server/internal/ConcurrentMap.h"
#include "network/server/internal/ConcurrentStack.h"
#include "network/server/internal/PoolReturn.h"
#include "network/server/internal/SendJobs.h"
#include "network/server/internal/ServerRuntime.h"
#include "network/server/internal/SessionRecords.h"
#include "network/share/FileData.h"
#include "network/share/FlowControlMode.h"
#include "network/share/FuncData.h"
#include "network/share/ILumo.h"
#include "network/share/NetCmd.h"
#include "network/share/Operation.h"
#include "network/share/OperationList.h"
#include "network/share/RPCModel.h"
#include "network/share/RTProgress.h"
#include "network/share/RTState.h"
#include "network/share/ThreadGroup.h"
#include "network/sync/SyncVarHelper.h"
#include "network/transfer/FileTransferOptions.h"
#include "network/transfer/FileTransferShared.h"
#include "network/transfer/FileTransfers.h"
#include "network/wire/Framing.h"
#include "platform/os/TcpSocket.h"
#include "platform/os/UdpSocket.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/NamedThread.h"
#include "platform/runtime/ThreadPool.h"
#include "platform/runtime/TickCount.h"

namespace Net::Server {

template <typename Player, typename Scene>
class ServerBase : public IServerHandle<Player, Scene>,
                   public IServerSendHandle<Player>,
                   public INetworkSceneHandle<Player, Scene>,
                   public IServerEventHandle<Player>,
                   public Share::RpcRegistry {
  static_assert(std::is_base_of_v<NetPlayer, Player> && std::is_default_constructible_v<Player>);
  static_assert(std::is_base_of_v<NetScene<Player>, Scene> &&
                std::is_default_constructible_v<Scene>);

 public:
  using PlayerPtr = std::shared_ptr<Player>;
  using ScenePtr = std::shared_ptr<Scene>;
  using PlayerList = std::vector<PlayerPtr>;
  using SceneCall = std::function<void(const ScenePtr&)>;
  using Queue = System::QueueSafe<Share::RPCModel>;
  using Log_ = Net::Event::NDebug;
  // The properties the interfaces hold.
  using IServerHandle<Player, Scene>::Scenes;
  using IServerHandle<Player, Scene>::IsRunServer;
  using Events = IServerEventHandle<Player>;
  using Events::Log;
  using Events::OnAddClientHandle;
  using Events::OnHasConnectHandle;
  using Events::OnNetworkDataTraffic;
  using Events::OnRemoveClientHandle;
  using Events::OnRevdBufferHandle;
  using Events::OnStartingHandle;
  using Events::OnStartupCompletedHandle;

  ServerBase()
      : MaxThread(static_cast<std::int32_t>(std::max(1u, std::thread::hardware_concurrency()))) {}
  ~ServerBase() override {
    Shutdown(false);
    JoinRetired();
  }
  ServerBase(const ServerBase&) = delete;
  ServerBase& operator=(const ServerBase&) = delete;

  // ---- settings and data --------------------------------------------------
  std::string Name = "Orlix";
  std::string AreaName = "电信1区";
  // Created by the transport in CreateServerSocket.
  std::unique_ptr<Os::UdpSocket> Server;
  detail::ConcurrentMap<std::string, PlayerPtr> Players;
  detail::ConcurrentMap<std::int32_t, PlayerPtr> UIDClients;
  detail::ConcurrentMap<Os::IpEndPoint, PlayerPtr, detail::EndPointHash> AllClients;
  std::uint16_t Port = 0;
  std::int32_t SyncSceneTime = 33;
  std::int32_t LineUp = 5000;
  std::int32_t OnlineLimit = 2000;
  std::string MainSceneName = "MainScene";
  std::atomic<std::int32_t> sendCount{0}, sendAmount{0}, resolveAmount{0}, receiveAmount{0},
      receiveCount{0}, sendLoopNum{0}, revdLoopNum{0};
  std::atomic<std::int64_t> outflowTotal{0}, inflowTotal{0};
  std::int32_t PackageSize = Wire::Framing::DefaultPackageSize;
  std::int32_t HeartInterval = 2000;
  std::uint8_t HeartLimit = 5;
  std::int32_t BeginUserID = 10000;
  std::int32_t CurrUserID = 10000;
  // User ids given back by removed players.
  detail::ConcurrentStack<std::int32_t> UserIDStack;
  std::int32_t MTU = Wire::Framing::DefaultMTU;
  std::int32_t RTO = 1000;
  std::int32_t MTPS = 1048576;
  Share::FlowControlMode FlowControl = Share::FlowControlMode::Normal;
  std::int32_t MaxThread;
  std::int32_t PackageLength = Wire::Framing::DefaultPackageLength;
  // The same seed as the client's packet heads; a scrambler seed, never logged.
  std::int32_t Password = Wire::Framing::DefaultPassword;
  std::int32_t LimitQueueCount = 65535;
  std::atomic<std::int32_t> threadNum{0};
  // Filled by Start before any thread that reads them runs.
  std::vector<std::shared_ptr<Share::ThreadGroup>> ThreadGroups;
  System::MyDictionary<std::int32_t, std::shared_ptr<Share::ThreadGroup>> ThreadGroupDict;
  System::QueueSafe<PlayerPtr> QueueUp;
  std::recursive_mutex SyncRoot;
  std::array<std::int32_t, 3> taskIDs{};
  std::uint32_t ReconnectionTimeout = 10000;
  // Earliest ticks of the next file-progress reports.
  std::atomic<std::int32_t> sendFileTick{0}, recvFileTick{0};
  std::shared_ptr<Adapter::ISerializeAdapter> SerializeAdapter;
  std::int32_t Version = 1;

  virtual std::int32_t frame() const { return frame_; }
  virtual bool MD5CRC() const { return md5crc_; }
  virtual void MD5CRC(bool value) {
    md5crc_ = value;
    frame_ = value ? 16 : 1;
  }
  void SetHeartTime(std::uint8_t timeoutLimit, std::int32_t interval) {
    HeartLimit = timeoutLimit;
    HeartInterval = interval;
  }

  // The first started server of this pair of types, or none.
  static ServerBase* Instance() { return instance_.load(); }

  // ---- events -------------------------------------------------------------------
  Rt::Event<PlayerPtr, const Share::OperationList&> OnOperationSyncHandle;
  Rt::Event<PlayerPtr, const Share::RTProgress&> OnRevdRTProgressHandle;
  Rt::Event<PlayerPtr, const Share::RTProgress&> OnSendRTProgressHandle;
  // The chain's result is the last handler's: the server's hook runs last.
  Rt::Event<PlayerPtr, const Share::FileData&, bool&> OnReceiveFileHandle;
  Rt::Event<PlayerPtr, std::uint32_t> OnPingCallback;
  Rt::Event<PlayerPtr, const System::SharedBytes&, bool> OnSendErrorHandle;
  // The place for a received file: (player, file name) to a path.
  std::function<std::string(PlayerPtr, const std::string&)> OnDownloadFileHandle;
  Rt::Event<PlayerPtr, const Share::RTProgress&> OnRevdFileProgress;
  Rt::Event<PlayerPtr, const Share::RTProgress&> OnSendFileProgress;
  std::function<void(const Rt::Object& target, bool append, const Helper::RpcHelper::Collector&)>
      OnAddRpcHandle;
  std::function<void(const Rt::Object& target)> OnRemoveRpc;
  std::function<void(const Rt::Object& player, const Share::RPCModel&)> OnRPCExecute;
  std::function<std::vector<std::uint8_t>(const Share::RPCModel&)> OnSerializeRPC;
  std::function<Share::FuncData(const System::SharedBytes&, std::int32_t, std::int32_t)>
      OnDeserializeRPC;
  std::function<std::vector<std::uint8_t>(const Share::OperationList&)> OnSerializeOPT;
  std::function<Share::OperationList(const System::SharedBytes&, std::int32_t, std::int32_t)>
      OnDeserializeOPT;

  // ---- views --------------------------------------------------------------------
  PlayerList Clients() const { return Filter(true); }
  PlayerList GetClients() const { return Clients(); }
  PlayerList UnClients() const { return Filter(false); }
  std::vector<ScenePtr> GetScenes() const { return Scenes.Values(); }
  std::int32_t OnlinePlayers() const { return Players.Count(); }
  std::int32_t UnClientNumber() const { return AllClients.Count() - Players.Count(); }
  // A missing key is a KeyNotFoundException.
  PlayerPtr operator[](const Os::IpEndPoint& remotePoint) const {
    return Lookup(AllClients, remotePoint);
  }
  PlayerPtr operator[](std::int32_t userId) const { return Lookup(UIDClients, userId); }
  ScenePtr operator[](const std::string& sceneName) const { return Lookup(Scenes, sceneName); }
  // Thread names (full) of the threads the server runs.
  std::vector<std::string> ThreadNames() const {
    std::lock_guard lock(threadsMutex_);
    std::vector<std::string> names;
    for (const auto& [name, thread] : threads_) names.push_back(name);
    return names;
  }

  // ---- start and close ------------------------------------------------------------
  void Run(std::uint16_t port) { Start(port); }

  virtual void Start(std::uint16_t port) {
    std::lock_guard life(lifeLock_);
    // A Close still under way (say, on a server thread) counts as running.
    if (Server || started_ || closing_ > 0)
      throw Rt::InvalidOperationException("服务器已经运行，不可重新启动，请先关闭后在重启服务器");
    JoinRetired();
    started_ = true;
    try {
      Port = port;
      ChainEvents();
      {
        std::lock_guard lock(SyncRoot);
        UserIDStack.Clear();
        CurrUserID = BeginUserID;
      }
      Log_::BindLogAll(logDelegate_);
      logBound_ = true;
      OnStartingHandle.Invoke();
      ServerBase* none = nullptr;
      ownsInstance_ = instance_.compare_exchange_strong(none, this);
      RegisterSelf();
      CreateServerSocket(port);
      IsRunServer = true;
      // The receive threads and their groups exist before the transport's
      // hooks, which may bind players to them.
      CreateReceiveThreads();
      StartSocketHandler();
      CreateSenderThread();
      CreateSceneTickThread();
      CreateOtherThread();
      AddLoopEvent();
      AddDefaultScene();
      OnStartupCompletedHandle.Invoke();
    } catch (...) {
      Shutdown(false);
      throw;
    }
  }

  virtual void Close() { Shutdown(true); }

  // ---- overridable hooks ------------------------------------------------------------
  virtual void OnStarting() { Log_::Log("服务器开始运行..."); }
  virtual void OnStartupCompleted() { Log_::Log("服务器启动成功!"); }
  virtual ScenePtr OnAddDefaultScene() {
    auto scene = std::make_shared<Scene>();
    scene->Name = MainSceneName;
    scene->sceneCapacity = 1000;
    return scene;
  }
  virtual void OnAddPlayerToScene(PlayerPtr player) {
    ScenePtr main;
    if (Scenes.TryGetValue(MainSceneName, main)) main->AddPlayer(player);
  }
  virtual void OnHasConnect(PlayerPtr player) {
    Log_::Log(Rt::FormatNoThrow("[{0} {1}]连接服务器!", player->ToString(),
                                player->RemotePoint.ToString()));
  }
  virtual void OnConnectLost(PlayerPtr player) {
    Log_::Log(Rt::FormatNoThrow("[{0}]连接中断!", player->ToString()));
  }
  virtual void OnReconnecting(PlayerPtr player) {
    Log_::Log(Rt::FormatNoThrow("[{0}]断线重连成功", player->ToString()));
  }
  virtual void OnRemoveClient(PlayerPtr player) {
    Log_::Log(Rt::FormatNoThrow("[{0}]断开{1}连接!", player->ToString(),
                                player->Redundant ? "冗余" : ""));
  }
  virtual void OnReceiveBuffer(PlayerPtr, const Share::RPCModel&) {}
  virtual bool OnReceiveFile(PlayerPtr, const Share::FileData&) { return true; }
  virtual void OnRevdRTProgress(PlayerPtr, const Share::RTProgress&) {}
  virtual void OnSendRTProgress(PlayerPtr, const Share::RTProgress&) {}
  virtual std::vector<std::uint8_t> OnSerializeRpc(const Share::RPCModel& model) {
    return OnSerializeRPC ? OnSerializeRPC(model) : std::vector<std::uint8_t>{};
  }
  virtual Share::FuncData OnDeserializeRpc(const System::SharedBytes& buffer, std::int32_t index,
                                           std::int32_t count) {
    return OnDeserializeRPC ? OnDeserializeRPC(buffer, index, count) : Share::FuncData{};
  }
  virtual std::vector<std::uint8_t> OnSerializeOpt(const Share::OperationList& list) {
    return OnSerializeOPT ? OnSerializeOPT(list) : std::vector<std::uint8_t>{};
  }
  virtual Share::OperationList OnDeserializeOpt(const System::SharedBytes& buffer,
                                                std::int32_t index, std::int32_t count) {
    return OnDeserializeOPT ? OnDeserializeOPT(buffer, index, count) : Share::OperationList{};
  }
  virtual void CreateServerSocket(std::uint16_t) {}
  virtual void StartSocketHandler() {}
  virtual void CreateOtherThread() {}
  virtual void OnSceneGroupSet(const ScenePtr&) {}
  virtual void SetAttackProtect(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                std::int32_t) {}

  // Unnamed events of the framework's scheduler, run in its own pass: every
  // pass while func returns true; once after `seconds`; every `seconds`
  // while func returns true. Each returns the event's id.
  template <typename F>
  requires std::same_as < std::invoke_result_t<F&>,
  bool > std::int32_t Invoke(F func) { return System::ThreadManager::Invoke(std::move(func)); }
  template <typename F>
  requires std::is_void_v<std::invoke_result_t<F&>> std::int32_t Invoke(float seconds, F action) {
    return System::ThreadManager::Event().AddEvent(seconds, std::move(action));
  }
  template <typename F>
  requires std::same_as < std::invoke_result_t<F&>,
  bool > std::int32_t Invoke(float seconds, F func) {
    return System::ThreadManager::Invoke(seconds, std::move(func));
  }

  // Counts one received packet of `length` bytes.
  void SetRAC(std::int32_t length) {
    receiveAmount.fetch_add(1);
    receiveCount.fetch_add(length);
  }

  std::int32_t GetCurrUserID() {
    std::lock_guard lock(SyncRoot);
    return CurrUserID++;
  }

  // ---- loop events ------------------------------------------------------------
  // The counters are taken by exchange, so a count that lands during the
  // report goes into the next second instead of being lost.
  virtual bool DataTrafficHandler() {
    Dataflow flow;
    flow.sendNumber = sendAmount.exchange(0);
    flow.sendCount = sendCount.exchange(0);
    flow.receiveNumber = receiveAmount.exchange(0);
    flow.receiveCount = receiveCount.exchange(0);
    flow.resolveNumber = resolveAmount.exchange(0);
    flow.sendLoopNum = sendLoopNum.exchange(0);
    flow.revdLoopNum = revdLoopNum.exchange(0);
    flow.outflowTotal = outflowTotal.fetch_add(flow.sendCount) + flow.sendCount;
    flow.inflowTotal = inflowTotal.fetch_add(flow.receiveCount) + flow.receiveCount;
    try {
      OnNetworkDataTraffic.Invoke(flow);
    } catch (const std::exception& e) {
      Log_::LogError(std::string("流量统计异常:") + e.what());
    }
    return IsRunServer;
  }
  virtual bool SyncVarHandler() {
    try {
      for (const PlayerPtr& player : AllClients.Values()) {
        if (!player) continue;
        auto bytes = Helper::SyncVarHelper::CheckSyncVar(true, player->SyncVarDic());
        if (bytes) SendRT(player, Share::NetCmd::SyncVarP2P, System::MakeSharedBytes(*bytes));
      }
    } catch (const std::exception& e) {
      Log_::LogError(e.what());
    }
    return IsRunServer;
  }
  // Drops disposed and not-logged-in entries of Players.
  virtual bool CheckOnLinePlayers() {
    for (const auto& [id, player] : Players.Pairs())
      if (!player || player->IsDispose() || !player->Login) Players.TryRemove(id);
    return IsRunServer;
  }

  // ---- sessions: receive threads, accept, routing, dispatch ----------------------
  // Receive thread body, one per group: takes at most one datagram off the
  // shared socket per pass, then serves the players of its own group
  // (heartbeat checks every HeartInterval, their received packets, their
  // tick). The player snapshot is rebuilt whenever AllClients changed, so a
  // connection that replaced another between two passes is served too.
  virtual void ProcessReceive(const std::shared_ptr<Share::ThreadGroup>& group) {
    std::vector<PlayerPtr> snapshot;
    std::uint64_t seen = AllClients.Changes() - 1;
    std::uint32_t nextHeart = Rt::SystemTickCount() + static_cast<std::uint32_t>(HeartInterval);
    Os::IpEndPoint endpoint;
    if (Server) endpoint = Server->LocalEndPoint();
    while (IsRunServer) {
      try {
        bool isSleep = true;
        ReceiveProcessed(endpoint, isSleep);
        const std::uint64_t changes = AllClients.Changes();
        if (changes != seen) {
          seen = changes;
          snapshot = AllClients.Values();
        }
        const std::uint32_t tick = Rt::SystemTickCount();
        const bool checkHeart = Rt::TickReached(tick, nextHeart);
        if (checkHeart) nextHeart = tick + static_cast<std::uint32_t>(HeartInterval);
        for (const PlayerPtr& player : snapshot) {
          if (!player || player->Group != group || player->IsDispose()) continue;
          if (checkHeart) CheckHeart(player, tick);
          if (!player->CloseReceive) ResolveDataQueue(player, isSleep, tick);
          OnClientTick(player);
        }
        if (isSleep) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        revdLoopNum.fetch_add(1);
      } catch (const std::exception& e) {
        Log_::LogError(e.what());
      }
    }
  }
  // Takes one datagram off the socket when one is waiting; never blocks,
  // so threads sharing the socket lose nothing to each other.
  virtual void ReceiveProcessed(Os::IpEndPoint& endpoint, bool& isSleep) {
    Os::UdpSocket* socket = Server.get();
    if (socket == nullptr || !socket->Poll(false, 0)) return;
    System::SegmentPtr buffer = System::BufferPool::Take();
    detail::PoolReturn back(buffer);
    const int count = socket->TryReceiveFrom(buffer->Buffer->data(),
                                             static_cast<int>(buffer->Buffer->size()), endpoint);
    if (count < 0) return;
    buffer->Position = 0;
    buffer->Count = count;
    SetRAC(count);
    isSleep = false;
    back.Release();
    ReceiveProcessed(endpoint, buffer, false);
  }
  // Hands a received packet to its player, accepting the endpoint first
  // when it is new. The buffer belongs to this call: it ends in the
  // player's RevdQueue or back in the pool. One player per endpoint: the
  // thread that creates it holds back what other threads receive from the
  // same endpoint meanwhile, so a losing thread creates nothing, takes no
  // user id and sends nothing. A new endpoint's datagram must pass its head
  // check first; one that fails is dropped without a log line.
  virtual void ReceiveProcessed(const Os::IpEndPoint& endpoint, const System::SegmentPtr& buffer,
                                bool tcp_udp) {
    detail::PoolReturn back(buffer);
    PlayerPtr player;
    if (AllClients.TryGetValue(endpoint, player)) {
      back.Release();
      Deliver(player, buffer);
      return;
    }
    if (!tcp_udp && !HeadReader().CheckHead(*buffer)) return;
    {
      std::lock_guard lock(acceptLock_);
      auto waiting = accepting_.find(endpoint);
      if (waiting != accepting_.end()) {
        back.Release();
        waiting->second.push_back(buffer);
        return;
      }
      if (!AllClients.TryGetValue(endpoint, player)) accepting_[endpoint];
    }
    if (player) {
      back.Release();
      Deliver(player, buffer);
      return;
    }
    try {
      player = AcceptHander(nullptr, endpoint);
    } catch (...) {
      for (auto& segment : TakeEarly(endpoint)) System::BufferPool::Push(segment);
      throw;
    }
    std::vector<System::SegmentPtr> early = TakeEarly(endpoint);
    if (!player) {
      for (auto& segment : early) System::BufferPool::Push(segment);
      return;
    }
    back.Release();
    Deliver(player, buffer);
    for (auto& segment : early) Deliver(player, segment);
  }
  // Checks and reads every packet the player's RevdQueue holds, in order.
  virtual void ResolveDataQueue(const PlayerPtr& player, bool& isSleep, std::uint32_t tick) {
    (void)isSleep;
    (void)tick;
    System::SegmentPtr buffer;
    while (player->RevdQueue.TryDequeue(buffer)) {
      detail::PoolReturn back(buffer);
      DataCRCHandle(player, *buffer, false);
      buffer = nullptr;
    }
  }
  // The packet head check, then the records (a datagram from Position 0;
  // a TCP frame's MD5 from Position 5).
  virtual void DataCRCHandle(const PlayerPtr& player, System::Segment& buffer, bool isTcp) {
    Reader(player).ResolveBuffer(buffer, isTcp);
  }
  // The records from Position to Count, each routed with DataHandle.
  virtual void DataHandle(const PlayerPtr& player, System::Segment& buffer) {
    Reader(player).DataHandle(buffer);
  }
  // A buffer the reliable channel delivered: records from its first byte.
  virtual void ReliableTransportComplete(const PlayerPtr& player, System::Segment& buffer) {
    DataHandle(player, buffer);
  }

  // A new connection: user id (a returned one first), reconnect token,
  // receive thread, the transport's hook, identity, then the tables; past
  // OnlineLimit it waits in line, at OnlineLimit + LineUp it is refused.
  // The waiting-line record or the refusal is queued before the player
  // enters the tables, so no sender pass can take the identity alone: the
  // two leave in one reliable package, and a refused player, which drops
  // every acknowledgement, still learns that it was refused.
  virtual PlayerPtr AcceptHander(const std::shared_ptr<Os::TcpSocket>& client,
                                 const Os::IpEndPoint& remotePoint) {
    auto player = std::make_shared<Player>();
    player->Client = client;
    player->RemotePoint = remotePoint;
    std::int32_t userId = 0;
    if (!UserIDStack.TryPop(userId)) userId = GetCurrUserID();
    player->UserID = userId;
    player->Name = std::to_string(userId);
    player->ConnectTime = Rt::DateTime::Now();
    player->ReconnectToken = detail::SessionRecords::NewToken();
    player->ftpDic = NewFileTransfers(player);
    OnThreadQueueSet(player);
    AcceptHander(player);
    detail::SessionRecords::LowerLimits(player->Lumo.get());
    SetClientIdentity(player);
    // The number of connections once this one is in.
    const std::int64_t n = std::int64_t{AllClients.Count()} + 1;
    const bool refused = n >= std::int64_t{OnlineLimit} + LineUp;
    if (refused) {
      SendRT(player, Share::NetCmd::ServerFull, EmptyBody());
    } else if (n > OnlineLimit) {
      QueueUp.Enqueue(player);
      player->QueueUpNo = QueueUp.Count();
      SendRT(player, Share::NetCmd::QueueUp,
             detail::SessionRecords::QueueUp(QueueUp.Count(), player->QueueUpNo));
    }
    AllClients.TryAdd(remotePoint, player);
    UIDClients.TryAdd(userId, player);
    OnHasConnectHandle.Invoke(player);
    if (refused) {
      SendDirect(player);
      player->CloseSend = true;
      player->CloseReceive = true;
      player->QueueUpNo = std::numeric_limits<std::int32_t>::max();
    }
    return player;
  }
  // The transport's part of an accept (a datagram transport gives the
  // player its reliable channel here); nothing by default.
  virtual void AcceptHander(const PlayerPtr&) {}
  // Binds a new player to the receive threads in turn.
  virtual void OnThreadQueueSet(const PlayerPtr& player) {
    if (ThreadGroups.empty()) return;
    const auto turn = static_cast<std::uint32_t>(threadNum.fetch_add(1));
    player->Group = ThreadGroups[turn % ThreadGroups.size()];
  }
  virtual void OnClientTick(const PlayerPtr&) {}

  // Command 18, reliably: sent at accept, on each Identify and after login.
  void SetClientIdentity(const PlayerPtr& player) {
    SendRT(
        player, Share::NetCmd::Identify,
        detail::SessionRecords::Identity(player->UserID, player->PlayerID, SerializeAdapter.get(),
                                         Version, player->ReconnectToken));
  }

  // Routes one record: commands the transport answers itself, then the
  // dispatch of a logged-in player, else the table before login.
  virtual void DataHandle(const PlayerPtr& player, Share::RPCModel& model,
                          System::Segment& segment) {
    using Share::NetCmd;
    player->heart = 0;
    if (IsInternalCommand(player, model)) return;
    if (player->Login) {
      CommandHandle(player, model, segment);
      return;
    }
    switch (model.cmd) {
      case NetCmd::SendHeartbeat:
        Send(player, Share::RPCModel(NetCmd::RevdHeartbeat, EmptyBody()));
        break;
      case NetCmd::RevdHeartbeat:
      case NetCmd::Ping:
      case NetCmd::PingCallback:
        break;
      case NetCmd::ReliableTransport:
        CommandHandle(player, model, segment);
        break;
      case NetCmd::Identify:
        SetClientIdentity(player);
        break;
      case NetCmd::Disconnect:
        RemoveClient(player);
        break;
      case NetCmd::Download:
        DownloadHandler(player, ReadKey(model));
        break;
      default:
        if (CheckIsQueueUp(player)) return;
        if (!OnUnClientRequest(player, model)) return;
        LoginHandler(player);
        break;
    }
  }
  // Broadcast is answered with the server's address, Connect with Connect.
  virtual bool IsInternalCommand(const PlayerPtr& player, const Share::RPCModel& model) {
    if (model.cmd == Share::NetCmd::Broadcast) {
      const std::vector<std::uint8_t>& answer = detail::SessionRecords::LanAnswer();
      if (Server)
        Server->SendTo(answer.data(), static_cast<int>(answer.size()), player->RemotePoint);
      return true;
    }
    if (model.cmd == Share::NetCmd::Connect) {
      Send(player, Share::RPCModel(Share::NetCmd::Connect, EmptyBody()));
      return true;
    }
    return false;
  }
  // True (and the player told its place) while it waits in line.
  bool CheckIsQueueUp(const PlayerPtr& player) {
    const std::int32_t place = player->QueueUpNo;
    if (place <= 0) return false;
    SendRT(player, Share::NetCmd::QueueUp, detail::SessionRecords::QueueUp(QueueUp.Count(), place));
    return true;
  }
  // Whether a request of a player that has not logged in logs it in (an
  // override checks it and sets PlayerID); false drops it.
  virtual bool OnUnClientRequest(const PlayerPtr&, const Share::RPCModel&) { return true; }

  void LoginHandler(const PlayerPtr& player) {
    if (player->Login.exchange(true)) return;
    LoginInternal(player);
  }
  // A second login under the same player id signs the first player out;
  // the exchange makes two logins at once under one id do that too.
  void LoginInternal(const PlayerPtr& player) {
    if (player->PlayerID.empty()) player->PlayerID = std::to_string(player->UserID);
    const PlayerPtr previous = Players.Exchange(player->PlayerID, player);
    if (previous && previous != player) SignOutInternal(previous);
    player->OnStart();
    OnAddPlayerToScene(player);
    player->AddRpc(false);
    OnAddClientHandle.Invoke(player);
    detail::SessionRecords::RaiseLimits(player->Lumo.get());
    SetClientIdentity(player);
  }

  // Dispatch of a logged-in player's record by its command.
  virtual void CommandHandle(const PlayerPtr& player, Share::RPCModel& model,
                             System::Segment& segment) {
    using Share::NetCmd;
    (void)segment;
    resolveAmount.fetch_add(1);
    switch (model.cmd) {
      case NetCmd::EntityRpc:
        player->OnRpcExecute(model);
        break;
      case NetCmd::CallRpc:
      case NetCmd::SafeCall:
        OnRpcExecute(player, model);
        break;
      case NetCmd::Local:
        Send(player, Echo(model, NetCmd::Local));
        break;
      case NetCmd::Scene:
        OnSceneRelay(player, model, false);
        break;
      case NetCmd::SceneRT:
        OnSceneRelay(player, model, true);
        break;
      case NetCmd::Notice:
        OnNoticeRelay(player, model, false);
        break;
      case NetCmd::NoticeRT:
        OnNoticeRelay(player, model, true);
        break;
      case NetCmd::SendHeartbeat:
        Send(player, Share::RPCModel(NetCmd::RevdHeartbeat, EmptyBody()));
        break;
      case NetCmd::RevdHeartbeat:
        player->heart = 0;
        break;
      case NetCmd::SyncPropertyData:
        player->OnSyncPropertyHandler(model);
        break;
      case NetCmd::ReliableTransport:
        ReliableInput(player, model);
        break;
      case NetCmd::Identify:
        SetClientIdentity(player);
        break;
      case NetCmd::OperationSync:
        OperationSync(player, model);
        break;
      case NetCmd::Disconnect:
        RemoveClient(player);
        break;
      case NetCmd::LocalRT:
        SendRT(player, Echo(model, NetCmd::LocalRT));
        break;
      case NetCmd::Ping:
        Send(player, Echo(model, NetCmd::PingCallback));
        break;
      case NetCmd::PingCallback:
        PingAnswer(player, model);
        break;
      case NetCmd::P2P:
        P2PAnswer(player, model);
        break;
      case NetCmd::SyncVarP2P:
        Helper::SyncVarHelper::SyncVarHandler(player->SyncVarDic(), model.Buffer());
        break;
      case NetCmd::SendFile:
        OnFileChunk(player, model);
        break;
      case NetCmd::Download:
        DownloadHandler(player, ReadKey(model));
        break;
      default:
        player->OnRevdBufferHandle(model);
        OnRevdBufferHandle.Invoke(player, model);
        break;
    }
  }
  // Whether a P2P request may learn the other player's address: by default
  // only when both are in one scene.
  virtual bool IsP2PAllowed(const PlayerPtr& asker, const PlayerPtr& other) {
    const auto scene = asker->Scene();
    return scene != nullptr && scene == other->Scene();
  }
  // One received file chunk (command 30) and one request for the next chunk
  // of a file being sent (command 31, the transfer's key), for the player's
  // file transfers.
  virtual void OnFileChunk(const PlayerPtr& player, const Share::RPCModel& model) {
    if (player->ftpDic && model.buffer)
      player->ftpDic->ReceiveChunk(model.buffer, model.index, model.count);
  }
  virtual void DownloadHandler(const PlayerPtr& player, std::int32_t key) {
    if (player->ftpDic) player->ftpDic->DownloadHandler(key);
  }
  // Sends a file to the player in chunks of `bufferSize` bytes, each after
  // the player acknowledged the one before. False (logged) when the file
  // cannot be read, bufferSize is below 1 or the player has no transfers.
  bool SendFile(const PlayerPtr& player, const std::string& filePath,
                std::int32_t bufferSize = 50000) {
    return player && player->ftpDic && player->ftpDic->SendFile(filePath, bufferSize);
  }

  // Every HeartInterval on the player's receive thread: heartbeat requests
  // once HeartLimit checks passed in silence, removal at twice the limit.
  virtual void CheckHeart(const PlayerPtr& player, std::uint32_t tick) {
    (void)tick;
    const std::int32_t silent = player->heart.fetch_add(1) + 1;
    if (silent <= HeartLimit) return;
    if (silent < 2 * std::int32_t{HeartLimit})
      Send(player, Share::RPCModel(Share::NetCmd::SendHeartbeat, EmptyBody()));
    else
      RemoveClient(player);
  }

  // Ends a connection once, whichever thread comes first: out of the
  // tables (only its own entries), the hooks, out of its scene, disposed,
  // its user id given back; a served player's place goes to the first one
  // still waiting.
  void RemoveClient(const PlayerPtr& player) override {
    if (!player || !AllClients.TryRemoveValue(player->RemotePoint, player)) return;
    Players.TryRemoveValue(player->PlayerID, player);
    UIDClients.TryRemoveValue(player->UserID, player);
    OnRemoveClientHandle.Invoke(player);
    player->OnRemoveClient();
    ExitScene(player, false);
    player->Dispose();
    if (player->UserID > 0) UserIDStack.Push(player->UserID);
    if (player->IsQueueUp()) return;
    PlayerPtr next;
    while (QueueUp.TryDequeue(next)) {
      if (!next || next->IsDispose() || next->CloseReceive || next->CloseSend) continue;
      next->QueueUpNo = 0;
      SendRT(next, Share::NetCmd::QueueCancellation, EmptyBody());
      break;
    }
  }
  virtual bool IsOnline(const std::string& playerId) const { return Players.ContainsKey(playerId); }
  virtual bool IsOnline(const std::string& playerId, PlayerPtr& player) const {
    return Players.TryGetValue(playerId, player);
  }
  // Flushes the player and removes it.
  virtual void OfflineHandle(const PlayerPtr& player) {
    SendDirect(player);
    RemoveClient(player);
    Log_::Log("[" + player->Name + "]被强制下线...!");
  }
  virtual void SignOut(const PlayerPtr& player) {
    if (player->Login) SignOutInternal(player);
  }
  virtual void OnSignOut(const PlayerPtr&) {}
  // Back to not logged in; the connection stays.
  void SignOutInternal(const PlayerPtr& player) {
    SendDirect(player);
    ExitScene(player, false);
    OnSignOut(player);
    player->OnSignOut();
    player->Login = false;
    player->PlayerID.clear();
    Log_::Log("[" + player->Name + "]退出登录...!");
  }
  // Command 24 with the current tick; the answer (25) yields the round trip.
  void Ping(const PlayerPtr& player) {
    const std::uint32_t tick = Rt::SystemTickCount();
    auto body = System::MakeSharedBytes(std::vector<std::uint8_t>(4));
    for (int i = 0; i < 4; ++i)
      (*body)[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(tick >> (8 * i));
    Send(player, Share::RPCModel(Share::NetCmd::Ping, body));
  }
  // The callback stays on OnPingCallback.
  void Ping(const PlayerPtr& player, std::function<void(PlayerPtr, std::uint32_t)> callback) {
    OnPingCallback.Add(std::move(callback));
    Ping(player);
  }

  // ---- send forms (enqueue only) --------------------------------------------------
  // Every form drops silently for a closed player (CloseSend) and logs
  // "[{0}]数据缓存列表超出限制!" when the target queue holds LimitQueueCount
  // messages. Raw bodies above 32,767 bytes are marked bigData, so a batch
  // ends behind them.
  using Pars = std::vector<Rt::Object>;
  using IServerSendHandle<Player>::Multicast;
  // A string literal with an empty braced list would otherwise take the
  // (reliable, buffer) forms.
  void Send(const PlayerPtr&, const char*, const System::SharedBytes&) = delete;
  void Send(const PlayerPtr&, std::uint8_t, const char*, const System::SharedBytes&) = delete;

  void Send(const PlayerPtr& player, const System::SharedBytes& buffer) override {
    Send(player, Share::NetCmd::OtherCmd, buffer);
  }
  void Send(const PlayerPtr& player, std::uint8_t cmd, const System::SharedBytes& buffer) override {
    Send(player, cmd, buffer, false, false);
  }
  virtual void Send(const PlayerPtr& player, bool reliable, const System::SharedBytes& buffer) {
    if (reliable)
      SendRT(player, buffer);
    else
      Send(player, buffer);
  }
  virtual void Send(const PlayerPtr& player, std::uint8_t cmd, bool reliable,
                    const System::SharedBytes& buffer) {
    if (reliable)
      SendRT(player, cmd, buffer);
    else
      Send(player, cmd, buffer);
  }
  void Send(const PlayerPtr& player, const std::string& func, const Pars& pars) override {
    Send(player, Share::NetCmd::CallRpc, func, pars);
  }
  void Send(const PlayerPtr& player, std::uint8_t cmd, const std::string& func,
            const Pars& pars) override {
    Enqueue(player, false, Share::RPCModel(cmd, func, pars));
  }
  virtual void Send(const PlayerPtr& player, Share::MethodHash methodHash, const Pars& pars) {
    Send(player, Share::NetCmd::CallRpc, methodHash, pars);
  }
  virtual void Send(const PlayerPtr& player, std::uint8_t cmd, Share::MethodHash methodHash,
                    const Pars& pars) {
    Enqueue(player, false, Share::RPCModel(cmd, methodHash, pars));
  }
  virtual void Send(const PlayerPtr& player, bool reliable, const std::string& func,
                    const Pars& pars) {
    if (reliable)
      SendRT(player, func, pars);
    else
      Send(player, func, pars);
  }
  virtual void Send(const PlayerPtr& player, std::uint8_t cmd, bool reliable,
                    const std::string& func, const Pars& pars) {
    if (reliable)
      SendRT(player, cmd, func, pars);
    else
      Send(player, cmd, func, pars);
  }
  // Refuses a body of kMaxSendBytes or more: with its heads it cannot fit
  // one datagram.
  void Send(const PlayerPtr& player, std::uint8_t cmd, const System::SharedBytes& buffer,
            bool kernel, bool serialize) override {
    if (!Admits(player, false)) return;
    if (buffer && buffer->size() >= kMaxSendBytes) {
      Log_::LogError(Rt::FormatNoThrow("[{0}]数据太大，请分块发送!", player->ToString()));
      return;
    }
    player->udpRPCModels.Enqueue(RawModel(cmd, buffer, kernel, serialize));
  }
  virtual void Send(const PlayerPtr& player, const Share::RPCModel& model) {
    Enqueue(player, false, model);
  }

  void SendRT(const PlayerPtr& player, const std::string& func, const Pars& pars) override {
    SendRT(player, Share::NetCmd::CallRpc, func, pars);
  }
  void SendRT(const PlayerPtr& player, std::uint8_t cmd, const std::string& func,
              const Pars& pars) override {
    Enqueue(player, true, Share::RPCModel(cmd, func, pars));
  }
  virtual void SendRT(const PlayerPtr& player, Share::MethodHash methodHash, const Pars& pars) {
    SendRT(player, Share::NetCmd::CallRpc, methodHash, pars);
  }
  virtual void SendRT(const PlayerPtr& player, std::uint8_t cmd, Share::MethodHash methodHash,
                      const Pars& pars) {
    Enqueue(player, true, Share::RPCModel(cmd, methodHash, pars));
  }
  void SendRT(const PlayerPtr& player, const System::SharedBytes& buffer) override {
    SendRT(player, Share::NetCmd::OtherCmd, buffer);
  }
  void SendRT(const PlayerPtr& player, std::uint8_t cmd,
              const System::SharedBytes& buffer) override {
    SendRT(player, cmd, buffer, false, false);
  }
  // Refuses a body of more than LimitQueueCount MTUs.
  void SendRT(const PlayerPtr& player, std::uint8_t cmd, const System::SharedBytes& buffer,
              bool kernel, bool serialize) override {
    if (!Admits(player, true)) return;
    if (TooManyMtus(buffer)) {
      Log_::LogError(Rt::FormatNoThrow("[{0}]数据太大，请分块发送!", player->ToString()));
      return;
    }
    player->tcpRPCModels.Enqueue(RawModel(cmd, buffer, kernel, serialize));
  }
  virtual void SendRT(const PlayerPtr& player, const Share::RPCModel& model) {
    Enqueue(player, true, model);
  }

  void Multicast(const PlayerList& players, const System::SharedBytes& buffer) override {
    Multicast(players, false, Share::NetCmd::OtherCmd, buffer);
  }
  void Multicast(const PlayerList& players, std::uint8_t cmd,
                 const System::SharedBytes& buffer) override {
    Multicast(players, false, cmd, buffer);
  }
  void Multicast(const PlayerList& players, bool reliable,
                 const System::SharedBytes& buffer) override {
    Multicast(players, reliable, Share::NetCmd::OtherCmd, buffer);
  }
  void Multicast(const PlayerList& players, bool reliable, std::uint8_t cmd,
                 const System::SharedBytes& buffer) override {
    Multicast(players, reliable, RawModel(cmd, buffer, false, false));
  }
  void Multicast(const PlayerList& players, bool reliable, std::uint8_t cmd,
                 const System::SharedBytes& buffer, bool kernel, bool serialize) override {
    Multicast(players, reliable, RawModel(cmd, buffer, kernel, serialize));
  }
  void Multicast(const PlayerList& players, const std::string& func, const Pars& pars) override {
    Multicast(players, false, Share::NetCmd::CallRpc, func, pars);
  }
  void Multicast(const PlayerList& players, bool reliable, const std::string& func,
                 const Pars& pars) override {
    Multicast(players, reliable, Share::NetCmd::CallRpc, func, pars);
  }
  void Multicast(const PlayerList& players, std::uint8_t cmd, const std::string& func,
                 const Pars& pars) override {
    Multicast(players, false, cmd, func, pars);
  }
  // The call is encoded once for the whole list.
  void Multicast(const PlayerList& players, bool reliable, std::uint8_t cmd,
                 const std::string& func, const Pars& pars) override {
    auto bytes = System::MakeSharedBytes(OnSerializeRpc(Share::RPCModel(cmd, func, pars)));
    Multicast(players, reliable, Share::RPCModel(cmd, std::move(bytes), true, false));
  }
  virtual void Multicast(const PlayerList& players, bool reliable, Share::MethodHash methodHash,
                         const Pars& pars) {
    Multicast(players, reliable, Share::NetCmd::CallRpc, methodHash, pars);
  }
  virtual void Multicast(const PlayerList& players, bool reliable, std::uint8_t cmd,
                         Share::MethodHash methodHash, const Pars& pars) {
    Multicast(players, reliable, Share::RPCModel(cmd, methodHash, pars));
  }
  // A full queue costs that player the message (logged), not the players
  // after it in the list.
  virtual void Multicast(const PlayerList& players, bool reliable, const Share::RPCModel& model) {
    if (TooManyMtus(model.buffer)) {
      Log_::LogError("Multocast数据太大，请分块发送!");
      return;
    }
    for (const PlayerPtr& player : players) Enqueue(player, reliable, model);
  }

  // ---- queue checks ---------------------------------------------------------------
  bool CheckSend(const PlayerPtr& player) const {
    return player->udpRPCModels.Count() < LimitQueueCount;
  }
  bool CheckSendRT(const PlayerPtr& player) const {
    return player->tcpRPCModels.Count() < LimitQueueCount;
  }

  // ---- flushes --------------------------------------------------------------------
  // Sender thread body: every pass queues one flush job on the thread pool
  // for each player without one running. The snapshot of the players is
  // taken anew whenever AllClients changed, so a connection that replaced
  // another between two passes is flushed too.
  virtual void SendDataHandle() {
    PlayerList snapshot;
    std::uint64_t seen = ~std::uint64_t{0};
    while (IsRunServer) {
      try {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const std::uint64_t changes = AllClients.Changes();
        if (changes != seen) {
          seen = changes;
          snapshot = AllClients.Values();
        }
        for (const PlayerPtr& player : snapshot)
          if (player && !player->IsSending.exchange(true)) QueueSendJob(player);
        sendLoopNum.fetch_add(1);
      } catch (const std::exception& e) {
        Log_::LogWarning(std::string("发送异常:") + e.what());
      }
    }
  }
  // Flushes both queues of a player now. One flush of a player runs at a
  // time (the sender's jobs and direct calls from other threads take the
  // player's SendLock), so reliable messages keep their order and packets
  // reach SendByteData whole and in queue order.
  // REQUIRES: the server's socket outlives the call (Close waits for the
  // sender's jobs and joins the receive threads; other callers stop first).
  virtual void SendDirect(const PlayerPtr& player) {
    std::lock_guard lock(player->SendLock());
    SendDataHandle(player, player->udpRPCModels, false);
    SendRTDataHandle(player, player->tcpRPCModels);
  }
  // Datagram form: a batch of at most PackageLength records goes to the
  // player's reliable channel while it has room, then the channel sends
  // and resends its packets. Without a channel the queue waits.
  virtual void SendRTDataHandle(const PlayerPtr& player, Queue& queue) {
    const std::shared_ptr<Share::ILumo> lumo = player->Lumo;
    if (!lumo) return;
    const std::int32_t n = queue.Count();
    if (n > 0 && !lumo->HasSend()) {
      System::SegmentPtr stream = System::BufferPool::Take();
      try {
        WriteDataBody(player, stream, queue, std::min(n, PackageLength), true);
        stream->Flush(false);
        lumo->Send(std::vector<std::uint8_t>(stream->Buffer->begin() + stream->Offset,
                                             stream->Buffer->begin() + stream->Count));
      } catch (...) {
        System::BufferPool::Push(stream);
        throw;
      }
      System::BufferPool::Push(stream);
    }
    lumo->Update();
  }
  virtual void WriteDataHead(System::Segment& stream) { stream.Position = frame(); }
  // Writes up to count queued messages as records behind the head; an
  // unreliable batch sends its full packets on the way (never one holding
  // only its head) and the stream may be replaced by a larger pooled one.
  virtual void WriteDataBody(const PlayerPtr& player, System::SegmentPtr& stream, Queue& queue,
                             std::int32_t count, bool reliable) {
    Wire::Framing framing = SendFraming();
    auto& hooks = framing.hooks();
    hooks.serializeRpc = [this](const Share::RPCModel& model) { return OnSerializeRpc(model); };
    hooks.peerText = [&player] { return player->ToString(); };
    hooks.sendByteData = [this, &player](const std::vector<std::uint8_t>& bytes, bool rt) {
      SendByteData(player, bytes, rt);
    };
    framing.WriteDataBody(stream, queue, count, reliable);
  }
  virtual void ResetDataHead(System::Segment& stream) { stream.Count = stream.Position = frame(); }
  // Datagram form: CRC8 or scrambled-MD5 head; a copy of the packet.
  virtual std::vector<std::uint8_t> PackData(System::Segment& stream) {
    return SendFraming().PackData(stream);
  }
  // Puts the unreliable queue's messages on the wire as packets.
  virtual void SendDataHandle(const PlayerPtr& player, Queue& queue, bool reliable) {
    const std::int32_t n = queue.Count();
    if (n <= 0) return;
    System::SegmentPtr stream = System::BufferPool::Take();
    try {
      WriteDataHead(*stream);
      WriteDataBody(player, stream, queue, n, reliable);
      SendByteData(player, PackData(*stream), reliable);
    } catch (...) {
      System::BufferPool::Push(stream);
      throw;
    }
    System::BufferPool::Push(stream);
  }
  // Datagram form: a packet holding only its head is not sent; one above
  // kMaxDatagramBytes is refused.
  virtual void SendByteData(const PlayerPtr& player, const std::vector<std::uint8_t>& bytes,
                            bool reliable) {
    (void)reliable;
    const auto length = static_cast<std::int32_t>(bytes.size());
    if (length <= frame()) return;
    if (length > kMaxDatagramBytes) {
      Log_::LogError(Rt::FormatNoThrow("[{0}] 数据太大! 请使用SendRT", player->ToString()));
      return;
    }
    if (!Server) return;
    if (Server->SendTo(bytes.data(), length, player->RemotePoint) < 0) return;
    sendAmount.fetch_add(1);
    sendCount.fetch_add(length);
  }
  // Progress of a large reliable transfer, in percent, to the handlers.
  void InvokeRevdRTProgress(const PlayerPtr& player, std::int64_t current, std::int64_t total) {
    OnRevdRTProgressHandle.Invoke(player, Progress(current, total));
  }
  void InvokeSendRTProgress(const PlayerPtr& player, std::int64_t current, std::int64_t total) {
    OnSendRTProgressHandle.Invoke(player, Progress(current, total));
  }

  // ---- relays -------------------------------------------------------------------
  virtual void OnSceneRelay(const PlayerPtr& client, const Share::RPCModel& model, bool reliable) {
    const Share::RPCModel copy = RelayCopy(model);
    if (auto scene = std::dynamic_pointer_cast<Scene>(client->Scene())) {
      Multicast(scene->Clients(), reliable, copy);
      return;
    }
    (reliable ? client->tcpRPCModels : client->udpRPCModels).Enqueue(copy);
  }
  virtual void OnNoticeRelay(const PlayerPtr& client, const Share::RPCModel& model, bool reliable) {
    (void)client;
    Multicast(Clients(), reliable, RelayCopy(model));
  }

  // ---- scene API ----------------------------------------------------------------------
  ScenePtr CreateScene(const PlayerPtr& player, const std::string& name) override {
    return CreateScene(player, name, std::make_shared<Scene>());
  }
  ScenePtr CreateScene(const PlayerPtr& player, const ScenePtr& scene) override {
    ScenePtr oldScene;
    return CreateScene(player, scene, oldScene);
  }
  ScenePtr CreateScene(const PlayerPtr& player, const std::string& name,
                       const ScenePtr& scene) override {
    scene->Name = name;
    return CreateScene(player, scene);
  }
  ScenePtr CreateScene(const PlayerPtr& player, const ScenePtr& scene,
                       ScenePtr& oldScene) override {
    std::lock_guard move(player->MoveLock());
    oldScene = std::dynamic_pointer_cast<Scene>(player->Scene());
    if (scene->Name.empty()) return nullptr;
    GiveEncoders(scene);
    if (!Scenes.TryAdd(scene->Name, scene)) return nullptr;
    if (oldScene) oldScene->Remove(player);
    OnSceneGroupSet(scene);
    scene->AddPlayer(player);
    return scene;
  }
  ScenePtr CreateScene(const std::string& name) override {
    return CreateScene(name, std::make_shared<Scene>());
  }
  ScenePtr CreateScene(const std::string& name, const ScenePtr& scene) override {
    scene->Name = name;
    return CreateScene(scene);
  }
  ScenePtr CreateScene(const ScenePtr& scene) override {
    if (scene->Name.empty()) {
      Log_::LogError("创建的场景必须给名称,场景名称必须是唯一的!");
      return nullptr;
    }
    GiveEncoders(scene);
    if (!Scenes.TryAdd(scene->Name, scene)) return nullptr;
    OnSceneGroupSet(scene);
    return scene;
  }
  ScenePtr JoinScene(const PlayerPtr& player, const std::string& name) override {
    return SwitchScene(player, name);
  }
  ScenePtr JoinScene(const PlayerPtr& player, const ScenePtr& scene) override {
    return SwitchScene(player, scene);
  }
  ScenePtr EnterScene(const PlayerPtr& player, const std::string& name) override {
    return SwitchScene(player, name);
  }
  ScenePtr EnterScene(const PlayerPtr& player, const ScenePtr& scene) override {
    return SwitchScene(player, scene);
  }
  ScenePtr SwitchScene(const PlayerPtr& player, const std::string& name) override {
    ScenePtr oldScene;
    return SwitchScene(player, name, oldScene);
  }
  ScenePtr SwitchScene(const PlayerPtr& player, const std::string& name,
                       ScenePtr& oldScene) override {
    std::lock_guard move(player->MoveLock());
    oldScene = std::dynamic_pointer_cast<Scene>(player->Scene());
    if (name.empty()) return nullptr;
    if (oldScene && oldScene->Name == name) return oldScene;
    ScenePtr scene;
    if (!Scenes.TryGetValue(name, scene)) return nullptr;
    return SwitchScene(player, scene, oldScene);
  }
  ScenePtr SwitchScene(const PlayerPtr& player, const ScenePtr& enterScene) override {
    ScenePtr oldScene;
    return SwitchScene(player, enterScene, oldScene);
  }
  ScenePtr SwitchScene(const PlayerPtr& player, const ScenePtr& enterScene,
                       ScenePtr& oldScene) override {
    std::lock_guard move(player->MoveLock());
    oldScene = std::dynamic_pointer_cast<Scene>(player->Scene());
    if (!enterScene) return nullptr;
    if (oldScene) oldScene->Remove(player);
    enterScene->AddPlayer(player);
    return enterScene;
  }
  void ExitScene(const PlayerPtr& player, bool isEntMain = true,
                 const SceneCall& exitCurrentSceneCall = nullptr) override {
    RemoveScenePlayer(player, isEntMain, exitCurrentSceneCall);
  }
  // Without a main scene the player stays in no scene.
  bool RemoveScenePlayer(const PlayerPtr& player, bool isEntMain = true,
                         const SceneCall& exitCurrentSceneCall = nullptr) override {
    std::lock_guard move(player->MoveLock());
    const std::string name = player->SceneName();
    if (name.empty()) return false;
    ScenePtr scene;
    if (!Scenes.TryGetValue(name, scene)) return false;
    scene->Remove(player);
    if (exitCurrentSceneCall) exitCurrentSceneCall(scene);
    ScenePtr main;
    if (isEntMain && Scenes.TryGetValue(MainSceneName, main)) main->AddPlayer(player);
    return true;
  }
  // Without a main scene (the main scene itself removed) the players stay
  // in no scene.
  bool RemoveScene(const std::string& name, bool addToMainScene = true,
                   const SceneCall& exitCurrentSceneCall = nullptr) override {
    ScenePtr scene;
    if (!Scenes.TryRemove(name, scene)) return false;
    if (exitCurrentSceneCall) exitCurrentSceneCall(scene);
    ScenePtr main;
    if (addToMainScene && Scenes.TryGetValue(MainSceneName, main))
      main->AddPlayers(scene->Clients());
    scene->RemoveScene();
    return true;
  }
  bool IsHasScene(const std::string& sceneID) const override { return Scenes.ContainsKey(sceneID); }
  virtual void OnOperationSync(PlayerPtr client, const Share::OperationList& list) {
    if (client->OnOperationSync(list)) return;
    if (auto scene = std::dynamic_pointer_cast<Scene>(client->Scene()))
      scene->OnOperationSync(client, list);
  }

  // ---- remote-call registry (owner) ------------------------------------------------
  void AddRpc(const Rt::Object& target, bool append = false,
              const Helper::RpcHelper::Collector& collector = nullptr) {
    AddRpcHandle(target, append, collector);
  }
  void AddRpcHandle(const Rt::Object& target, bool append = false,
                    const Helper::RpcHelper::Collector& collector = nullptr) {
    if (!OnAddRpcHandle) OnAddRpcHandle = AddRpcInternal();
    OnAddRpcHandle(target, append, collector);
  }
  void RemoveRpc(const Rt::Object& target) override {
    if (!OnRemoveRpc) OnRemoveRpc = RemoveRpcInternal();
    OnRemoveRpc(target);
  }
  // Runs a remote call of a player (CallRpc and SafeCall records).
  virtual void OnRpcExecute(const PlayerPtr& player, const Share::RPCModel& model) {
    if (OnRPCExecute) OnRPCExecute(PlayerObject(player), model);
  }
  void InvokeSafeMethod(const PlayerPtr& player, Share::IRPCMethod& record,
                        const std::vector<Rt::Object>& pars) {
    Share::RpcRoutes::InvokeSafeMethod(PlayerObject(player), record, pars);
  }
  virtual void OnInvokeRpc(const PlayerPtr&) {}
  // The described type of the server's class, whose remote methods Start
  // registers with the server itself as target; none by default. A game's
  // server class that has remote methods describes itself and overrides it.
  virtual const Rt::Type* DescribedType() const { return nullptr; }

  // ---- adapters -------------------------------------------------------------------
  void AddAdapter(const std::shared_ptr<Adapter::IAdapter>& adapter) {
    AddAdapter(Adapter::AdapterHelper::ServerKind(*adapter), adapter);
  }
  void AddAdapter(Adapter::AdapterType kind, const std::shared_ptr<Adapter::IAdapter>& adapter) {
    if (kind == Adapter::AdapterType::Serialize) {
      auto codec = std::dynamic_pointer_cast<Adapter::ISerializeAdapter>(adapter);
      if (!codec) throw Rt::InvalidOperationException(Adapter::AdapterHelper::UnknownAdapter);
      SerializeAdapter = codec;
      OnSerializeRPC = [codec](const Share::RPCModel& m) { return codec->OnSerializeRpc(m); };
      OnDeserializeRPC = [codec](const System::SharedBytes& b, std::int32_t i, std::int32_t c) {
        return codec->OnDeserializeRpc(b, i, c);
      };
      OnSerializeOPT = [codec](const Share::OperationList& l) { return codec->OnSerializeOpt(l); };
      OnDeserializeOPT = [codec](const System::SharedBytes& b, std::int32_t i, std::int32_t c) {
        return codec->OnDeserializeOpt(b, i, c);
      };
    } else if (kind == Adapter::AdapterType::RPC) {
      auto rpc = std::dynamic_pointer_cast<Adapter::IServerRPCAdapter>(adapter);
      if (!rpc) throw Rt::InvalidOperationException(Adapter::AdapterHelper::UnknownAdapter);
      OnAddRpcHandle = [rpc](const Rt::Object& t, bool a, const Helper::RpcHelper::Collector& c) {
        rpc->AddRpcHandle(t, a, c);
      };
      OnRPCExecute = [rpc](const Rt::Object& p, const Share::RPCModel& m) {
        rpc->OnRpcExecute(p, m);
      };
      OnRemoveRpc = [rpc](const Rt::Object& t) { rpc->RemoveRpc(t); };
    }
  }

 protected:
  // ---- start steps ---------------------------------------------------------------------
  virtual void AddDefaultScene() {
    ScenePtr scene = OnAddDefaultScene();
    if (!scene) return;
    MainSceneName = scene->Name;
    if (CreateScene(scene)) defaultScene_ = scene;
  }
  virtual void AddLoopEvent() {
    auto guard = std::make_shared<detail::LoopGuard>(this);
    loopGuard_ = guard;
    taskIDs[0] = System::ThreadManager::Invoke("DataTrafficHandler", 1.0f, [guard] {
      return guard->Run([](void* s) { return static_cast<ServerBase*>(s)->DataTrafficHandler(); });
    });
    taskIDs[1] = System::ThreadManager::Invoke("SyncVarHandler", [guard] {
      return guard->Run([](void* s) { return static_cast<ServerBase*>(s)->SyncVarHandler(); });
    });
    taskIDs[2] = System::ThreadManager::Invoke("CheckOnLinePlayers", std::int32_t{600000}, [guard] {
      return guard->Run([](void* s) { return static_cast<ServerBase*>(s)->CheckOnLinePlayers(); });
    });
  }
  virtual void CreateSenderThread() {
    AddThread("SendDataHandle", [this] { SendDataHandle(); });
  }
  virtual void CreateSceneTickThread() {
    AddThread("SceneTickHandle", [this] { SceneUpdateHandle(); });
  }
  virtual void SceneUpdateHandle() {
    Net::Event::TimerTick timer;
    std::uint32_t nextSecond = Rt::SystemTickCount() + 1000;
    while (IsRunServer) {
      try {
        const std::uint32_t tick = Rt::SystemTickCount();
        if (timer.CheckTimeout(tick, static_cast<std::uint32_t>(std::max(1, SyncSceneTime)),
                               true)) {
          const std::vector<ScenePtr> scenes = Scenes.Values();
          Rt::ThreadPool::Shared().For(
              0, static_cast<std::int64_t>(scenes.size()),
              [&](std::int64_t i) { UpdateScene(*scenes[static_cast<std::size_t>(i)]); });
        }
        if (Rt::TickReached(tick, nextSecond)) {
          for (const ScenePtr& scene : Scenes.Values()) scene->preFps = scene->currFps.exchange(0);
          nextSecond = tick + 1000;
        }
      } catch (const std::exception& e) {
        Log_::LogError(std::string("场景更新异常:") + e.what());
      }
    }
  }

  void AddThread(const std::string& name, std::function<void()> body) {
    auto thread = std::make_shared<Rt::NamedThread>(name, std::move(body));
    std::lock_guard lock(threadsMutex_);
    threads_[name] = std::move(thread);
  }

 private:
  static inline std::atomic<ServerBase*> instance_{nullptr};

  template <typename Map, typename Key>
  static auto Lookup(const Map& map, const Key& key) {
    typename decltype(map.Values())::value_type value;
    if (!map.TryGetValue(key, value))
      throw Rt::KeyNotFoundException("The given key was not present in the dictionary.");
    return value;
  }

  decltype(OnAddRpcHandle) AddRpcInternal() {
    return [this](const Rt::Object& t, bool a, const Helper::RpcHelper::Collector& c) {
      Helper::RpcHelper::AddRpc(*this, t, a, c);
    };
  }
  decltype(OnRemoveRpc) RemoveRpcInternal() {
    return [this](const Rt::Object& t) { Helper::RpcHelper::RemoveRpc(*this, t); };
  }
  decltype(OnRPCExecute) OnRpcExecuteInternal() {
    return [this](const Rt::Object& player, const Share::RPCModel& model) {
      Helper::RpcHelper::Invoke(
          *this, player, model,
          [this](const auto& records, const auto& p, const auto& m) {
            Share::RpcRoutes::ServerWork(*this, records, p, m);
          },
          &Share::RpcRoutes::ServerLog);
    };
  }
  static Rt::Object PlayerObject(const PlayerPtr& player) { return NetPlayer::Box(player); }
  // Step 8 of Start: the server's own remote methods, once per server (a
  // later Start finds them registered).
  void RegisterSelf() {
    const Rt::Type* type = DescribedType();
    if (type == nullptr) return;
    const Rt::Object self = Rt::Object::FromBox(
        type, std::shared_ptr<void>(std::shared_ptr<void>(), dynamic_cast<void*>(this)));
    {
      std::shared_lock lock(RpcLock());
      if (RpcTargetHash().ContainsKey(self)) return;
    }
    AddRpc(self, true);
    selfRegistered_ = self;
  }

  PlayerList Filter(bool login) const {
    PlayerList list;
    for (const PlayerPtr& player : AllClients.Values())
      if (player && player->Login == login) list.push_back(player);
    return list;
  }

  // ---- send path helpers ----------------------------------------------------------
  // A raw body of this many bytes or more cannot fit one datagram.
  static constexpr std::size_t kMaxSendBytes = 65508;
  // The largest packet put on the server's socket.
  static constexpr std::int32_t kMaxDatagramBytes = 65506;

  static Share::RPCModel RawModel(std::uint8_t cmd, const System::SharedBytes& buffer, bool kernel,
                                  bool serialize) {
    Share::RPCModel model(cmd, buffer, kernel, serialize);
    model.bigData = buffer && buffer->size() > 32767;
    return model;
  }
  static Share::RPCModel RelayCopy(const Share::RPCModel& model) {
    return Share::RPCModel(model.cmd, model.Buffer(), model.kernel, false, model.methodHash);
  }
  static Share::RTProgress Progress(std::int64_t current, std::int64_t total) {
    const std::int64_t percent = total > 0 ? std::int64_t{100} * current / total : 0;
    return Share::RTProgress(static_cast<float>(percent), Share::RTState::Sending);
  }
  // Whether a message may go on the player's queue: silently not for a
  // closed player, with a log line not for a full queue.
  bool Admits(const PlayerPtr& player, bool reliable) const {
    if (!player || player->CloseSend) return false;
    const auto& queue = reliable ? player->tcpRPCModels : player->udpRPCModels;
    if (queue.Count() < LimitQueueCount) return true;
    Log_::LogError(Rt::FormatNoThrow("[{0}]数据缓存列表超出限制!", player->ToString()));
    return false;
  }
  void Enqueue(const PlayerPtr& player, bool reliable, const Share::RPCModel& model) {
    if (Admits(player, reliable))
      (reliable ? player->tcpRPCModels : player->udpRPCModels).Enqueue(model);
  }
  // More MTUs of body than the reliable queue may hold (an MTU below 1
  // counts as 1).
  bool TooManyMtus(const System::SharedBytes& buffer) const {
    return buffer && static_cast<std::int64_t>(buffer->size()) / std::max(1, MTU) > LimitQueueCount;
  }
  // The framing of this server's packets; the caller adds the hooks it needs.
  Wire::Framing SendFraming() const {
    Wire::Framing framing(Wire::Framing::Transport::Udp, {});
    framing.MD5CRC(MD5CRC());
    framing.frame = frame();
    framing.MTU = MTU;
    framing.PackageLength = PackageLength;
    framing.Password = Password;
    framing.hooks().sendHeadOnly = false;
    return framing;
  }
  void QueueSendJob(const PlayerPtr& player) {
    sendJobs_.Begin();
    try {
      Rt::ThreadPool::Shared().Post([this, player] { SendWorkCallback(player); });
    } catch (...) {
      player->IsSending = false;
      sendJobs_.End();
      throw;
    }
  }
  // One job of the sender: flush the player, then clear its mark so a later
  // pass queues the next job.
  void SendWorkCallback(const PlayerPtr& player) {
    detail::SendJobs::Scope scope(sendJobs_);
    try {
      SendDirect(player);
    } catch (const std::exception& e) {
      Log_::LogWarning(std::string("发送异常:") + e.what());
    }
    player->IsSending = false;
  }

  // The scene keeps the server's encoders; a scene that outlives its server
  // must not be ticked or given operations by name after it.
  void GiveEncoders(const ScenePtr& scene) {
    scene->SetEncoders([this](const Share::OperationList& list) { return OnSerializeOpt(list); },
                       [this](const Share::RPCModel& model) {
                         return OnSerializeRPC ? OnSerializeRPC(model)
                                               : std::vector<std::uint8_t>{};
                       });
  }

  void UpdateScene(Scene& scene) {
    detail::SceneUpdateScope scope;
    try {
      scene.UpdateLock(*this, Share::NetCmd::OperationSync);
      scene.currFps.fetch_add(1);
    } catch (const std::exception& e) {
      Log_::LogError(std::string("场景更新异常:") + e.what());
    }
  }

  void CreateReceiveThreads() {
    const std::int32_t count = std::max(1, MaxThread);
    for (std::int32_t i = 0; i < count; ++i) {
      auto group = std::make_shared<Share::ThreadGroup>();
      group->Id = i + 1;
      group->ThreadId = detail::NextManagedThreadId();
      ThreadGroups.push_back(group);
      ThreadGroupDict.Add(group->ThreadId.load(), group);
      const std::string name = "ProcessReceive" + std::to_string(i);
      group->Thread =
          std::make_shared<Rt::NamedThread>(name, [this, group] { ProcessReceive(group); });
      std::lock_guard lock(threadsMutex_);
      threads_[name] = group->Thread;
    }
  }

  void ChainEvents() {
    hookTokens_.push_back(
        Remover(OnStartingHandle, OnStartingHandle.Add([this] { OnStarting(); })));
    hookTokens_.push_back(Remover(OnStartupCompletedHandle,
                                  OnStartupCompletedHandle.Add([this] { OnStartupCompleted(); })));
    hookTokens_.push_back(Remover(
        OnHasConnectHandle, OnHasConnectHandle.Add([this](PlayerPtr p) { OnHasConnect(p); })));
    hookTokens_.push_back(
        Remover(OnRemoveClientHandle,
                OnRemoveClientHandle.Add([this](PlayerPtr p) { OnRemoveClient(p); })));
    hookTokens_.push_back(
        Remover(OnOperationSyncHandle,
                OnOperationSyncHandle.Add([this](PlayerPtr p, const Share::OperationList& l) {
                  OnOperationSync(p, l);
                })));
    hookTokens_.push_back(Remover(
        OnRevdBufferHandle, OnRevdBufferHandle.Add([this](PlayerPtr p, const Share::RPCModel& m) {
          OnReceiveBuffer(p, m);
        })));
    hookTokens_.push_back(
        Remover(OnReceiveFileHandle,
                OnReceiveFileHandle.Add([this](PlayerPtr p, const Share::FileData& f, bool& r) {
                  r = OnReceiveFile(p, f);
                })));
    hookTokens_.push_back(
        Remover(OnRevdRTProgressHandle,
                OnRevdRTProgressHandle.Add(
                    [this](PlayerPtr p, const Share::RTProgress& r) { OnRevdRTProgress(p, r); })));
    hookTokens_.push_back(
        Remover(OnSendRTProgressHandle,
                OnSendRTProgressHandle.Add(
                    [this](PlayerPtr p, const Share::RTProgress& r) { OnSendRTProgress(p, r); })));
    if (!OnAddRpcHandle) OnAddRpcHandle = AddRpcInternal();
    if (!OnRemoveRpc) OnRemoveRpc = RemoveRpcInternal();
    if (!OnRPCExecute) OnRPCExecute = OnRpcExecuteInternal();
    if (!OnSerializeRPC) OnSerializeRPC = detail::DefaultSerializeRpc;
    if (!OnDeserializeRPC) OnDeserializeRPC = detail::DefaultDeserializeRpc;
    if (!OnSerializeOPT) OnSerializeOPT = detail::DefaultSerializeOpt;
    if (!OnDeserializeOPT) OnDeserializeOPT = detail::DefaultDeserializeOpt;
  }
  template <typename E>
  static std::function<void()> Remover(E& event, typename E::Token token) {
    return [&event, token] { event.Remove(token); };
  }

  // Undoes whatever Start did; Close's body. Idempotent.
  void Shutdown(bool closing) {
    std::vector<std::shared_ptr<Rt::NamedThread>> toJoin;
    {
      std::lock_guard life(lifeLock_);
      if (!started_) return;
      started_ = false;
      ++closing_;
      IsRunServer = false;
      if (auto guard = loopGuard_) {
        guard->Detach();
        loopGuard_.reset();
      }
      for (std::int32_t& id : taskIDs) {
        if (id != 0) System::ThreadManager::Event().RemoveEvent(id);
        id = 0;
      }
      std::lock_guard lock(threadsMutex_);
      for (auto& [name, thread] : threads_) toJoin.push_back(thread);
      threads_.clear();
    }
    // Joined outside the life lock: a server thread may be calling Close.
    // Joining the scene tick also waits for the scene updates it runs; a
    // Close from inside one leaves the tick thread to the next Start.
    const bool inUpdate = detail::SceneUpdateScope::Active();
    for (auto& thread : toJoin) {
      const bool self = thread->Id() == std::this_thread::get_id();
      if (self || (inUpdate && thread->Name() == "SceneTickHandle")) {
        std::lock_guard lock(threadsMutex_);
        retired_.push_back(std::move(thread));
        continue;
      }
      thread->Join();
    }
    // The sender is stopped: wait for its flush jobs, which use the socket.
    sendJobs_.WaitIdle();
    std::lock_guard life(lifeLock_);
    for (const PlayerPtr& player : AllClients.Values())
      if (player) player->Dispose();
    AllClients.Clear();
    Players.Clear();
    UIDClients.Clear();
    if (Server) {
      Server->Close();
      Server.reset();
    }
    if (ownsInstance_) {
      ServerBase* self = this;
      instance_.compare_exchange_strong(self, nullptr);
      ownsInstance_ = false;
    }
    // A failed Start takes its registration of the server back out.
    if (!closing && !selfRegistered_.IsNull()) RemoveRpc(selfRegistered_);
    selfRegistered_ = Rt::Object();
    for (auto& remove : hookTokens_) remove();
    hookTokens_.clear();
    ThreadGroups.clear();
    ThreadGroupDict.Clear();
    if (!closing && defaultScene_) Scenes.TryRemove(defaultScene_->Name);
    defaultScene_.reset();
    if (logBound_) {
      if (closing) Log_::Log("服务器已关闭！");
      Log_::RemoveLogAll(logDelegate_);
      logBound_ = false;
    }
    --closing_;
  }

  void JoinRetired() {
    std::vector<std::shared_ptr<Rt::NamedThread>> retired;
    {
      std::lock_guard lock(threadsMutex_);
      retired.swap(retired_);
    }
    for (auto& thread : retired)
      if (thread->Id() != std::this_thread::get_id()) thread->Join();
  }

  void EmitLog(const std::string& message) { Log.Invoke(message); }

  // ---- session helpers ----------------------------------------------------------------
  static System::SharedBytes EmptyBody() { return System::MakeSharedBytes(std::size_t{0}); }
  // A relay of the record's body as it arrived, in an array of its own.
  static Share::RPCModel Echo(const Share::RPCModel& model, std::uint8_t cmd) {
    return Share::RPCModel(cmd, model.Buffer(), model.kernel, false, model.methodHash);
  }
  // A compact key at the body's start, read within the body alone.
  static std::int32_t ReadKey(const Share::RPCModel& model) {
    System::Segment body(model.Buffer(), false);
    body.Position = 0;
    return body.ReadInt32();
  }
  // A packet is the player's from here: queued for its receive thread, or
  // back to the pool when nothing is taken from it any more.
  void Deliver(const PlayerPtr& player, const System::SegmentPtr& buffer) {
    player->heart = 0;
    if (player->CloseReceive) {
      System::BufferPool::Push(buffer);
      return;
    }
    player->RevdQueue.Enqueue(buffer);
    // Removed meanwhile: nobody reads the queue any more.
    if (player->IsDispose()) {
      System::SegmentPtr late;
      while (player->RevdQueue.TryDequeue(late)) System::BufferPool::Push(late);
    }
  }
  std::vector<System::SegmentPtr> TakeEarly(const Os::IpEndPoint& endpoint) {
    std::lock_guard lock(acceptLock_);
    std::vector<System::SegmentPtr> early;
    auto it = accepting_.find(endpoint);
    if (it == accepting_.end()) return early;
    early.swap(it->second);
    accepting_.erase(it);
    return early;
  }
  // The head check alone, with the server's check mode.
  Wire::Framing HeadReader() const { return SendFraming(); }
  // The record reader for one player's packets; lives for one call, so the
  // hooks only hold pointers.
  Wire::Framing Reader(const PlayerPtr& player) {
    Wire::Framing framing = HeadReader();
    framing.PackageSize = PackageSize;
    auto& hooks = framing.hooks();
    hooks.decodeRelay = false;
    hooks.sendHeadOnly = false;
    hooks.deserializeRpc = [this](const System::SharedBytes& buffer, int index, int count) {
      return OnDeserializeRpc(buffer, index, count);
    };
    const PlayerPtr* who = &player;
    hooks.handler = [this, who](Share::RPCModel& model, System::Segment& segment) {
      DataHandle(*who, model, segment);
    };
    hooks.peerText = [who] { return (*who)->ToString(); };
    return framing;
  }
  // Command 15: one kernel packet in, every package it completes read.
  void ReliableInput(const PlayerPtr& player, const Share::RPCModel& model) {
    const std::shared_ptr<Share::ILumo> lumo = player->Lumo;
    if (!lumo || !model.buffer) return;
    lumo->Input(std::span<const std::uint8_t>(model.buffer->data() + model.index,
                                              static_cast<std::size_t>(model.count)));
    System::SegmentPtr delivered;
    while (lumo->Receive(delivered) > 0 && delivered) {
      detail::PoolReturn back(delivered);
      ReliableTransportComplete(player, *delivered);
      delivered = nullptr;
    }
  }
  // Every non-zero uid becomes the sender's own, and a player's leaving
  // (operation 114) is the server's to announce, never a client's.
  void OperationSync(const PlayerPtr& player, const Share::RPCModel& model) {
    Share::OperationList list = OnDeserializeOpt(model.buffer, model.index, model.count);
    if (list.operations) {
      auto& operations = *list.operations;
      std::erase_if(operations, [](const Share::Operation& o) { return o.cmd == kLeaveOperation; });
      for (Share::Operation& operation : operations)
        if (operation.uid != 0) operation.uid = player->UserID;
    }
    OnOperationSyncHandle.Invoke(player, list);
  }
  void PingAnswer(const PlayerPtr& player, const Share::RPCModel& model) {
    if (OnPingCallback.Empty() || model.count < 4) return;
    const std::uint8_t* body = model.buffer->data() + model.index;
    std::uint32_t sent = 0;
    for (int i = 0; i < 4; ++i) sent |= static_cast<std::uint32_t>(body[i]) << (8 * i);
    OnPingCallback.Invoke(player, Rt::SystemTickCount() - sent);
  }
  // The reply goes into an array of its own; a user id that is not
  // connected, or not allowed, gets no answer.
  void P2PAnswer(const PlayerPtr& player, const Share::RPCModel& model) {
    if (model.count < 4) return;
    const std::uint8_t* body = model.buffer->data() + model.index;
    std::uint32_t raw = 0;
    for (int i = 0; i < 4; ++i) raw |= static_cast<std::uint32_t>(body[i]) << (8 * i);
    PlayerPtr other;
    if (!UIDClients.TryGetValue(static_cast<std::int32_t>(raw), other)) return;
    if (!IsP2PAllowed(player, other)) return;
    SendRT(player, Share::NetCmd::P2P, detail::SessionRecords::Address(other->RemotePoint));
  }

  // A player's file transfers: ids and progress gates shared across the
  // server, events raised on the calling thread, names under the current
  // directory's "download" folder unless OnDownloadFileHandle names a path.
  // The callbacks hold the player weakly; it owns the transfers.
  std::unique_ptr<Transfer::FileTransfers> NewFileTransfers(const PlayerPtr& player) {
    Transfer::FileTransferOptions options;
    options.DownloadFolder = std::filesystem::current_path().string() + "/download/";
    std::weak_ptr<Player> weak = player;
    options.ErrorPrefix = [weak] {
      const PlayerPtr p = weak.lock();
      return Rt::FormatNoThrow("[{0}]", p ? p->ToString() : std::string());
    };
    options.ReceivedIdFromSender = false;
    options.KeepStreamWhenKept = true;
    options.Shared = fileShared_;
    auto transfers = std::make_unique<Transfer::FileTransfers>(std::move(options));
    transfers->Send = [this, weak](std::uint8_t cmd, std::vector<std::uint8_t> body) {
      if (const PlayerPtr p = weak.lock()) SendRT(p, cmd, System::MakeSharedBytes(std::move(body)));
    };
    transfers->OnSendFileProgress = [this, weak](const Share::RTProgress& progress) {
      if (const PlayerPtr p = weak.lock()) OnSendFileProgress.Invoke(p, progress);
    };
    transfers->OnRevdFileProgress = [this, weak](const Share::RTProgress& progress) {
      if (const PlayerPtr p = weak.lock()) OnRevdFileProgress.Invoke(p, progress);
    };
    transfers->OnDownloadFileHandle = [this, weak](const std::string& fileName) {
      const PlayerPtr p = weak.lock();
      return p && OnDownloadFileHandle ? OnDownloadFileHandle(p, fileName) : std::string();
    };
    transfers->OnReceiveFileHandle = [this, weak](const Share::FileData& data) {
      bool result = true;
      if (const PlayerPtr p = weak.lock()) OnReceiveFileHandle.Invoke(p, data, result);
      return result;
    };
    return transfers;
  }
  const std::shared_ptr<Transfer::FileTransferShared> fileShared_ =
      std::make_shared<Transfer::FileTransferShared>();

  // The scene operation of a player leaving.
  static constexpr std::uint8_t kLeaveOperation = 114;
  // Endpoints whose player is being created, with what other threads
  // received from them meanwhile.
  std::mutex acceptLock_;
  std::unordered_map<Os::IpEndPoint, std::vector<System::SegmentPtr>, detail::EndPointHash>
      accepting_;

  std::int32_t frame_ = 1;
  bool md5crc_ = false;
  std::recursive_mutex lifeLock_;
  bool started_ = false;
  int closing_ = 0;
  bool logBound_ = false;
  bool ownsInstance_ = false;
  ScenePtr defaultScene_;
  Rt::Object selfRegistered_;
  std::vector<std::function<void()>> hookTokens_;
  std::shared_ptr<detail::LoopGuard> loopGuard_;
  detail::SendJobs sendJobs_;
  mutable std::mutex threadsMutex_;
  std::map<std::string, std::shared_ptr<Rt::NamedThread>> threads_;
  std::vector<std::shared_ptr<Rt::NamedThread>> retired_;
  const Log_::LogAction logDelegate_{this, &ServerBase::EmitLog};
};

}  // namespace Net::Server
