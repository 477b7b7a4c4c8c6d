// The TCP transport: a listening socket, an accept thread that gathers each
// new connection's hello (compact user id, then the reconnect token) and
// either resumes the lost player it names or accepts a new one, receive
// threads that each wait on an epoll set of their group's sockets, frames
// for both send queues through a per-player output buffer, and the slow TCP
// heartbeat. A lost connection keeps its player for ReconnectionTimeout.
//
// Resume takes a player only when its socket is lost and the token the
// client presents is the player's (compared in constant time); any other
// hello becomes a new player. A resumed player's stream starts afresh on
// both sides: reassembly is reset, a partly written frame dropped, and the
// identity is sent again with a new token.
//
// Threads: as ServerBase. The pending connections belong to the accept
// thread; a socket is read only by the receive thread of its player's group;
// a player's output buffer is used under its SendLock.
// REQUIRES: closed before it is destroyed (as ServerBase).
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <unordered_map>
#include <vector>

#include "core/log/NDebug.h"
#include "core/stream/BufferPool.h"
#include "core/stream/SharedBytes.h"
#include "network/server/DefaultScene.h"
#include "network/server/NetPlayer.h"
#include "network/server/ServerBase.h"
#include "network/server/TcpHelloReader.h"
#include "network/server/TcpSession.h"
#include "network/server/internal/PoolReturn.h"
#include "network/server/internal/SessionRecords.h"
#include "network/share/NetCmd.h"
#include "network/wire/Framing.h"
#include "platform/os/ConstantTime.h"
#include "platform/os/Epoll.h"
#include "platform/os/IoEvents.h"
#include "platform/os/IpEndPoint.h"
#include "platform/os/TcpListener.h"
#include "platform/os/TcpSocket.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/TickCount.h"

namespace Net::Server {

template <typename Player = NetPlayer, typename Scene = DefaultScene>
class TcpServer : public ServerBase<Player, Scene> {
  using Base = ServerBase<Player, Scene>;

 public:
  using typename Base::PlayerPtr;
  using typename Base::Queue;
  using typename Base::ScenePtr;
  using Log_ = Net::Event::NDebug;
  using Base::AllClients;
  using Base::HeartInterval;
  using Base::HeartLimit;
  using Base::IsRunServer;
  using Base::PackageSize;
  using Base::Port;
  using Base::ThreadGroups;
  using Base::UIDClients;

  // Frames above this are refused before login, whatever PackageSize says.
  static constexpr std::int32_t kLoginFrameLimit = 65536;
  // Pause of the accept thread when the process is out of descriptors.
  static constexpr int kDescriptorBackoffMs = 50;
  // Connections taken off the listener in one pass of the accept thread.
  static constexpr int kAcceptsPerPass = 64;

  TcpServer() {
    HeartInterval = 600000;
    HeartLimit = 2;
  }
  ~TcpServer() override { Close(); }

  std::int32_t frame() const override { return tcpFrame_; }
  using Base::MD5CRC;
  void MD5CRC(bool value) override {
    Base::MD5CRC(value);
    tcpFrame_ = value ? 21 : 5;
  }

  void Close() override {
    Base::Close();
    listener_.reset();
    std::lock_guard lock(sessionsLock_);
    sessions_.clear();
  }

  // How long an accepted connection may take to send its user id.
  std::uint32_t HelloTimeout = TcpHelloReader::kHelloTimeoutMs;

  // Connections accepted whose hello is not complete yet.
  std::int32_t PendingCount() const { return pendingCount_.load(); }

  // ---- socket set-up and accept ---------------------------------------------------
  void CreateServerSocket(std::uint16_t port) override {
    listener_ =
        std::make_unique<Os::TcpListener>(Os::IpEndPoint{0, port}, std::max(1, this->LineUp));
    listener_->SetNonBlocking(true);
    Port = listener_->LocalEndPoint().Port;
  }
  void StartSocketHandler() override {}
  void CreateOtherThread() override {
    this->AddThread("ProcessAcceptConnect", [this] { ProcessAcceptConnect(); });
  }

