#include "network/client/ClientBase.h"

#include <cerrno>
#include <chrono>
#include <exception>

#include "core/helpers/Config.h"
#include "core/helpers/ScriptHelper.h"
#include "core/log/NDebug.h"
#include "core/stream/BufferPool.h"
#include "core/timing/ThreadManager.h"
#include "network/adapter/AdapterHelper.h"
#include "network/adapter/INetworkEvtAdapter.h"
#include "network/adapter/IRPCAdapter.h"
#include "network/adapter/internal/OperationCodec.h"
#include "network/client/DiscoveryAnswer.h"
#include "network/rpc/RpcRoutes.h"
#include "network/share/NetCmd.h"
#include "network/sync/SyncVarHelper.h"
#include "platform/os/IcmpEcho.h"
#include "platform/os/SocketException.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/ThreadPool.h"
#include "platform/runtime/TickCount.h"
#include "serialization/NetConvert.h"

namespace Net::Client {
namespace {

using Event::NDebug;
using Share::NetCmd;
using Share::RPCModel;
using System::ThreadManager;

std::atomic<ClientBase*> instance{nullptr};

constexpr std::int32_t kMaxDatagram = 65507;
constexpr int kOperationBatch = 500;

Wire::Framing::Hooks NoHooks() { return {}; }

// One compact integer of at most maxBytes from a received body: a count byte
// above maxBytes or a value past the body's end is malformed.
std::uint64_t ReadCompact(const RPCModel& model, std::int32_t& pos, int maxBytes) {
  const std::int32_t end = model.index + model.count;
  if (!model.buffer || end > static_cast<std::int32_t>(model.buffer->size()) || pos >= end)
    throw Rt::IndexOutOfRangeException("Index was outside the bounds of the array.");
  const int n = (*model.buffer)[static_cast<std::size_t>(pos++)];
  if (n > maxBytes || end - pos < n)
    throw Rt::IndexOutOfRangeException("Index was outside the bounds of the array.");
  std::uint64_t value = 0;
  for (int i = 0; i < n; ++i)
    value |= std::uint64_t{(*model.buffer)[static_cast<std::size_t>(pos++)]} << (8 * i);
  return value;
}

}  // namespace

ClientBase::ClientBase() : ClientBase(Wire::Framing::Transport::Udp) {}

ClientBase::ClientBase(Wire::Framing::Transport transport)
    : framing_(transport, NoHooks()),
      rPCModels_(std::make_shared<Queue>()),
      rtRPCModels_(std::make_shared<Queue>()) {
  framing_.MD5CRC(false);
  auto& hooks = framing_.hooks();
  hooks.serializeRpc = [this](const RPCModel& model) {
    const auto hook = HooksCopy().serializeRpc;
    return hook ? hook(model) : Bytes();
  };
  hooks.deserializeRpc = [this](const System::SharedBytes& buffer, int index, int count) {
    const auto hook = HooksCopy().deserializeRpc;
    if (hook) return hook(buffer, index, count);
    return OnDeserializeRpcInternal(buffer, index, count);
  };
  hooks.handler = [this](RPCModel& model, System::Segment& segment) {
    RPCDataHandle(model, segment);
  };
  hooks.peerText = [this] { return std::to_string(UID()); };
  hooks.sendByteData = [this](const Bytes& bytes, bool reliable) { SendByteData(bytes, reliable); };
  WireFiles();
}

ClientBase::ClientBase(bool useVentorThread) : ClientBase() { UseVentorThread = useVentorThread; }

ClientBase::~ClientBase() {
  // A client that is already closed does not pause again.
  if (openClient_.load() || Socket() != nullptr) Close(true, 1000);
  WaitIdentityLoop();
  {
    std::lock_guard lock(discoveryLock_);
    discovery_.clear();  // joins the searches, which end within a poll
  }
  AbortedThread();
  // Close leaves transfers open; the client's end closes their files.
  files_.Dispose();
  {
    std::unique_lock lock(life_->lock);
    life_->alive = false;
  }
  ClientBase* self = this;
  instance.compare_exchange_strong(self, nullptr);
}

// ---- settings and state ----------------------------------------------------

void ClientBase::SendInterval(std::int32_t value) {
  sendInterval_.store(value);
  if (const std::int32_t id = sendHandlerID.load(); id != 0) {
    if (auto event = ThreadManager::Event().GetEvent(id))
      event->timeMax.store(static_cast<std::uint64_t>(value));
  }
}

std::shared_ptr<Adapter::ISerializeAdapter> ClientBase::SerializeAdapter() const {
  std::lock_guard lock(stateLock_);
  return adapter_;
}

std::shared_ptr<Share::ILumo> ClientBase::Lumo() const {
  std::lock_guard lock(stateLock_);
  return lumo_;
}

void ClientBase::Lumo(std::shared_ptr<Share::ILumo> value) {
  std::lock_guard lock(stateLock_);
  lumo_ = std::move(value);
}

std::string ClientBase::Identify() const {
  std::lock_guard lock(stateLock_);
  return identify_;
}

ClientBase::Bytes ClientBase::ReconnectToken() const {
  std::lock_guard lock(stateLock_);
  return token_;
}

ClientBase* ClientBase::Instance() { return instance.load(); }

void ClientBase::Client(std::shared_ptr<Os::UdpSocket> socket) {
  std::lock_guard lock(stateLock_);
  socket_ = std::move(socket);
}

std::string ClientBase::IdentityFailure() const {
  std::lock_guard lock(stateLock_);
  return identityFailure_;
}

void ClientBase::ClearIdentityFailure() {
  std::lock_guard lock(stateLock_);
  identityFailure_.clear();
}

std::shared_ptr<Os::UdpSocket> ClientBase::Socket() const {
  std::lock_guard lock(stateLock_);
  return socket_;
}

void ClientBase::CloseSocket() {
  std::shared_ptr<Os::UdpSocket> socket;
  {
    std::lock_guard lock(stateLock_);
    socket.swap(socket_);
  }
  if (socket) socket->Close();
}

ClientBase::Hooks ClientBase::HooksCopy() const {
  std::lock_guard lock(stateLock_);
  return hooks_;
}

void ClientBase::OnAddRpcHandle(AddRpcHook hook) {
  std::lock_guard lock(stateLock_);
  hooks_.addRpc = std::move(hook);
}
void ClientBase::OnRemoveRpc(TargetHook hook) {
  std::lock_guard lock(stateLock_);
  hooks_.removeRpc = std::move(hook);
}
void ClientBase::OnRPCExecute(ModelHook hook) {
  std::lock_guard lock(stateLock_);
  hooks_.rpcExecute = std::move(hook);
}
void ClientBase::OnSerializeRPC(SerializeRpcHook hook) {
  std::lock_guard lock(stateLock_);
  hooks_.serializeRpc = std::move(hook);
}
void ClientBase::OnDeserializeRPC(DeserializeRpcHook hook) {
  std::lock_guard lock(stateLock_);
  hooks_.deserializeRpc = std::move(hook);
}
void ClientBase::OnSerializeOPT(SerializeOptHook hook) {
  std::lock_guard lock(stateLock_);
  hooks_.serializeOpt = std::move(hook);
}
void ClientBase::OnDeserializeOPT(DeserializeOptHook hook) {
  std::lock_guard lock(stateLock_);
  hooks_.deserializeOpt = std::move(hook);
}
void ClientBase::OnRpcTaskRegister(RpcTaskHook hook) {
  std::lock_guard lock(stateLock_);
  hooks_.rpcTaskRegister = std::move(hook);
}

ClientBase::ProgressHandler ClientBase::OnRevdRTProgress() const {
  std::lock_guard lock(stateLock_);
  return revdRTProgress_;
}
void ClientBase::OnRevdRTProgress(ProgressHandler handler) {
  std::lock_guard lock(stateLock_);
  revdRTProgress_ = std::move(handler);
}
ClientBase::ProgressHandler ClientBase::OnSendRTProgress() const {
  std::lock_guard lock(stateLock_);
  return sendRTProgress_;
}
void ClientBase::OnSendRTProgress(ProgressHandler handler) {
  std::lock_guard lock(stateLock_);
  sendRTProgress_ = std::move(handler);
}

void ClientBase::InvokeRevdRTProgress(std::int32_t currValue, std::int32_t dataCount) {
  const auto handler = OnRevdRTProgress();
  if (!handler) return;
  const Share::RTProgress progress(
      static_cast<float>(currValue) / static_cast<float>(dataCount) * 100.0f,
      Share::RTState::Sending);
  Post([handler, progress] { handler(progress); });
}

void ClientBase::ResetQueues() {
  rPCModels_.store(std::make_shared<Queue>());
  rtRPCModels_.store(std::make_shared<Queue>());
}

void ClientBase::ResetQueuesKeepingKernelPackets() {
  const auto fresh = std::make_shared<Queue>();
  const auto old = rPCModels_.exchange(fresh);
  rtRPCModels_.store(std::make_shared<Queue>());
  // The new kernel's acknowledgements of the identity reply: dropped, the
  // server's channel would stall until its resends.
  RPCModel model;
  while (old->TryDequeue(model))
    if (model.cmd == NetCmd::ReliableTransport) fresh->Enqueue(model);
}

void ClientBase::Post(Action action) { WorkerQueue.Enqueue(std::move(action)); }

void ClientBase::InvokeInMainThread(Action action) { Post(std::move(action)); }

const Rt::Type* ClientBase::SelfType() const { return Rt::TypeOf<ClientBase>(); }

std::function<bool()> ClientBase::Guarded(std::function<bool()> body) const {
  // The event outlives the client in the scheduler's list: it holds the
  // life record, not the client, and ends once the client is gone.
  return [life = life_, body = std::move(body)] {
    std::shared_lock lock(life->lock);
    if (!life->alive) return false;
    return body();
  };
}

// ---- event helpers -------------------------------------------------------------

void ClientBase::AddStateHandler(Share::NetworkState listen, Action action) {
  switch (listen) {
    case Share::NetworkState::Connected:
      OnConnectedHandle.Add(std::move(action));
      break;
    case Share::NetworkState::ConnectFailed:
      OnConnectFailedHandle.Add(std::move(action));
      break;
    case Share::NetworkState::TryToConnect:
      OnTryToConnectHandle.Add(std::move(action));
      break;
    case Share::NetworkState::Disconnect:
      OnDisconnectHandle.Add(std::move(action));
      break;
    case Share::NetworkState::ConnectLost:
      OnConnectLostHandle.Add(std::move(action));
      break;
    case Share::NetworkState::ConnectClosed:
      OnCloseConnectHandle.Add(std::move(action));
      break;
    case Share::NetworkState::Reconnect:
      OnReconnectHandle.Add(std::move(action));
      break;
    case Share::NetworkState::OnQueueCancellation:
      OnQueueCancellation.Add(std::move(action));
      break;
    default:
      break;
  }
}

void ClientBase::BindNetworkHandle(Share::INetworkHandle* network) {
  using H = Share::INetworkHandle;
  OnConnectedHandle.Add(network, &H::OnConnected);
  OnConnectFailedHandle.Add(network, &H::OnConnectFailed);
  OnConnectLostHandle.Add(network, &H::OnConnectLost);
  OnDisconnectHandle.Add(network, &H::OnDisconnect);
  OnTryToConnectHandle.Add(network, &H::OnTryToConnect);
  OnReconnectHandle.Add(network, &H::OnReconnect);
  OnCloseConnectHandle.Add(network, &H::OnCloseConnect);
  OnWhenQueuing.Add(network, &H::OnWhenQueuing);
  OnQueueCancellation.Add(network, &H::OnQueueCancellation);
  OnServerFull.Add(network, &H::OnServerFull);
}

void ClientBase::RemoveNetworkHandle(Share::INetworkHandle* network) {
  using H = Share::INetworkHandle;
  OnConnectedHandle.Remove(network, &H::OnConnected);
  OnConnectFailedHandle.Remove(network, &H::OnConnectFailed);
  OnConnectLostHandle.Remove(network, &H::OnConnectLost);
  OnDisconnectHandle.Remove(network, &H::OnDisconnect);
  OnTryToConnectHandle.Remove(network, &H::OnTryToConnect);
  OnReconnectHandle.Remove(network, &H::OnReconnect);
  OnCloseConnectHandle.Remove(network, &H::OnCloseConnect);
  OnWhenQueuing.Remove(network, &H::OnWhenQueuing);
  OnQueueCancellation.Remove(network, &H::OnQueueCancellation);
  OnServerFull.Remove(network, &H::OnServerFull);
}

// ---- connecting -------------------------------------------------------------------

ClientBase::ConnectTask ClientBase::Connect() {
  return Connect(host, port, [](bool) {});
}

ClientBase::ConnectTask ClientBase::Connect(ResultAction result) {
  return Connect(host, port, std::move(result));
}

ClientBase::ConnectTask ClientBase::Connect(std::string host_, std::int32_t port_) {
  return Connect(std::move(host_), port_, [](bool) {});
}

ClientBase::ConnectTask ClientBase::Connect(std::string host_, std::int32_t port_,
                                            ResultAction result) {
  return Connect(std::move(host_), port_, -1, std::move(result));
}

ClientBase::ConnectTask ClientBase::Connect(std::string host_, std::int32_t port_,
                                            std::int32_t localPort_, ResultAction result) {
  if (NetworkState() == Share::NetworkState::Connection) {
    NDebug::Log("连接服务器中,请稍等...");
    auto task = std::make_shared<Rt::AsyncResult<bool>>();
    task->SetResult(false);
    return task;
  }
  if (openClient_.load()) {
    Close(true, 1000);
    NDebug::Log("连接服务器中,请稍等...");
  }
  openClient_.store(true);
  SetState(Share::NetworkState::Connection);
  ClientBase* none = nullptr;
  instance.compare_exchange_strong(none, this);
  {
    std::lock_guard lock(stateLock_);
    if (!hooks_.addRpc) hooks_.addRpc = AddRpcInternal();
    if (!hooks_.rpcExecute) hooks_.rpcExecute = [this](const RPCModel& m) { PushRpcData(m); };
    if (!hooks_.removeRpc) hooks_.removeRpc = RemoveRpcInternal();
    if (!hooks_.serializeRpc)
      hooks_.serializeRpc = [this](const RPCModel& m) { return OnSerializeRpcInternal(m); };
    if (!hooks_.deserializeRpc)
      hooks_.deserializeRpc = [this](const System::SharedBytes& b, int i, int c) {
        return OnDeserializeRpcInternal(b, i, c);
      };
    if (!hooks_.serializeOpt)
      hooks_.serializeOpt = [this](const Share::OperationList& l) {
        return OnSerializeOptInternal(l);
      };
    if (!hooks_.deserializeOpt)
      hooks_.deserializeOpt = [this](const System::SharedBytes& b, int i, int c) {
        return OnDeserializeOptInternal(b, i, c);
      };
  }
  // Held without ownership: the registry does not keep its owner alive.
  AddRpcHandle(
      Rt::Object::FromBox(SelfType(), std::shared_ptr<void>(std::shared_ptr<void>(), this)), false,
      nullptr);
  if (HasSocket()) {
    // A socket given through Client: no new connection is opened.
    const bool ok = Connected();
    if (!ok) {
      CloseSocket();
      SetState(Share::NetworkState::ConnectLost);
      Post([this] { OnConnectLostHandle(); });
      NDebug::LogError("服务器连接中断!");
      AbortedThread();
    }
    if (result) result(ok);
    auto task = std::make_shared<Rt::AsyncResult<bool>>();
    task->SetResult(ok);
    return task;
  }
  host = host_;
  port = port_;
  return ConnectResult(host_, port_, localPort_,
                       [this, result](bool ok) { OnConnected(ok, result); });
}

ClientBase::ConnectTask ClientBase::ConnectResult(const std::string& host_, std::int32_t port_,
                                                  std::int32_t localPort_, ResultAction result) {
  try {
    auto socket = std::make_shared<Os::UdpSocket>();
    {
      std::lock_guard lock(stateLock_);
      socket_ = socket;
    }
    localPort.store(localPort_);
    if (localPort_ != -1) socket->Bind(Os::IpEndPoint{0, static_cast<std::uint16_t>(localPort_)});
    // A new socket is a new endpoint to the server, whose kernel for it
    // starts at package 0: ours starts over too.
    if (auto lumo = Lumo()) lumo->Dispose();
  } catch (const std::exception& e) {
    NDebug::LogError("连接失败原因:" + Rt::Describe(e));
    CloseSocket();
    if (result) result(false);
    auto task = std::make_shared<Rt::AsyncResult<bool>>();
    task->SetResult(false);
    return task;
  }
  return CheckIdentity(
      [this, host_, port_] {
        auto socket = Socket();
        if (!socket) throw Rt::ObjectDisposedException("Socket");
        socket->Connect(Os::IpEndPoint::Parse(host_, static_cast<std::uint16_t>(port_)));
      },
      std::move(result));
}

ClientBase::ConnectTask ClientBase::CheckIdentity(Action begin, ResultAction result) {
  return RunConnectLoop([this, begin = std::move(begin)] { return IdentityLoop(begin); },
                        std::move(result));
}

ClientBase::ConnectTask ClientBase::RunConnectLoop(std::function<bool()> body,
                                                   ResultAction result) {
  auto task = std::make_shared<Rt::AsyncResult<bool>>();
  {
    std::lock_guard lock(loopLock_);
    ++loops_;
  }
  Rt::ThreadPool::Shared().Post([this, body = std::move(body), result = std::move(result), task] {
    {
      std::lock_guard lock(loopLock_);
      loopThread_ = std::this_thread::get_id();
    }
    bool ok = false;
    try {
      ok = body();
    } catch (const std::exception& e) {
      NDebug::LogError(Rt::Describe(e));
    }
    try {
      if (result) result(ok);
    } catch (const std::exception& e) {
      NDebug::LogError(Rt::Describe(e));
    }
    task->SetResult(ok);
    std::lock_guard lock(loopLock_);
    loopThread_ = {};
    --loops_;
    loopDone_.notify_all();
  });
  return task;
}

bool ClientBase::IdentityLoop(const Action& begin) {
  bool ok = false;
  try {
    ClearIdentityFailure();
    begin();
    const auto clock = Rt::Clock::Current();
    const std::uint32_t start = clock->TickCount();
    std::uint32_t next = start;
    while (uid_.load() == 0) {
      Receive(true);
      {
        std::lock_guard lock(stateLock_);
        if (!identityFailure_.empty()) throw Rt::Exception(identityFailure_);
      }
      const std::uint32_t now = clock->TickCount();
      if (Rt::TickReached(now, start + 8000)) throw Rt::Exception("uid赋值失败!");
      if (!openClient_.load()) throw Rt::Exception("客户端调用Close!");
      if (Rt::TickReached(now, next)) {
        System::SegmentPtr segment = System::BufferPool::Take();
        segment->Write(preUserId_.load());
        auto bytes = segment->ToArray(false, false);
        System::BufferPool::Push(segment);
        RpcModels()->Enqueue(RPCModel(NetCmd::Identify, System::MakeSharedBytes(std::move(bytes))));
        SendDirect();
        next = now + 1000;
      }
      if (auto lumo = Lumo()) lumo->Update();
    }
    connected_.store(true);
    StartupThread();
    ok = true;
  } catch (const std::exception& e) {
    NDebug::LogError("连接失败原因:" + Rt::Describe(e));
    connected_.store(false);
    CloseSocket();
  }
  return ok;
}

void ClientBase::WaitIdentityLoop() {
  std::unique_lock lock(loopLock_);
  if (loopThread_ == std::this_thread::get_id()) return;
  loopDone_.wait(lock, [&] { return loops_ == 0; });
}

void ClientBase::StartupThread() {
  AbortedThread();
  connected_.store(true);
  auto event = [this](std::function<bool()> body) { return Guarded(std::move(body)); };
  if (IsMultiThread) {
    std::lock_guard lock(threadLock_);
    threadDic_.emplace("ReceiveHandle",
                       std::jthread([this](std::stop_token stop) { ReceiveLoop(stop); }));
  } else {
    singleReceiveHandlerID.store(ThreadManager::Invoke("SingleReceiveHandler", event([this] {
                                                         try {
                                                           Receive(false);
                                                         } catch (const std::exception& e) {
                                                           NetworkException(e);
                                                         }
                                                         return Connected();
                                                       })));
  }
  networkFlowHandlerID.store(ThreadManager::Invoke("NetworkFlowHandler", 1.0f,
                                                   event([this] { return NetworkFlowHandler(); })));
  heartHandlerID.store(ThreadManager::Invoke("HeartHandler", HeartInterval.load(),
                                             event([this] { return HeartHandler(); })));
  syncVarHandlerID.store(
      ThreadManager::Invoke("SyncVarHandler", event([this] { return SyncVarHandler(); })));
  sendHandlerID.store(ThreadManager::Invoke("SendHandler", SendInterval(),
                                            event([this] { return SendDataHandler(); })));
  if (!UseVentorThread)
    updateHandlerID.store(
        ThreadManager::Invoke("UpdateHandle", event([this] { return UpdateHandler(); })));
}

void ClientBase::OnConnected(bool isConnect, ResultAction result) {
  if (isConnect) {
    SetState(Share::NetworkState::Connected);
    Post([this, result] {
      OnConnectedHandle();
      if (result) result(true);
    });
    NDebug::Log("成功连接服务器...");
  } else {
    SetState(Share::NetworkState::ConnectFailed);
    Post([this, result] {
      OnConnectFailedHandle();
      if (result) result(false);
    });
    NDebug::LogError("服务器尚未开启或连接IP端口错误!");
    if (!UseVentorThread)
      ThreadManager::Invoke("UpdateHandle", Guarded([this] { return UpdateHandler(); }));
  }
}

// ---- loops ------------------------------------------------------------------------

void ClientBase::Receive(bool isSleep) {
  const auto socket = Socket();
  if (!socket || !socket->IsOpen()) {
    if (isSleep) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return;
  }
  // The idle wait is real time: a 1 ms poll stands for the poll and sleep.
  if (!socket->Poll(false, isSleep ? 1000 : 1)) return;
  System::SegmentPtr buffer = System::BufferPool::Take(kMaxDatagram);
  int n = 0;
  try {
    n = socket->Receive(buffer->Buffer->data(), buffer->Length());
  } catch (const Os::SocketException&) {
    n = 0;
  }
  if (n <= 0) {
    System::BufferPool::Push(buffer);
    if (Connected() && openClient_.load()) {
      SetState(Share::NetworkState::ConnectLost);
      connected_.store(false);
      SetHeartInterval(ReconnectInterval.load());
      Post([this] { OnConnectLostHandle(); });
    }
    return;
  }
  heart_.store(0);
  receiveAmount.fetch_add(1);
  receiveCount.fetch_add(n);
  buffer->Position = 0;
  buffer->Count = n;
  try {
    framing_.ResolveBuffer(*buffer, false);
  } catch (...) {
    System::BufferPool::Push(buffer);
    throw;
  }
  revdLoopNum.fetch_add(1);
  System::BufferPool::Push(buffer);
}

void ClientBase::ReceiveLoop(std::stop_token stop) {
  while (Connected() && !stop.stop_requested()) {
    try {
      Receive(true);
    } catch (const std::exception& e) {
      NetworkException(e);
    }
  }
}

void ClientBase::NetworkException(const std::exception& ex) {
  if (dynamic_cast<const Os::SocketException*>(&ex) != nullptr) {
    SetState(Share::NetworkState::ConnectLost);
    connected_.store(false);
    Post([this] { OnConnectLostHandle(); });
    ResetQueues();
    NDebug::LogError("连接中断!" + Rt::Describe(ex));
  } else if (dynamic_cast<const Rt::ObjectDisposedException*>(&ex) != nullptr) {
    Close(true, 1000);
    NDebug::LogError("客户端已被释放!" + Rt::Describe(ex));
  } else if (Connected()) {
    NDebug::LogError("发送或接收异常:" + Rt::Describe(ex));
  }
}

bool ClientBase::HeartHandler() {
  try {
    const std::int32_t h = heart_.fetch_add(1) + 1;
    const std::int32_t limit = HeartLimit.load();
    if (h <= limit) return true;
    if (!Connected()) {
      Reconnection();
      return true;
    }
    if (h < limit + 5) {
      Send(Cmd(NetCmd::SendHeartbeat), Bytes());
    } else {
      SetState(Share::NetworkState::ConnectLost);
      Post([this] { OnConnectLostHandle(); });
      ResetQueues();
      connected_.store(false);
      NDebug::LogError("连接中断！");
    }
  } catch (...) {
  }
  return openClient_.load() && currReconnect_.load() < ReconnectCount.load();
}

void ClientBase::Reconnection() {
  const Share::NetworkState state = NetworkState();
  if (state == Share::NetworkState::TryToConnect || state == Share::NetworkState::ConnectClosed ||
      state == Share::NetworkState::Connection || state == Share::NetworkState::Reconnect)
    return;
  StopThreads();
  CloseSocket();
  if (currReconnect_.load() >= ReconnectCount.load()) {
    SetState(Share::NetworkState::ConnectFailed);
    Post([this] { OnConnectFailedHandle(); });
    Close(true, 1000);
    NDebug::LogError("连接失败!请检查网络是否异常(无重连次数)");
    return;
  }
  const std::int32_t attempt = currReconnect_.fetch_add(1) + 1;
  uid_.store(0);
  SetState(Share::NetworkState::TryToConnect);
  SetHeartInterval(ReconnectInterval.load());
  Post([this] { OnTryToConnectHandle(); });
  NDebug::Log(Rt::Format("尝试重连:{0}...", attempt));
  // What the lost connection left queued (old kernel packets too) goes now.
  ResetQueues();
  ConnectResult(host, port, localPort.load(), [this](bool ok) { OnReconnectConnected(ok); });
}

void ClientBase::OnReconnectConnected(bool isConnect) {
  if (!openClient_.load()) return;
  if (isConnect) {
    currReconnect_.store(0);
    heart_.store(0);
    SetState(Share::NetworkState::Reconnect);
    ResetQueuesKeepingKernelPackets();
    SetHeartInterval(HeartInterval.load());
    Post([this] { OnReconnectHandle(); });
    NDebug::Log("重连成功...");
  } else if (currReconnect_.load() < ReconnectCount.load()) {
    SetState(Share::NetworkState::TryToConnectFailed);
    Post([this] { TryToConnectFailedHandle(); });
  } else {
    SetState(Share::NetworkState::ConnectFailed);
    Post([this] { OnConnectFailedHandle(); });
    Close(true, 1000);
    NDebug::LogError("连接失败!请检查网络是否异常");
  }
}

bool ClientBase::SendDataHandler() {
  try {
    SendDirect();
    sendLoopNum.fetch_add(1);
  } catch (const std::exception& e) {
    NetworkException(e);
  }
  return Connected();
}

bool ClientBase::UpdateHandler() {
  try {
    NetworkTick();
  } catch (...) {
  }
  return openClient_.load();
}

bool ClientBase::SyncVarHandler() {
  try {
    if (auto bytes = Helper::SyncVarHelper::CheckSyncVar(true, SyncVarDic()))
      SendRT(Cmd(NetCmd::SyncVarP2P), *bytes);
  } catch (const std::exception& e) {
    NDebug::LogError(Rt::Describe(e));
  }
  return Connected();
}

bool ClientBase::NetworkFlowHandler() {
  const std::int64_t out = outflowTotal.fetch_add(sendCount.load()) + sendCount.load();
  const std::int64_t in = inflowTotal.fetch_add(receiveCount.load()) + receiveCount.load();
  if (!OnNetworkDataTraffic.Empty()) {
    Server::Dataflow flow{sendAmount.load(),
                          sendCount.load(),
                          receiveAmount.load(),
                          receiveCount.load(),
                          resolveAmount.load(),
                          sendLoopNum.load(),
                          revdLoopNum.load(),
                          out,
                          in};
    try {
      OnNetworkDataTraffic(flow);
    } catch (const std::exception& e) {
      NDebug::LogError(Rt::Describe(e));
    }
  }
  for (auto* counter : {&sendCount, &sendAmount, &receiveCount, &receiveAmount, &resolveAmount,
                        &sendLoopNum, &revdLoopNum})
    counter->store(0);
  return Connected();
}

void ClientBase::SetHeartTime(std::uint8_t timeoutLimit, std::int32_t interval) {
  HeartLimit.store(timeoutLimit);
  HeartInterval.store(interval);
  SetHeartInterval(interval);
}

void ClientBase::SetHeartInterval(std::int32_t interval) {
  const std::int32_t id = heartHandlerID.load();
  if (id == 0) return;
  auto& scheduler = ThreadManager::Event();
  if (auto event = scheduler.GetEvent(id)) {
    event->timeMax.store(static_cast<std::uint64_t>(interval));
    event->time.store(scheduler.time.load() + static_cast<std::uint64_t>(interval));
  }
}

// ---- closing --------------------------------------------------------------------------

void ClientBase::Close(bool await, std::int32_t millisecondsTimeout) {
  if (Connected() && openClient_.load() && NetworkState() == Share::NetworkState::Connected) {
    Send(Cmd(NetCmd::Disconnect), Bytes());
    SendDirect();
  }
  CloseClient(await, millisecondsTimeout, true, "客户端关闭成功!");
}

void ClientBase::CloseClient(bool await, std::int32_t millisecondsTimeout, bool replaceQueues,
                             const std::string& logText) {
  openClient_.store(false);
  SetState(Share::NetworkState::ConnectClosed);
  connected_.store(false);
  Post([this] { OnCloseConnectHandle(); });
  if (await) Rt::Clock::Current()->Sleep(millisecondsTimeout);
  AbortedThread();
  // The identity loop ends within one poll once openClient is clear.
  WaitIdentityLoop();
  CloseSocket();
  if (replaceQueues) ResetQueues();
  StackStream.reset();
  uid_.store(0);
  currReconnect_.store(0);
  ClientBase* self = this;
  instance.compare_exchange_strong(self, nullptr);
  if (auto lumo = Lumo()) lumo->Dispose();
  NDebug::Log(logText);
}

void ClientBase::AbortedThread() {
  StopThreads();
  auto& scheduler = ThreadManager::Event();
  for (auto* id : {&networkFlowHandlerID, &heartHandlerID, &syncVarHandlerID, &updateHandlerID,
                   &singleReceiveHandlerID}) {
    if (const std::int32_t value = id->exchange(0); value != 0) scheduler.RemoveEvent(value);
  }
}

void ClientBase::StopThreads() {
  std::map<std::string, std::jthread> threads;
  {
    std::lock_guard lock(threadLock_);
    threads.swap(threadDic_);
  }
  for (auto& [name, thread] : threads) {
    thread.request_stop();
    if (thread.get_id() == std::this_thread::get_id())
      thread.detach();  // never join oneself; the loop ends on its flags
    else if (thread.joinable())
      thread.join();
  }
}

void ClientBase::Disconnect(bool) {
  SetState(Share::NetworkState::Disconnect);
  Send(Cmd(NetCmd::Disconnect), Bytes());
  SendDirect();
  connected_.store(false);
  // A datagram socket has no connection to end; the receive loop ends on
  // Connected and the heartbeat starts reconnecting.
  Post([this] { OnDisconnectHandle(); });
}

// ---- main thread ----------------------------------------------------------------------

void ClientBase::NetworkTick() {
  const std::int32_t n = WorkerQueue.Count();
  // Time-out actions posted here run at the next tick.
  requests_.Poll(Rt::Clock::Current()->TickCount(), [this](Action action) { Post(action); });
  for (std::int32_t i = 0; i < n; ++i) {
    Action action;
    if (!WorkerQueue.TryDequeue(action)) break;
    if (action) action();
  }
  const std::int32_t m = RpcWorkQueue().Count();
  for (std::int32_t i = 0; i < m; ++i) {
    std::shared_ptr<Share::IRPCData> call;
    if (!RpcWorkQueue().TryDequeue(call)) break;
    if (!call) continue;
    const std::string method = call->method != nullptr ? call->method->Name() : std::string();
    try {
      if (LogRpc.load()) {
        const std::string type =
            call->target.Type() != nullptr ? call->target.Type()->FullName() : std::string();
        Helper::SequencePoint point;
        const auto& cache = Helper::ScriptHelper::Cache();
        if (auto it = cache.find(type + "." + method); it != cache.end()) point = it->second;
        NDebug::Log(
            Rt::Format("RPC:{0} () (at {1}:{2}) ", method, point.FilePath, point.StartLine) + "\n");
      }
      OnInvokeRpc(*call);
    } catch (const Rt::ArgumentException& e) {
      NDebug::LogError("参数不匹配! 请检查服务器Send或SendRT时的参数是否与" + method +
                       "方法的参数类型一致? 参数类型必须一致性! 详细信息:" + Rt::Describe(e));
    } catch (const Rt::InvalidCastException& e) {
      NDebug::LogError("参数不匹配! 请检查服务器Send或SendRT时的参数是否与" + method +
                       "方法的参数类型一致? 参数类型必须一致性! 详细信息:" + Rt::Describe(e));
    } catch (const std::exception& e) {
      NDebug::LogError(method + "方法内部发生错误! 详细信息:" + Rt::Describe(e));
    }
  }
}

// ---- registry owner -----------------------------------------------------------------

ClientBase::AddRpcHook ClientBase::AddRpcInternal() {
  return
      [this](const Rt::Object& target, bool append, const Helper::RpcHelper::Collector& collector) {
        std::lock_guard guard(SyncRoot);
        Helper::RpcHelper::AddRpc(*this, target, append, collector);
      };
}

ClientBase::TargetHook ClientBase::RemoveRpcInternal() {
  return [this](const Rt::Object& target) {
    std::lock_guard guard(SyncRoot);
    Helper::RpcHelper::RemoveRpc(*this, target);
  };
}

void ClientBase::AddRpc(const Rt::Object& target, bool append,
                        const Helper::RpcHelper::Collector& collector) {
  AddRpcHandle(target, append, collector);
}

void ClientBase::AddRpcHandle(const Rt::Object& target, bool append,
                              const Helper::RpcHelper::Collector& collector) {
  AddRpcHook hook;
  {
    std::lock_guard lock(stateLock_);
    if (!hooks_.addRpc) hooks_.addRpc = AddRpcInternal();
    hook = hooks_.addRpc;
  }
  hook(target, append, collector);
}

void ClientBase::RemoveRpc(const Rt::Object& target) {
  TargetHook hook;
  {
    std::lock_guard lock(stateLock_);
    if (!hooks_.removeRpc) hooks_.removeRpc = RemoveRpcInternal();
    hook = hooks_.removeRpc;
  }
  hook(target);
}

void ClientBase::PushRpcData(const RPCModel& model) {
  Helper::RpcHelper::Invoke(
      *this, Rt::Object(), model,
      [this](const auto& records, const auto& player, const auto& m) {
        Share::RpcRoutes::ClientWork(*this, records, player, m);
      },
      &Share::RpcRoutes::ClientLog);
}

void ClientBase::DispatchRpc(const std::string& name, Pars pars) {
  PushRpcData(RPCModel(NetCmd::EntityRpc, name, std::move(pars)));
}

void ClientBase::DispatchRpc(Share::MethodHash hash, Pars pars) {
  PushRpcData(RPCModel(NetCmd::EntityRpc, hash, std::move(pars)));
}

void ClientBase::OnInvokeRpc(Share::IRPCData& data) { data.Invoke(); }

void ClientBase::AddAdapter(const std::shared_ptr<Adapter::IAdapter>& adapter) {
  AddAdapter(Adapter::AdapterHelper::ClientKind(*adapter), adapter);
}

void ClientBase::AddAdapter(Adapter::AdapterType type,
                            const std::shared_ptr<Adapter::IAdapter>& adapter) {
  switch (type) {
    case Adapter::AdapterType::Serialize: {
      auto codec = std::dynamic_pointer_cast<Adapter::ISerializeAdapter>(adapter);
      if (!codec) return;
      std::lock_guard lock(stateLock_);
      adapter_ = codec;
      hooks_.serializeRpc = [codec](const RPCModel& m) { return codec->OnSerializeRpc(m); };
      hooks_.deserializeRpc = [codec](const System::SharedBytes& b, int i, int c) {
        return codec->OnDeserializeRpc(b, i, c);
      };
      hooks_.serializeOpt = [codec](const Share::OperationList& l) {
        return codec->OnSerializeOpt(l);
      };
      hooks_.deserializeOpt = [codec](const System::SharedBytes& b, int i, int c) {
        return codec->OnDeserializeOpt(b, i, c);
      };
      break;
    }
    case Adapter::AdapterType::RPC: {
      auto rpc = std::dynamic_pointer_cast<Adapter::IRPCAdapter>(adapter);
      if (!rpc) return;
      std::lock_guard lock(stateLock_);
      hooks_.addRpc = [rpc](const Rt::Object& t, bool a, const Helper::RpcHelper::Collector& c) {
        rpc->AddRpcHandle(t, a, c);
      };
      hooks_.rpcExecute = [rpc](const RPCModel& m) { rpc->OnRpcExecute(m); };
      hooks_.removeRpc = [rpc](const Rt::Object& t) { rpc->RemoveRpc(t); };
      hooks_.rpcTaskRegister = [rpc](std::uint16_t hash, const std::string& name) {
        return rpc->OnRpcTaskRegister(hash, name);
      };
      break;
    }
    case Adapter::AdapterType::NetworkEvt: {
      auto events = std::dynamic_pointer_cast<Adapter::INetworkEvtAdapter>(adapter);
      if (!events) return;
      {
        std::lock_guard lock(stateLock_);
        eventAdapters_.push_back(adapter);  // kept alive while bound
      }
      BindNetworkHandle(events.get());
      break;
    }
    default:
      break;
  }
}

// ---- sending ------------------------------------------------------------------------

bool ClientBase::EnqueueChecked(Queue& queue, const RPCModel& model) {
  // While the identity loop runs the kernel's acknowledgements must leave,
  // or the server's reliable channel stalls until its resends.
  const bool kernelPacket = model.cmd == NetCmd::ReliableTransport && openClient_.load();
  if (!Connected() && !kernelPacket) return false;
  if (queue.Count() >= LimitQueueCount.load()) {
    NDebug::LogError("数据缓存列表超出限制!");
    return false;
  }
  queue.Enqueue(model);
  return true;
}

void ClientBase::Send(const Bytes& buffer) { Send(Cmd(NetCmd::OtherCmd), buffer); }

void ClientBase::Send(Cmd cmd, const Bytes& buffer) {
  const auto queue = RpcModels();
  const bool kernelPacket = cmd.value == NetCmd::ReliableTransport && openClient_.load();
  if (!Connected() && !kernelPacket) return;
  if (queue->Count() >= LimitQueueCount.load()) {
    NDebug::LogError("数据缓存列表超出限制!");
    return;
  }
  if (buffer.size() >= 65508) {
    NDebug::LogError("数据太大，请分段发送!");
    return;
  }
  RPCModel model(cmd.value, System::MakeSharedBytes(buffer));
  model.bigData = buffer.size() > 32767;
  queue->Enqueue(std::move(model));
}

void ClientBase::Send(const std::string& func, Pars pars) {
  Send(Cmd(NetCmd::CallRpc), func, std::move(pars));
}

void ClientBase::Send(Cmd cmd, const std::string& func, Pars pars) {
  EnqueueChecked(*RpcModels(), RPCModel(cmd.value, func, std::move(pars), true, true));
}

void ClientBase::Send(Share::MethodHash methodHash, Pars pars) {
  Send(Cmd(NetCmd::CallRpc), methodHash, std::move(pars));
}

void ClientBase::Send(Cmd cmd, Share::MethodHash methodHash, Pars pars) {
  Send(RPCModel(cmd.value, std::string(), std::move(pars), true, true, methodHash.value));
}

void ClientBase::Send(RPCModel model) { EnqueueChecked(*RpcModels(), model); }

void ClientBase::SendRT(const std::string& func, Pars pars) {
  SendRT(Cmd(NetCmd::CallRpc), func, std::move(pars));
}

void ClientBase::SendRT(Cmd cmd, const std::string& func, Pars pars) {
  SendRT(RPCModel(cmd.value, func, std::move(pars), true, true));
}

void ClientBase::SendRT(Share::MethodHash methodHash, Pars pars) {
  SendRT(Cmd(NetCmd::CallRpc), methodHash, std::move(pars));
}

void ClientBase::SendRT(Cmd cmd, Share::MethodHash methodHash, Pars pars) {
  SendRT(RPCModel(cmd.value, std::string(), std::move(pars), true, true, methodHash.value));
}

void ClientBase::SendRT(RPCModel model) { EnqueueChecked(*RtRpcModels(), model); }

void ClientBase::SendRT(const Bytes& buffer) { SendRT(Cmd(NetCmd::OtherCmd), buffer); }

void ClientBase::SendRT(Cmd cmd, const Bytes& buffer) {
  const auto queue = RtRpcModels();
  if (!Connected()) return;
  const std::int32_t limit = LimitQueueCount.load();
  if (queue->Count() >= limit) {
    NDebug::LogError("数据缓存列表超出限制!");
    return;
  }
  const std::int64_t mtu = MTU();
  const std::int64_t pieces = mtu == 0 ? 0 : static_cast<std::int64_t>(buffer.size()) / mtu;
  if (limit < pieces) {
    NDebug::LogError("数据太大，请分段发送!");
    return;
  }
  RPCModel model(cmd.value, System::MakeSharedBytes(buffer));
  model.bigData = buffer.size() > 32767;
  queue->Enqueue(std::move(model));
}

void ClientBase::TestRPCQueue(RPCModel model) { RpcModels()->Enqueue(std::move(model)); }

bool ClientBase::CheckSend() const { return RpcModels()->Count() < LimitQueueCount.load(); }

bool ClientBase::CheckSendRT() const { return RtRpcModels()->Count() < LimitQueueCount.load(); }

void ClientBase::AddOperation(const std::string& func, Pars pars) {
  AddOperation(Cmd(NetCmd::CallRpc), func, std::move(pars));
}

void ClientBase::AddOperation(Cmd cmd, const std::string& func, Pars pars) {
  const auto hook = HooksCopy().serializeRpc;
  const RPCModel model(cmd.value, func, std::move(pars), true, true);
  Bytes bytes = hook ? hook(model) : OnSerializeRpcInternal(model);
  AddOperation(Share::Operation(cmd.value, System::MakeSharedBytes(std::move(bytes))));
}

void ClientBase::AddOperation(Share::MethodHash func, Pars pars) {
  AddOperation(Cmd(NetCmd::CallRpc), func, std::move(pars));
}

void ClientBase::AddOperation(Cmd cmd, Share::MethodHash func, Pars pars) {
  const auto hook = HooksCopy().serializeRpc;
  const RPCModel model(cmd.value, std::string(), std::move(pars), true, true, func.value);
  Bytes bytes = hook ? hook(model) : OnSerializeRpcInternal(model);
  AddOperation(Share::Operation(cmd.value, System::MakeSharedBytes(std::move(bytes))));
}

void ClientBase::AddOperation(Share::Operation opt) { operations_.Add(std::move(opt)); }

void ClientBase::AddOperations(const std::vector<Share::Operation>& list) {
  for (const auto& opt : list) operations_.Add(opt);
}

void ClientBase::SendDirect() {
  SendOperations();
  SendDataHandle(*RpcModels(), false);
  SendRTDataHandle();
}

void ClientBase::SendOperations() {
  std::int32_t n = operations_.Count();
  if (n == 0) return;
  while (n > kOperationBatch) {
    OnOptPacket(kOperationBatch);
    n -= kOperationBatch;
  }
  OnOptPacket(n);
}

void ClientBase::OnOptPacket(std::int32_t count) {
  auto taken = operations_.GetRemoveRange(0, count);
  if (!taken || taken->empty()) return;
  const Share::OperationList list(0, std::move(*taken));
  const auto hook = HooksCopy().serializeOpt;
  Bytes bytes = hook ? hook(list) : OnSerializeOptInternal(list);
  RPCModel model(NetCmd::OperationSync, System::MakeSharedBytes(std::move(bytes)));
  model.bigData = model.count > 32767;
  if (SendOperationReliable.load())
    RtRpcModels()->Enqueue(std::move(model));
  else
    RpcModels()->Enqueue(std::move(model));
}

void ClientBase::SendDataHandle(Queue& queue, bool reliable) {
  const std::int32_t n = queue.Count();
  if (n == 0) return;
  System::SegmentPtr stream = System::BufferPool::Take();
  try {
    framing_.WriteDataHead(*stream);
    framing_.WriteDataBody(stream, queue, n, reliable);
    SendByteData(framing_.PackData(*stream), reliable);
  } catch (...) {
    System::BufferPool::Push(stream);
    throw;
  }
  System::BufferPool::Push(stream);
}

void ClientBase::SendRTDataHandle() {
  const auto lumo = Lumo();
  if (!lumo) return;
  const auto queue = RtRpcModels();
  if (queue->Count() > 0 && !lumo->HasSend()) {
    System::SegmentPtr stream = System::BufferPool::Take();
    try {
      const std::int32_t n = std::min(queue->Count(), PackageLength());
      framing_.WriteDataBody(stream, *queue, n, true);
      stream->Flush(false);
      lumo->Send(
          Bytes(stream->Buffer->begin() + stream->Offset, stream->Buffer->begin() + stream->Count));
    } catch (...) {
      System::BufferPool::Push(stream);
      throw;
    }
    System::BufferPool::Push(stream);
  }
  lumo->Update();
}

void ClientBase::SendByteData(const Bytes& buffer, bool) {
  sendCount.fetch_add(static_cast<std::int32_t>(buffer.size()));
  sendAmount.fetch_add(1);
  if (buffer.size() > static_cast<std::size_t>(kMaxDatagram)) {
    NDebug::LogError("数据过大, 请使用SendRT发送...");
    return;
  }
  const auto socket = Socket();
  if (!socket) return;
  socket->Send(buffer.data(), static_cast<int>(buffer.size()));
}

ClientBase::Bytes ClientBase::OnSerializeRpcInternal(const RPCModel& model) {
  return Serialize::NetConvert::Serialize(model, {}, false);
}

Share::FuncData ClientBase::OnDeserializeRpcInternal(const System::SharedBytes& buffer, int index,
                                                     int count) {
  return Serialize::NetConvert::Deserialize(buffer, index, count, false);
}

ClientBase::Bytes ClientBase::OnSerializeOptInternal(const Share::OperationList& list) {
  return Adapter::detail::BindingOpt(list);
}

Share::OperationList ClientBase::OnDeserializeOptInternal(const System::SharedBytes& buffer,
                                                          int index, int count) {
  return Adapter::detail::BindingOptRead(buffer, index, count);
}

void ClientBase::Ping() {
  const std::uint32_t tick = Rt::Clock::Current()->TickCount();
  Bytes body(4);
  for (int i = 0; i < 4; ++i)
    body[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(tick >> (8 * i));
  Send(Cmd(NetCmd::Ping), body);
}

void ClientBase::Ping(std::function<void(std::uint32_t)> callback) {
  Ping();
  OnPingCallback.Add(std::move(callback));
}

bool ClientBase::PingServer(const std::string& ip) {
  return Os::IcmpEcho::Ping(ip, Bytes{'T', 'e', 's', 't'}, 1000, true);
}

std::shared_ptr<Rt::AsyncResult<bool>> ClientBase::Broadcast(
    std::function<void(bool, const std::string&)> result) {
  return Broadcast(port, std::move(result));
}

std::shared_ptr<Rt::AsyncResult<bool>> ClientBase::Broadcast(
    std::int32_t targetPort, std::function<void(bool, const std::string&)> result) {
  // The two halves share the socket and the done flag; the socket closes
  // when both have let go of it, so a late probe never meets a closed one.
  struct Search {
    std::mutex lock;
    std::condition_variable changed;
    bool done = false;
    std::shared_ptr<Os::UdpSocket> socket;
  };
  auto task = std::make_shared<Rt::AsyncResult<bool>>();
  auto search = std::make_shared<Search>();
  Os::IpEndPoint target;
  try {
    search->socket = std::make_shared<Os::UdpSocket>();
    search->socket->SetBroadcast(true);
    target = Os::IpEndPoint::Parse(BroadcastHost, static_cast<std::uint16_t>(targetPort));
  } catch (const std::exception& e) {
    const std::string text = Rt::Describe(e);
    Post([result, text] {
      if (result) result(false, text);
    });
    task->SetResult(false);
    return task;
  }
  const auto clock = Rt::Clock::Current();
  Rt::NamedThread sender("BroadcastSend", [this, search, target, clock](std::stop_token stop) {
    std::unique_lock lock(search->lock);
    while (!search->done && !stop.stop_requested()) {
      lock.unlock();
      try {
        BroadcastSend(*search->socket, target);
      } catch (const std::exception&) {
        // A probe that cannot leave changes nothing; the listener decides.
      }
      lock.lock();
      const std::uint32_t next = clock->TickCount() + 1000;
      while (!search->done && !stop.stop_requested() && !Rt::TickReached(clock->TickCount(), next))
        search->changed.wait_for(lock, std::chrono::milliseconds(1));
    }
  });
  Rt::NamedThread listener(
      "BroadcastReceive", [this, search, task, result, clock](std::stop_token stop) {
        const std::uint32_t deadline = clock->TickCount() + 5000;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        bool found = false;
        std::string text;
        try {
          std::uint8_t buffer[1024];
          for (;;) {
            if (stop.stop_requested() || Rt::TickReached(clock->TickCount(), deadline))
              throw Os::SocketException(ETIMEDOUT, "receive");
            if (!search->socket->Poll(false, 1000)) continue;
            Os::IpEndPoint from;
            const int n = search->socket->ReceiveFrom(buffer, sizeof buffer, from);
            if (n <= 0) continue;
            if (auto address = DiscoveryAnswer::Parse(buffer, static_cast<std::size_t>(n))) {
              found = true;
              text = *address;
              break;
            }
          }
        } catch (const std::exception& e) {
          text = Rt::Describe(e);
        }
        {
          std::lock_guard lock(search->lock);
          search->done = true;
        }
        search->changed.notify_all();
        Post([result, found, text] {
          if (result) result(found, text);
        });
        task->SetResult(found);
      });
  std::lock_guard lock(discoveryLock_);
  discovery_.push_back(std::move(sender));
  discovery_.push_back(std::move(listener));
  return task;
}

void ClientBase::BroadcastSend(Os::UdpSocket& socket, const Os::IpEndPoint& target) {
  // Always the datagram form: the stream transport's servers answer no
  // discovery, a datagram server does.
  Wire::Framing probe(Wire::Framing::Transport::Udp, NoHooks());
  probe.MD5CRC(MD5CRC());
  probe.Password = Password();
  System::SegmentPtr stream = System::BufferPool::Take();
  probe.WriteDataHead(*stream);
  stream->WriteByte(Wire::Framing::kRawKind);
  stream->WriteByte(NetCmd::Broadcast);
  stream->Write(std::uint32_t{0});
  const Bytes datagram = probe.PackData(*stream);
  System::BufferPool::Push(stream);
  socket.SendTo(datagram.data(), static_cast<int>(datagram.size()), target);
}

// ---- receiving ---------------------------------------------------------------------------

void ClientBase::RPCDataHandle(RPCModel& model, System::Segment& segment) {
  resolveAmount.fetch_add(1);
  switch (model.cmd) {
    case NetCmd::CallRpc:
    case NetCmd::Local:
    case NetCmd::Scene:
    case NetCmd::SceneRT:
    case NetCmd::Notice:
    case NetCmd::NoticeRT:
    case NetCmd::LocalRT:
      if (model.kernel) {
        if (const auto hook = HooksCopy().rpcExecute) hook(model);
      } else {
        InvokeInMainThread(model);
      }
      break;
    case NetCmd::SendHeartbeat:
      Send(Cmd(NetCmd::RevdHeartbeat), Bytes());
      break;
    case NetCmd::RevdHeartbeat:
      heart_.store(0);
      break;
    case NetCmd::ThreadRpc:
      if (model.kernel) {
        if (const auto hook = HooksCopy().rpcExecute) hook(model);
      } else {
        OnReceiveDataHandle(model);
      }
      break;
    case NetCmd::SyncPropertyData: {
      RPCModel copy = model;
      copy.Flush();
      Post([this, copy] { OnSyncPropertyHandle(copy); });
      break;
    }
    case NetCmd::ReliableTransport: {
      const auto lumo = Lumo();
      if (!lumo) break;
      const auto body = model.Buffer();
      lumo->Input(std::span<const std::uint8_t>(body->data(), body->size()));
      System::SegmentPtr message;
      while (lumo->Receive(message) > 0 && message) {
        try {
          framing_.DataHandle(*message);
        } catch (...) {
          System::BufferPool::Push(message);
          throw;
        }
        System::BufferPool::Push(message);
        message = nullptr;
      }
      break;
    }
    case NetCmd::SwitchPort: {
      RPCModel copy = model;
      copy.Flush();
      Post([this, copy] {
        const std::string newHost = copy.pars.size() > 0 ? copy.pars[0].As<std::string>() : "";
        const std::uint16_t newPort = copy.pars.size() > 1 ? copy.pars[1].As<std::uint16_t>() : 0;
        if (!OnSwitchPortHandle.Empty())
          OnSwitchPortHandle(newHost, newPort);
        else
          OnSwitchPortInternal(newHost, newPort);
      });
      break;
    }
    case NetCmd::Identify:
      try {
        ApplyIdentity(segment);
      } catch (const std::exception& e) {
        {
          std::lock_guard lock(stateLock_);
          identityFailure_ = Rt::Describe(e);
        }
        throw;
      }
      break;
    case NetCmd::OperationSync: {
      const auto hook = HooksCopy().deserializeOpt;
      Share::OperationList list =
          hook ? hook(model.buffer, model.index, model.count)
               : OnDeserializeOptInternal(model.buffer, model.index, model.count);
      Post([this, list] { OnOperationSync(list); });
      break;
    }
    case NetCmd::Connect:
      connected_.store(true);
      break;
    case NetCmd::Ping: {
      RPCModel echo(NetCmd::PingCallback, model.Buffer(), model.kernel);
      RpcModels()->Enqueue(std::move(echo));
      break;
    }
    case NetCmd::PingCallback: {
      if (model.count < 4) throw Rt::ArgumentException("Ping");
      const auto body = model.Buffer();
      std::uint32_t sent = 0;
      for (int i = 0; i < 4; ++i)
        sent |= static_cast<std::uint32_t>((*body)[static_cast<std::size_t>(i)]) << (8 * i);
      const std::uint32_t elapsed = Rt::Clock::Current()->TickCount() - sent;
      Post([this, elapsed] { OnPingCallback(elapsed); });
      break;
    }
    case NetCmd::P2P: {
      std::int32_t pos = model.index;
      const std::uint64_t address = ReadCompact(model, pos, 8);
      const std::uint64_t peerPort = ReadCompact(model, pos, 4);
      if (peerPort > 65535 || address > 0xFFFFFFFFull)
        throw Rt::ArgumentOutOfRangeException("port");
      const auto a = static_cast<std::uint32_t>(address);
      const Os::IpEndPoint point = Os::IpEndPoint::Parse(
          Rt::Format("{0}.{1}.{2}.{3}", a & 0xFFu, (a >> 8) & 0xFFu, (a >> 16) & 0xFFu, a >> 24),
          static_cast<std::uint16_t>(peerPort));
      Post([this, point] { OnP2PCallback(point); });
      break;
    }
    case NetCmd::SyncVarP2P:
      Helper::SyncVarHelper::SyncVarHandler(SyncVarDic(), model.Buffer());
      break;
    case NetCmd::SendFile:
      files_.ReceiveChunk(model.buffer, model.index, model.count);
      break;
    case NetCmd::Download:
      files_.ReceiveAck(model.buffer, model.index, model.count);
      break;
    case NetCmd::QueueUp: {
      std::int32_t pos = model.index;
      const auto total = static_cast<std::int32_t>(ReadCompact(model, pos, 4));
      const auto position = static_cast<std::int32_t>(ReadCompact(model, pos, 4));
      Post([this, total, position] { OnWhenQueuing(total, position); });
      break;
    }
    case NetCmd::QueueCancellation:
      Post([this] { OnQueueCancellation(); });
      break;
    case NetCmd::ServerFull:
      Post([this] { OnServerFull(); });
      break;
    default:
      InvokeInMainThread(model);
      break;
  }
}

// ---- file transfer -----------------------------------------------------------------------

Transfer::FileTransferOptions ClientBase::FileOptions() {
  Transfer::FileTransferOptions options;
  options.DownloadFolderSource = [] { return Config::Config::BasePath() + "/download/"; };
  options.Post = [this](Action action) { Post(std::move(action)); };
  return options;
}

void ClientBase::WireFiles() {
  files_.Send = [this](std::uint8_t cmd, Bytes body) { SendRT(Cmd(cmd), body); };
  files_.OnSendFileProgress = [this](const Share::RTProgress& progress) {
    if (!OnSendFileProgress.Empty()) OnSendFileProgress(progress);
  };
  files_.OnRevdFileProgress = [this](const Share::RTProgress& progress) {
    if (!OnRevdFileProgress.Empty()) OnRevdFileProgress(progress);
  };
  files_.OnDownloadFileHandle = [this](const std::string& fileName) {
    DownloadFileHook hook;
    {
      std::lock_guard lock(stateLock_);
      hook = downloadFileHook_;
    }
    return hook ? hook(fileName) : std::string();
  };
  files_.OnReceiveFileHandle = [this](const Share::FileData& data) {
    ReceiveFileHook hook;
    {
      std::lock_guard lock(stateLock_);
      hook = receiveFileHook_;
    }
    return hook ? hook(data) : true;
  };
}

void ClientBase::OnDownloadFileHandle(DownloadFileHook hook) {
  std::lock_guard lock(stateLock_);
  downloadFileHook_ = std::move(hook);
}

void ClientBase::OnReceiveFileHandle(ReceiveFileHook hook) {
  std::lock_guard lock(stateLock_);
  receiveFileHook_ = std::move(hook);
}

bool ClientBase::SendFile(const std::string& filePath, std::int32_t bufferSize) {
  return files_.SendFile(filePath, bufferSize);
}

void ClientBase::ApplyIdentity(System::Segment& segment) {
  const std::int32_t userId = segment.ReadInt32();
  std::string text = segment.ReadString();
  std::string adapterName;
  bool encrypt = false;
  std::int32_t password = 0;
  std::int32_t serverVersion = Version;
  bool hasRest = segment.Position < segment.Count;
  Bytes token;
  bool hasToken = false;
  if (hasRest) {
    adapterName = segment.ReadString();
    encrypt = segment.ReadByte() == 1;
    password = segment.ReadInt32();
    serverVersion = segment.ReadInt32();
    if (segment.Position < segment.Count) {
      const std::int32_t length = segment.ReadInt32();
      if (length < 0 || length > segment.Count - segment.Position)
        throw Rt::ArgumentOutOfRangeException("count");
      token = segment.Read(length);
      hasToken = true;
    }
  }
  std::shared_ptr<Adapter::ISerializeAdapter> adapter;
  if (!adapterName.empty()) {
    adapter = Adapter::AdapterHelper::CreateSerializeAdapter(adapterName);
    if (!adapter) throw Rt::InvalidOperationException("无法识别的适配器类型:" + adapterName);
    adapter->IsEncrypt = encrypt;
    adapter->Password = password;
  }
  {
    std::lock_guard lock(stateLock_);
    identify_ = text;
    if (hasToken) token_ = std::move(token);
  }
  if (serverVersion != Version) Post([this, serverVersion] { OnUpdateVersion(serverVersion); });
  if (adapter) AddAdapter(Adapter::AdapterType::Serialize, adapter);
  preUserId_.store(userId);
  uid_.store(userId);
}

void ClientBase::InvokeInMainThread(RPCModel model) {
  model.Flush();
  Post([this, model] { OnReceiveDataHandle(model); });
}

void ClientBase::OnSwitchPortInternal(const std::string& newHost, std::uint16_t newPort) {
  Close(true, 1000);
  Connect(newHost, newPort);
}

// ---- requests ----------------------------------------------------------------------------

ClientBase::CallTask ClientBase::Call(Cmd cmd, const std::string& func,
                                      const std::string& callbackFunc, Share::MethodHash func1,
                                      Share::MethodHash callbackFunc1,
                                      std::int32_t timeoutMilliseconds, bool intercept, Pars pars) {
  auto result = std::make_shared<Rt::AsyncResult<RequestTable::Task>>();
  auto task = std::make_shared<Share::RPCModelTask>();
  task->intercept = intercept;
  const auto hook = HooksCopy().rpcTaskRegister;
  const auto entry = hook ? hook(callbackFunc1.value, callbackFunc)
                          : RequestTable::Entry(*this, callbackFunc1.value, callbackFunc);
  // Waiting before the request leaves, so a quick reply finds the task.
  if (entry) {
    RequestTable::Arm(*entry, task, timeoutMilliseconds, Rt::Clock::Current()->TickCount());
    requests_.WaitCall(task, result);
  }
  if (func1.value != 0)
    SendRT(cmd, func1, std::move(pars));
  else
    SendRT(cmd, func, std::move(pars));
  // Nothing can answer a request without an entry.
  if (!entry) result->SetResult(task);
  return result;
}

namespace {
constexpr std::int32_t kCallTimeout = RequestTable::DefaultTimeout;
constexpr Cmd kCallRpc(NetCmd::CallRpc);
constexpr Share::MethodHash kNoHash(0);
}  // namespace

ClientBase::CallTask ClientBase::Call(const std::string& funcAndCb, Pars pars) {
  return Call(kCallRpc, funcAndCb, funcAndCb, kNoHash, kNoHash, kCallTimeout, true,
              std::move(pars));
}
ClientBase::CallTask ClientBase::Call(const std::string& funcAndCb, std::int32_t timeout,
                                      Pars pars) {
  return Call(kCallRpc, funcAndCb, funcAndCb, kNoHash, kNoHash, timeout, true, std::move(pars));
}
ClientBase::CallTask ClientBase::Call(const std::string& funcAndCb, std::int32_t timeout,
                                      bool intercept, Pars pars) {
  return Call(kCallRpc, funcAndCb, funcAndCb, kNoHash, kNoHash, timeout, intercept,
              std::move(pars));
}
ClientBase::CallTask ClientBase::Call(Cmd cmd, const std::string& funcAndCb, std::int32_t timeout,
                                      Pars pars) {
  return Call(cmd, funcAndCb, funcAndCb, kNoHash, kNoHash, timeout, true, std::move(pars));
}
ClientBase::CallTask ClientBase::Call(Cmd cmd, const std::string& funcAndCb, std::int32_t timeout,
                                      bool intercept, Pars pars) {
  return Call(cmd, funcAndCb, funcAndCb, kNoHash, kNoHash, timeout, intercept, std::move(pars));
}
ClientBase::CallTask ClientBase::Call(const std::string& func, const std::string& callbackFunc,
                                      Pars pars) {
  return Call(kCallRpc, func, callbackFunc, kNoHash, kNoHash, kCallTimeout, true, std::move(pars));
}
ClientBase::CallTask ClientBase::Call(const std::string& func, const std::string& callbackFunc,
                                      std::int32_t timeout, Pars pars) {
  return Call(kCallRpc, func, callbackFunc, kNoHash, kNoHash, timeout, true, std::move(pars));
}
ClientBase::CallTask ClientBase::Call(const std::string& func, const std::string& callbackFunc,
                                      std::int32_t timeout, bool intercept, Pars pars) {
  return Call(kCallRpc, func, callbackFunc, kNoHash, kNoHash, timeout, intercept, std::move(pars));
}
ClientBase::CallTask ClientBase::Call(Cmd cmd, const std::string& func,
                                      const std::string& callbackFunc, std::int32_t timeout,
                                      Pars pars) {
  return Call(cmd, func, callbackFunc, kNoHash, kNoHash, timeout, true, std::move(pars));
}
ClientBase::CallTask ClientBase::Call(Cmd cmd, const std::string& func,
                                      const std::string& callbackFunc, std::int32_t timeout,
                                      bool intercept, Pars pars) {
  return Call(cmd, func, callbackFunc, kNoHash, kNoHash, timeout, intercept, std::move(pars));
}
ClientBase::CallTask ClientBase::Call(Share::MethodHash funcAndCb, Pars pars) {
  return Call(kCallRpc, "", "", funcAndCb, funcAndCb, kCallTimeout, true, std::move(pars));
}
ClientBase::CallTask ClientBase::Call(Share::MethodHash funcAndCb, std::int32_t timeout,
                                      Pars pars) {
  return Call(kCallRpc, "", "", funcAndCb, funcAndCb, timeout, true, std::move(pars));
}
ClientBase::CallTask ClientBase::Call(Share::MethodHash funcAndCb, std::int32_t timeout,
                                      bool intercept, Pars pars) {
  return Call(kCallRpc, "", "", funcAndCb, funcAndCb, timeout, intercept, std::move(pars));
}
ClientBase::CallTask ClientBase::Call(Cmd cmd, Share::MethodHash funcAndCb, std::int32_t timeout,
                                      Pars pars) {
  return Call(cmd, "", "", funcAndCb, funcAndCb, timeout, true, std::move(pars));
}
ClientBase::CallTask ClientBase::Call(Cmd cmd, Share::MethodHash funcAndCb, std::int32_t timeout,
                                      bool intercept, Pars pars) {
  return Call(cmd, "", "", funcAndCb, funcAndCb, timeout, intercept, std::move(pars));
}
ClientBase::CallTask ClientBase::Call(Share::MethodHash func, Share::MethodHash callbackFunc,
                                      Pars pars) {
  return Call(kCallRpc, "", "", func, callbackFunc, kCallTimeout, true, std::move(pars));
}
ClientBase::CallTask ClientBase::Call(Share::MethodHash func, Share::MethodHash callbackFunc,
                                      std::int32_t timeout, Pars pars) {
  return Call(kCallRpc, "", "", func, callbackFunc, timeout, true, std::move(pars));
}
ClientBase::CallTask ClientBase::Call(Share::MethodHash func, Share::MethodHash callbackFunc,
                                      std::int32_t timeout, bool intercept, Pars pars) {
  return Call(kCallRpc, "", "", func, callbackFunc, timeout, intercept, std::move(pars));
}
ClientBase::CallTask ClientBase::Call(Cmd cmd, Share::MethodHash func,
                                      Share::MethodHash callbackFunc, std::int32_t timeout,
                                      Pars pars) {
  return Call(cmd, "", "", func, callbackFunc, timeout, true, std::move(pars));
}
ClientBase::CallTask ClientBase::Call(Cmd cmd, Share::MethodHash func,
                                      Share::MethodHash callbackFunc, std::int32_t timeout,
                                      bool intercept, Pars pars) {
  return Call(cmd, "", "", func, callbackFunc, timeout, intercept, std::move(pars));
}

void ClientBase::SendRT(const std::string& func, const std::string& funcCB, Callback callback,
                        Pars pars) {
  SendRT(kCallRpc, func, funcCB, std::move(callback), RequestTable::CallbackTimeout, nullptr,
         std::move(pars));
}
void ClientBase::SendRT(const std::string& func, const std::string& funcCB, Callback callback,
                        std::int32_t timeoutMilliseconds, Pars pars) {
  SendRT(kCallRpc, func, funcCB, std::move(callback), timeoutMilliseconds, nullptr,
         std::move(pars));
}
void ClientBase::SendRT(const std::string& func, const std::string& funcCB, Callback callback,
                        std::int32_t timeoutMilliseconds, Action outTimeAct, Pars pars) {
  SendRT(kCallRpc, func, funcCB, std::move(callback), timeoutMilliseconds, std::move(outTimeAct),
         std::move(pars));
}
void ClientBase::SendRT(Cmd cmd, const std::string& func, const std::string& funcCB,
                        Callback callback, std::int32_t timeoutMilliseconds, Action outTimeAct,
                        Pars pars) {
  SendRT(RPCModel(cmd.value, func, std::move(pars), true, true), funcCB, 0, std::move(callback),
         timeoutMilliseconds, std::move(outTimeAct));
}
void ClientBase::SendRT(Share::MethodHash func, Share::MethodHash funcCB, Callback callback,
                        Pars pars) {
  SendRT(kCallRpc, func, funcCB, std::move(callback), RequestTable::CallbackTimeout, nullptr,
         std::move(pars));
}
void ClientBase::SendRT(Share::MethodHash func, Share::MethodHash funcCB, Callback callback,
                        std::int32_t timeoutMilliseconds, Pars pars) {
  SendRT(kCallRpc, func, funcCB, std::move(callback), timeoutMilliseconds, nullptr,
         std::move(pars));
}
void ClientBase::SendRT(Share::MethodHash func, Share::MethodHash funcCB, Callback callback,
                        std::int32_t timeoutMilliseconds, Action outTimeAct, Pars pars) {
  SendRT(kCallRpc, func, funcCB, std::move(callback), timeoutMilliseconds, std::move(outTimeAct),
         std::move(pars));
}
void ClientBase::SendRT(Cmd cmd, Share::MethodHash func, Share::MethodHash funcCB,
                        Callback callback, std::int32_t timeoutMilliseconds, Action outTimeAct,
                        Pars pars) {
  SendRT(RPCModel(cmd.value, std::string(), std::move(pars), true, true, func.value), std::string(),
         funcCB.value, std::move(callback), timeoutMilliseconds, std::move(outTimeAct));
}

void ClientBase::SendRT(RPCModel model, const std::string& cb, std::uint16_t cb1, Callback callback,
                        std::int32_t timeoutMilliseconds, Action outTimeAct) {
  if (!Connected()) return;
  const auto queue = RtRpcModels();
  if (queue->Count() >= LimitQueueCount.load()) {
    NDebug::LogError("数据缓存列表超出限制!");
    return;
  }
  auto task = std::make_shared<Share::RPCModelTask>();
  task->callback = std::move(callback);
  // Waiting before the request leaves, so a quick reply finds the task.
  RequestTable::Arm(*RequestTable::Entry(*this, cb1, cb), task, timeoutMilliseconds,
                    Rt::Clock::Current()->TickCount());
  if (outTimeAct) requests_.WaitTimeout(task, std::move(outTimeAct));
  queue->Enqueue(std::move(model));
}

}  // namespace Net::Client