  // Body of the accept thread: new connections and the pending hellos share
  // one epoll set, waited on for at most 1 ms.
  void ProcessAcceptConnect() {
    Os::Epoll set;
    set.Add(listener_->Fd(), Os::IoEvents::Readable, kListenerTag);
    bool listening = true;
    std::unordered_map<std::uint64_t, Pending> pending;
    std::uint64_t nextTag = kListenerTag + 1;
    std::vector<Os::EpollEvent> events(64);
    std::uint32_t backoffUntil = 0;
    while (IsRunServer) {
      try {
        // Out of descriptors, the listener stays out of the set for a while
        // instead of waking the thread at once again.
        if (!listening && Rt::TickReached(Rt::SystemTickCount(), backoffUntil)) {
          set.Add(listener_->Fd(), Os::IoEvents::Readable, kListenerTag);
          listening = true;
        }
        const int ready = set.Wait(events, 1);
        std::vector<std::uint64_t> readable;
        bool acceptNow = false;
        for (int i = 0; i < ready; ++i) {
          if (events[static_cast<std::size_t>(i)].UserData == kListenerTag)
            acceptNow = true;
          else
            readable.push_back(events[static_cast<std::size_t>(i)].UserData);
        }
        for (int n = 0; acceptNow && n < kAcceptsPerPass; ++n) {
          const auto status = AcceptOne(set, pending, nextTag);
          if (status == Os::TcpListener::AcceptStatus::DescriptorLimit) {
            set.Remove(listener_->Fd());
            listening = false;
            backoffUntil = Rt::SystemTickCount() + kDescriptorBackoffMs;
          }
          acceptNow = status == Os::TcpListener::AcceptStatus::Accepted;
        }
        CheckAcceptList(set, pending, readable);
      } catch (const std::exception& e) {
        Log_::LogError(Rt::FormatNoThrow("接受异常:{0}", std::string(e.what())));
      }
    }
    for (auto& [tag, entry] : pending) {
      set.Remove(entry.socket->Fd());
      entry.socket->Shutdown();
    }
    pendingCount_ = 0;
  }

  // ---- receive ----------------------------------------------------------------------
  // One receive thread per group: keeps its group's connected sockets in its
  // own epoll set, reads those that are ready, runs the heartbeat checks and
  // removes lost players whose time to come back is over.
  void ProcessReceive(const std::shared_ptr<Share::ThreadGroup>& group) override {
    Os::Epoll set;
    std::vector<Entry> snapshot;
    std::unordered_map<std::uint64_t, Watch> watched;
    std::uint64_t seen = AllClients.Changes() - 1;
    std::uint32_t nextHeart = Rt::SystemTickCount() + static_cast<std::uint32_t>(HeartInterval);
    std::vector<Os::EpollEvent> events(256);
    bool isSleep = true;
    while (IsRunServer) {
      try {
        const int ready = set.Wait(events, isSleep ? 1 : 0);
        isSleep = true;
        const std::uint64_t changes = AllClients.Changes();
        if (changes != seen) {
          seen = changes;
          snapshot.clear();
          for (const PlayerPtr& player : AllClients.Values())
            if (player) snapshot.push_back(Entry{player, SessionOf(player), nullptr, 0, false});
        }
        const std::uint32_t tick = Rt::SystemTickCount();
        for (int i = 0; i < ready; ++i) {
          auto it = watched.find(events[static_cast<std::size_t>(i)].UserData);
          if (it == watched.end()) continue;
          Watch& watch = it->second;
          if (!watch.player->IsDispose() && !watch.player->CloseReceive)
            ReadSocket(watch, isSleep, tick);
        }
        Reconcile(group, set, snapshot, watched);
        const bool checkHeart = Rt::TickReached(tick, nextHeart);
        if (checkHeart) nextHeart = tick + static_cast<std::uint32_t>(HeartInterval);
        for (Entry& entry : snapshot) {
          const PlayerPtr& player = entry.player;
          if (GroupOf(entry) != group || player->IsDispose()) continue;
          if (checkHeart) CheckHeart(player, tick);
          if (entry.session) Housekeep(player, *entry.session, tick);
          this->OnClientTick(player);
        }
        this->revdLoopNum.fetch_add(1);
      } catch (const std::exception& e) {
        Log_::LogError(e.what());
      }
    }
    for (auto& [id, watch] : watched) {
      set.Remove(watch.socket->Fd());
      if (watch.session) watch.session->Release(group->Id);
    }
  }
  // Nothing to poll: there is no shared datagram socket.
  void ReceiveProcessed(Os::IpEndPoint&, bool&) override {}
  // Nothing per player: the receive loop reads the sockets its epoll set
  // reports ready.
  void ResolveDataQueue(const PlayerPtr& player, bool& isSleep, std::uint32_t tick) override {
    (void)player;
    (void)isSleep;
    (void)tick;
  }

  // ---- accept hooks -------------------------------------------------------------------
  void AcceptHander(const PlayerPtr& player) override {
    auto session =
        std::make_shared<TcpSession>(nextSession_.fetch_add(1), player->Client, PackageSize);
    // In before the player is visible to the receive threads.
    session->AddEarly(acceptingEarly_);
    session->AcceptGroup = player->Group;
    std::lock_guard lock(sessionsLock_);
    sessions_[player.get()] = std::move(session);
  }
  void OnSceneGroupSet(const ScenePtr& scene) override {
    if (ThreadGroups.empty()) return;
    const auto turn = static_cast<std::uint32_t>(this->threadNum.fetch_add(1));
    scene->Group = ThreadGroups[turn % ThreadGroups.size()];
  }
  void RemoveClient(const PlayerPtr& player) override {
    if (!player) return;
    if (auto session = SessionOf(player)) {
      std::lock_guard lock(session->Lock());
      session->End();
      if (session->Socket()) session->Socket()->Shutdown();
    }
    Base::RemoveClient(player);
    std::lock_guard lock(sessionsLock_);
    sessions_.erase(player.get());
  }

  // ---- records ------------------------------------------------------------------------
  // Broadcast and Connect are answered over UDP only.
  bool IsInternalCommand(const PlayerPtr&, const Share::RPCModel& model) override {
    return model.cmd == Share::NetCmd::Broadcast || model.cmd == Share::NetCmd::Connect;
  }

  // TCP rule: requests once HeartLimit checks passed in silence, removal
  // (as redundant) past five times the limit; a lost player goes at its
  // ReconnectTimeout.
  void CheckHeart(const PlayerPtr& player, std::uint32_t tick) override {
    auto session = SessionOf(player);
    if (session && !session->IsConnected()) {
      if (Rt::TickReached(tick, player->ReconnectTimeout)) RemoveLost(player, *session);
      return;
    }
    if (player->heart <= 5 * std::int32_t{HeartLimit}) {
      const std::int32_t heart = player->heart.fetch_add(1) + 1;
      if (heart > HeartLimit)
        this->SendRT(player, Share::NetCmd::SendHeartbeat, System::MakeSharedBytes(std::size_t{0}));
      return;
    }
    player->Redundant = true;
    RemoveClient(player);
  }

  // ---- send ---------------------------------------------------------------------------
  // The held tail of the output goes first, before any new frame.
  void SendDirect(const PlayerPtr& player) override {
    std::lock_guard lock(player->SendLock());
    if (auto session = SessionOf(player)) FlushOutput(player, *session);
    Base::SendDirect(player);
  }
  // Both queues become TCP frames.
  void SendRTDataHandle(const PlayerPtr& player, Queue& queue) override {
    this->SendDataHandle(player, queue, true);
  }
  void WriteDataBody(const PlayerPtr& player, System::SegmentPtr& stream, Queue& queue,
                     std::int32_t count, bool reliable) override {
    Wire::Framing framing = TcpFraming();
    auto& hooks = framing.hooks();
    hooks.serializeRpc = [this](const Share::RPCModel& model) {
      return this->OnSerializeRpc(model);
    };
    hooks.peerText = [&player] { return player->ToString(); };
    hooks.sendByteData = [this, &player](const std::vector<std::uint8_t>& bytes, bool rt) {
      SendByteData(player, bytes, rt);
    };
    framing.WriteDataBody(stream, queue, count, reliable);
  }
  std::vector<std::uint8_t> PackData(System::Segment& stream) override {
    return TcpFraming().PackData(stream);
  }
  // Never blocks: what the socket does not take now waits in the player's
  // output buffer; while that holds more than PackageSize new frames drop.
  void SendByteData(const PlayerPtr& player, const std::vector<std::uint8_t>& bytes,
                    bool reliable) override {
    (void)reliable;
    if (bytes.size() <= static_cast<std::size_t>(frame())) return;
    auto session = SessionOf(player);
    if (!session || !session->IsConnected()) return;
    std::lock_guard lock(player->SendLock());
    std::shared_ptr<Os::TcpSocket> socket = SocketOf(*session);
    if (!socket) return;
    TcpOutputBuffer::SendResult result;
    try {
      result = session->Output.Send(bytes, Writer(*socket));
    } catch (const std::exception&) {
      session->Output.Clear();
      this->OnSendErrorHandle.Invoke(player, System::MakeSharedBytes(bytes), true);
      return;
    }
    if (result == TcpOutputBuffer::SendResult::Dropped) {
      Log_::LogError(Rt::FormatNoThrow("[{0}]发送缓冲列表已经超出限制!", player->ToString()));
      return;
    }
    this->sendAmount.fetch_add(1);
    this->sendCount.fetch_add(static_cast<std::int32_t>(bytes.size()));
  }

  // A player refused at accept leaves once its refusal is on the wire.
  PlayerPtr AcceptHander(const std::shared_ptr<Os::TcpSocket>& client,
                         const Os::IpEndPoint& remotePoint) override {
    PlayerPtr player = Base::AcceptHander(client, remotePoint);
    if (player && player->CloseSend && player->CloseReceive)
      if (auto session = SessionOf(player)) session->RemoveWhenFlushed = true;
    return player;
  }

 protected:
  struct Pending {
    std::shared_ptr<Os::TcpSocket> socket;
    TcpHelloReader hello;
  };
  struct Entry {
    PlayerPtr player;
    std::shared_ptr<TcpSession> session;
    // The group last found for the scene of this hash.
    std::shared_ptr<Share::ThreadGroup> group;
    std::int32_t sceneHash = 0;
    bool groupKnown = false;
  };
  // A socket in a receive thread's set; holding it keeps its descriptor.
  struct Watch {
    Entry entry;
    PlayerPtr player;
    std::shared_ptr<TcpSession> session;
    std::shared_ptr<Os::TcpSocket> socket;
    std::uint64_t generation = 0;
  };

  std::shared_ptr<TcpSession> SessionOf(const PlayerPtr& player) const {
    std::lock_guard lock(sessionsLock_);
    auto it = sessions_.find(player.get());
    return it == sessions_.end() ? nullptr : it->second;
  }

  // Reads the pending hellos that are readable and applies their deadlines.
  void CheckAcceptList(Os::Epoll& set, std::unordered_map<std::uint64_t, Pending>& pending,
                       const std::vector<std::uint64_t>& readable) {
    const std::uint32_t now = Rt::Clock::Current()->TickCount();
    std::vector<std::uint64_t> done;
    for (std::uint64_t tag : readable) {
      auto it = pending.find(tag);
      if (it == pending.end()) continue;
      Pending& entry = it->second;
      System::SegmentPtr buffer = System::BufferPool::Take();
      detail::PoolReturn back(buffer);
      int count = 0;
      try {
        count = entry.socket->TryReceive(buffer->Buffer->data(),
                                         static_cast<int>(buffer->Buffer->size()));
      } catch (const std::exception&) {
        count = 0;
      }
      if (count < 0) continue;
      if (count == 0) {
        done.push_back(tag);
        continue;
      }
      entry.hello.Feed(
          std::span<const std::uint8_t>(buffer->Buffer->data(), static_cast<std::size_t>(count)),
          now);
    }
    for (auto& [tag, entry] : pending) {
      if (entry.hello.Poll(now) != TcpHelloReader::Status::Gathering) done.push_back(tag);
    }
    for (std::uint64_t tag : done) {
      auto it = pending.find(tag);
      if (it == pending.end()) continue;
      Pending entry = std::move(it->second);
      pending.erase(it);
      pendingCount_ = static_cast<std::int32_t>(pending.size());
      set.Remove(entry.socket->Fd());
      if (entry.hello.State() != TcpHelloReader::Status::Complete) {
        entry.socket->Shutdown();
        continue;
      }
      OnHello(entry);
    }
  }

 private:
  static constexpr std::uint64_t kListenerTag = 0;

  // The player's receive thread: its scene's while it is in one that has a
  // group, else the one given at accept. Read through the scene, which the
  // player's scene lock guards, not through the player's Group field, which
  // scene moves write; looked up again only when the scene changed.
  std::shared_ptr<Share::ThreadGroup> GroupOf(Entry& entry) const {
    const std::int32_t hash = entry.player->SceneHash();
    if (entry.groupKnown && hash == entry.sceneHash) return entry.group;
    entry.sceneHash = hash;
    entry.groupKnown = true;
    auto scene = std::dynamic_pointer_cast<Scene>(entry.player->Scene());
    entry.group = scene && scene->Group ? scene->Group
                  : entry.session       ? entry.session->AcceptGroup
                                        : nullptr;
    return entry.group;
  }

  Wire::Framing TcpFraming() const {
    Wire::Framing framing(Wire::Framing::Transport::Tcp, {});
    framing.MD5CRC(this->MD5CRC());
    framing.frame = frame();
    framing.MTU = this->MTU;
    framing.PackageLength = this->PackageLength;
    framing.Password = this->Password;
    framing.hooks().sendHeadOnly = false;
    return framing;
  }

  static auto Writer(Os::TcpSocket& socket) {
    return [&socket](const std::uint8_t* data, int count) { return socket.TrySend(data, count); };
  }
  static std::shared_ptr<Os::TcpSocket> SocketOf(TcpSession& session) {
    std::lock_guard lock(session.Lock());
    return session.Connected() ? session.Socket() : nullptr;
  }

  Os::TcpListener::AcceptStatus AcceptOne(Os::Epoll& set,
                                          std::unordered_map<std::uint64_t, Pending>& pending,
                                          std::uint64_t& nextTag) {
    std::optional<Os::TcpSocket> accepted;
    const auto status = listener_->TryAccept(accepted);
    if (status != Os::TcpListener::AcceptStatus::Accepted || !accepted) return status;
    auto socket = std::make_shared<Os::TcpSocket>(std::move(*accepted));
    socket->SetNonBlocking(true);
    socket->SetNoDelay(true);
    const std::uint64_t tag = nextTag++;
    set.Add(socket->Fd(), Os::IoEvents::Readable, tag);
    pending.emplace(
        tag, Pending{socket, TcpHelloReader(Rt::Clock::Current()->TickCount(), HelloTimeout)});
    pendingCount_ = static_cast<std::int32_t>(pending.size());
    return status;
  }

  // A complete hello: the lost player it names with its token, else a new
  // player. The bytes behind the hello wait for the receive thread.
  void OnHello(Pending& entry) {
    const TcpHelloReader& hello = entry.hello;
    const std::span<const std::uint8_t> early = hello.Remainder();
    if (hello.UserId() != 0 && hello.HasToken() && TryResume(entry.socket, hello, early)) return;
    const Os::IpEndPoint remote = entry.socket->RemoteEndPoint();
    acceptingEarly_ = early;
    PlayerPtr player;
    try {
      player = AcceptHander(entry.socket, remote);
    } catch (...) {
      acceptingEarly_ = {};
      throw;
    }
    acceptingEarly_ = {};
    if (!player) {
      entry.socket->Shutdown();
      return;
    }
    if (auto session = SessionOf(player)) session->Ready = true;
  }

  bool TryResume(const std::shared_ptr<Os::TcpSocket>& socket, const TcpHelloReader& hello,
                 std::span<const std::uint8_t> early) {
    PlayerPtr player;
    if (!UIDClients.TryGetValue(hello.UserId(), player) || !player || player->IsDispose())
      return false;
    auto session = SessionOf(player);
    if (!session) return false;
    {
      std::lock_guard sendLock(player->SendLock());
      std::lock_guard lock(session->Lock());
      if (session->Connected() || session->Ended()) return false;
      if (!Os::ConstantTime::Equals(hello.GetToken(), player->ReconnectToken)) return false;
      session->Output.DropPartialFrame();
      session->Replace(socket, early);
      player->Client = socket;
      player->ReconnectToken = detail::SessionRecords::NewToken();
    }
    player->heart = 0;
    this->SetClientIdentity(player);
    player->OnReconnecting();
    this->OnReconnecting(player);
    return true;
  }

  // Brings the set in line with the group: new and resumed connections in,
  // lost ones and players that moved away out.
  void Reconcile(const std::shared_ptr<Share::ThreadGroup>& group, Os::Epoll& set,
                 std::vector<Entry>& snapshot, std::unordered_map<std::uint64_t, Watch>& watched) {
    for (auto it = watched.begin(); it != watched.end();) {
      Watch& watch = it->second;
      bool keep = !watch.player->IsDispose() && GroupOf(watch.entry) == group;
      if (keep) {
        std::lock_guard lock(watch.session->Lock());
        keep = watch.session->Connected() && watch.session->Generation() == watch.generation;
      }
      if (keep) {
        ++it;
        continue;
      }
      set.Remove(watch.socket->Fd());
      watch.session->Release(group->Id);
      it = watched.erase(it);
    }
    for (Entry& entry : snapshot) {
      if (!entry.session || watched.count(entry.session->Id()) != 0) continue;
      if (!entry.session->Ready || GroupOf(entry) != group || entry.player->IsDispose()) continue;
      Watch watch{Entry{entry.player, entry.session, nullptr, 0, false}, entry.player,
                  entry.session, nullptr, 0};
      std::vector<std::uint8_t> early;
      {
        std::lock_guard lock(entry.session->Lock());
        if (!entry.session->Connected()) continue;
        if (!entry.session->TryClaim(group->Id)) continue;
        watch.socket = entry.session->Socket();
        watch.generation = entry.session->Generation();
        early = entry.session->TakeEarly();
      }
      // A resumed connection starts its stream afresh; a player handed over
      // from another group keeps its partial frame.
      if (entry.session->StreamGeneration != watch.generation) {
        entry.session->Stream.Reset();
        entry.session->StreamGeneration = watch.generation;
      }
      set.Add(watch.socket->Fd(), Os::IoEvents::Readable, entry.session->Id());
      auto& placed = watched.emplace(entry.session->Id(), std::move(watch)).first->second;
      if (!early.empty()) {
        System::SegmentPtr buffer =
            System::BufferPool::Take(static_cast<std::int32_t>(early.size()));
        std::copy(early.begin(), early.end(), buffer->Buffer->data());
        buffer->Position = 0;
        buffer->Count = static_cast<std::int32_t>(early.size());
        Resolve(placed, buffer);
      }
    }
  }

  void ReadSocket(Watch& watch, bool& isSleep, std::uint32_t tick) {
    System::SegmentPtr buffer = System::BufferPool::Take();
    int count = 0;
    try {
      count = watch.socket->TryReceive(buffer->Buffer->data(),
                                       static_cast<int>(buffer->Buffer->size()));
    } catch (const std::exception&) {
      count = 0;
    }
    if (count < 0) {
      System::BufferPool::Push(buffer);
      return;
    }
    if (count == 0) {
      System::BufferPool::Push(buffer);
      Lose(watch, tick);
      return;
    }
    this->SetRAC(count);
    isSleep = false;
    buffer->Position = 0;
    buffer->Count = count;
    if (!Resolve(watch, buffer)) Lose(watch, tick);
  }

  // Hands the bytes to the frame reader; false when the stream is out of
  // step. Returns the buffer to the pool.
  bool Resolve(Watch& watch, System::SegmentPtr& buffer) {
    const PlayerPtr& player = watch.player;
    player->heart = 0;
    Wire::Framing reader = TcpFraming();
    reader.PackageSize = player->Login ? PackageSize : std::min(PackageSize, kLoginFrameLimit);
    auto& hooks = reader.hooks();
    hooks.decodeRelay = false;
    hooks.deserializeRpc = [this](const System::SharedBytes& bytes, int index, int count) {
      return this->OnDeserializeRpc(bytes, index, count);
    };
    hooks.handler = [this, &player](Share::RPCModel& model, System::Segment& segment) {
      this->DataHandle(player, model, segment);
    };
    hooks.peerText = [&player] { return player->ToString(); };
    bool ok = true;
    try {
      ok = reader.ResolveBuffer(watch.session->Stream, buffer);
    } catch (...) {
      System::BufferPool::Push(buffer);
      throw;
    }
    System::BufferPool::Push(buffer);
    return ok;
  }

  // The connection is gone; the player waits ReconnectionTimeout for it.
  void Lose(Watch& watch, std::uint32_t tick) {
    const PlayerPtr& player = watch.player;
    {
      std::lock_guard lock(watch.session->Lock());
      if (!watch.session->MarkLost(watch.generation)) return;
    }
    watch.socket->Shutdown();
    watch.session->Stream.Reset();
    player->ReconnectTimeout = tick + this->ReconnectionTimeout;
    player->OnConnectLost();
    this->OnConnectLost(player);
  }

  // Per pass: a lost player's time runs out; a refused player leaves once
  // flushed.
  void Housekeep(const PlayerPtr& player, TcpSession& session, std::uint32_t tick) {
    if (!session.IsConnected()) {
      if (Rt::TickReached(tick, player->ReconnectTimeout)) RemoveLost(player, session);
      return;
    }
    if (!session.RemoveWhenFlushed) return;
    bool flushed = false;
    {
      std::lock_guard lock(player->SendLock());
      flushed = FlushOutput(player, session);
    }
    if (flushed) RemoveClient(player);
  }

  void RemoveLost(const PlayerPtr& player, TcpSession& session) {
    {
      std::lock_guard lock(session.Lock());
      if (session.Connected() || session.Ended()) return;
      session.End();
    }
    RemoveClient(player);
  }

  // True when nothing is held any more. REQUIRES: the player's SendLock.
  bool FlushOutput(const PlayerPtr& player, TcpSession& session) {
    if (!session.Output.HasPending()) return true;
    std::shared_ptr<Os::TcpSocket> socket = SocketOf(session);
    if (!socket) return false;
    try {
      return session.Output.Flush(Writer(*socket));
    } catch (const std::exception&) {
      session.Output.Clear();
      (void)player;
      return true;
    }
  }

  std::unique_ptr<Os::TcpListener> listener_;
  // The bytes behind the hello of the connection being accepted (accept
  // thread only).
  std::span<const std::uint8_t> acceptingEarly_;
  std::int32_t tcpFrame_ = 5;
  std::atomic<std::int32_t> pendingCount_{0};
  std::atomic<std::uint64_t> nextSession_{1};
  mutable std::mutex sessionsLock_;
  std::unordered_map<const NetPlayer*, std::shared_ptr<TcpSession>> sessions_;
};

}  // namespace Net::Server
