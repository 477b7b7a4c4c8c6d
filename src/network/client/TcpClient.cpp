#include "network/client/TcpClient.h"

#include <cerrno>
#include <chrono>
#include <thread>

#include "core/log/NDebug.h"
#include "core/stream/BufferPool.h"
#include "network/client/LoadTest.h"
#include "network/client/TcpClientTest.h"
#include "network/share/NetCmd.h"
#include "platform/os/SocketException.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/TickCount.h"

namespace Net::Client {
namespace {

using Event::NDebug;
using Share::NetCmd;

constexpr std::int32_t kChunk = 65535;
constexpr std::uint32_t kConnectBound = 8000;

}  // namespace

TcpClient::TcpClient() : ClientBase(Wire::Framing::Transport::Tcp) {
  HeartInterval.store(600000);
  HeartLimit.store(2);
  Framing().hooks().revdProgress = [this](const Share::RTProgress& progress) {
    if (auto hook = OnRevdRTProgress()) InvokeInMainThread([hook, progress] { hook(progress); });
  };
}

TcpClient::TcpClient(bool useVentorThread) : TcpClient() { UseVentorThread = useVentorThread; }

TcpClient::~TcpClient() {
  // Closed here, while the stream transport's steps still exist.
  if (IsOpenClient() || HasSocket()) Close(true, 1000);
}

const Rt::Type* TcpClient::SelfType() const { return Rt::TypeOf<TcpClient>(); }

std::shared_ptr<Os::TcpSocket> TcpClient::Client() const {
  std::lock_guard lock(socketLock_);
  return socket_;
}

void TcpClient::SetSocket(std::shared_ptr<Os::TcpSocket> socket) {
  {
    // What is left of a frame belongs to the old connection's stream.
    std::lock_guard lock(sendLock_);
    pending_.clear();
    pendingAt_ = 0;
  }
  std::lock_guard lock(socketLock_);
  socket_ = std::move(socket);
}

void TcpClient::CloseSocket() {
  std::shared_ptr<Os::TcpSocket> socket;
  {
    std::lock_guard lock(socketLock_);
    socket.swap(socket_);
  }
  {
    std::lock_guard lock(sendLock_);
    pending_.clear();
    pendingAt_ = 0;
    if (socket) socket->Close();
  }
}

ClientBase::Bytes TcpClient::Hello() const {
  System::SegmentPtr segment = System::BufferPool::Take();
  const std::int32_t uid = PreUserId();
  segment->Write(uid);
  const Bytes token = ReconnectToken();
  if (uid != 0 && !token.empty()) segment->Write(token);
  Bytes hello = segment->ToArray(false, false);
  System::BufferPool::Push(segment);
  return hello;
}

void TcpClient::OpenSocket(const std::string& host_, std::int32_t port_, std::int32_t localPort_) {
  auto socket = std::make_shared<Os::TcpSocket>();
  SetSocket(socket);
  localPort.store(localPort_);
  try {
    socket->SetNoDelay(true);
    if (localPort_ != -1) socket->Bind(Os::IpEndPoint{0, static_cast<std::uint16_t>(localPort_)});
    const Os::IpEndPoint remote = Os::IpEndPoint::Parse(host_, static_cast<std::uint16_t>(port_));
    // Non-blocking from here on: a server that never accepts (a full
    // backlog) would otherwise hold the connect for minutes.
    if (!socket->BeginConnect(remote)) {
      const auto clock = Rt::Clock::Current();
      const std::uint32_t start = clock->TickCount();
      while (!socket->Poll(true, 1000)) {
        if (!IsOpenClient()) throw Rt::Exception("客户端调用Close!");
        if (Rt::TickReached(clock->TickCount(), start + kConnectBound))
          throw Os::SocketException(ETIMEDOUT, "connect " + remote.ToString());
      }
      socket->FinishConnect();
    }
  } catch (...) {
    CloseSocket();
    throw;
  }
  // Every connection's stream starts at a frame boundary.
  stream_ = Wire::TcpStreamState();
}

ClientBase::ConnectTask TcpClient::ConnectResult(const std::string& host_, std::int32_t port_,
                                                 std::int32_t localPort_, ResultAction result) {
  return RunConnectLoop(
      [this, host_, port_, localPort_] { return ConnectSteps(host_, port_, localPort_); },
      std::move(result));
}

bool TcpClient::ConnectSteps(const std::string& host_, std::int32_t port_,
                             std::int32_t localPort_) {
  try {
    OpenSocket(host_, port_, localPort_);
    ClearIdentityFailure();
    const Bytes hello = Hello();
    const auto socket = Client();
    if (!socket) throw Rt::Exception("客户端调用Close!");
    socket->SendAll(hello.data(), static_cast<int>(hello.size()));
    const auto clock = Rt::Clock::Current();
    const std::uint32_t start = clock->TickCount();
    while (UID() == 0) {
      Receive(true);
      if (const std::string failure = IdentityFailure(); !failure.empty())
        throw Rt::Exception(failure);
      if (Rt::TickReached(clock->TickCount(), start + kConnectBound))
        throw Rt::Exception("uid赋值失败!连接超时处理");
      if (!IsOpenClient()) throw Rt::Exception("客户端调用Close!");
    }
    StartupThread();
    return true;
  } catch (const std::exception& e) {
    NDebug::LogError("连接错误:" + Rt::Describe(e));
    SetConnected(false);
    CloseSocket();
    return false;
  }
}

bool TcpClient::HeartHandler() {
  try {
    const std::int32_t h = heart_.fetch_add(1) + 1;
    if (h > HeartLimit.load()) {
      // Loss is found by the socket; the heartbeat only keeps it busy.
      if (Connected())
        Send(Cmd(NetCmd::SendHeartbeat), Bytes());
      else
        Reconnection();
    }
  } catch (...) {
  }
  return IsOpenClient() && CurrReconnect() < ReconnectCount.load();
}

void TcpClient::SendDataHandle(Queue& queue, bool reliable) {
  {
    // Each send tick finishes a partly sent frame, queued messages or not.
    std::lock_guard lock(sendLock_);
    if (const auto socket = Client()) FlushPendingLocked(*socket);
  }
  ClientBase::SendDataHandle(queue, reliable);
}

void TcpClient::SendRTDataHandle() { ClientBase::SendDataHandle(*RtRpcModels(), true); }

void TcpClient::SendByteData(const Bytes& buffer, bool reliable) {
  sendCount.fetch_add(static_cast<std::int32_t>(buffer.size()));
  sendAmount.fetch_add(1);
  WriteFrame(buffer, reliable);
}

bool TcpClient::FlushPendingLocked(Os::TcpSocket& socket) {
  while (pendingAt_ < pending_.size()) {
    const int sent =
        socket.Send(pending_.data() + pendingAt_, static_cast<int>(pending_.size() - pendingAt_));
    if (sent <= 0) return false;
    pendingAt_ += static_cast<std::size_t>(sent);
  }
  pending_.clear();
  pendingAt_ = 0;
  return true;
}

void TcpClient::WriteFrame(const Bytes& frame, bool reliable) {
  {
    std::lock_guard lock(sendLock_);
    const auto socket = Client();
    if (!socket || !socket->IsOpen() || frame.empty()) return;
    int sent = -1;
    if (FlushPendingLocked(*socket) && socket->Poll(true, 1))
      sent = socket->Send(frame.data(), static_cast<int>(frame.size()));
    if (sent < 0) {
      NDebug::LogError("缓冲区已满,等待接收中!");
      return;
    }
    if (sent > 0) {
      if (static_cast<std::size_t>(sent) < frame.size()) {
        pending_.assign(frame.begin() + sent, frame.end());
        pendingAt_ = 0;
      }
      return;
    }
  }
  OnSendErrorHandle(frame, reliable);
}

void TcpClient::ResolveChunk(System::SegmentPtr& chunk) {
  heart_.store(0);
  Framing().ResolveBuffer(stream_, chunk);
}

void TcpClient::Receive(bool isSleep) {
  const auto socket = Client();
  if (!socket || !socket->IsOpen()) {
    if (isSleep) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return;
  }
  if (!socket->Poll(false, isSleep ? 1000 : 1)) return;
  System::SegmentPtr chunk = System::BufferPool::Take(kChunk);
  int n = 0;
  try {
    n = socket->Receive(chunk->Buffer->data(), kChunk);
  } catch (const Os::SocketException&) {
    n = 0;
  }
  if (n < 0) {  // woken without data
    System::BufferPool::Push(chunk);
    return;
  }
  if (n == 0) {
    System::BufferPool::Push(chunk);
    if (Connected() && IsOpenClient()) {
      SetState(Share::NetworkState::ConnectLost);
      SetConnected(false);
      SetHeartInterval(ReconnectInterval.load());
      InvokeInMainThread([this] { OnConnectLostHandle(); });
    }
    return;
  }
  receiveAmount.fetch_add(1);
  receiveCount.fetch_add(n);
  chunk->Position = 0;
  chunk->Count = n;
  try {
    ResolveChunk(chunk);
  } catch (...) {
    System::BufferPool::Push(chunk);
    throw;
  }
  revdLoopNum.fetch_add(1);
  System::BufferPool::Push(chunk);
}

void TcpClient::Close(bool await, std::int32_t millisecondsTimeout) {
  // Taken by the reliable queue only while connected, in any state.
  SendRT(Cmd(NetCmd::Disconnect), Bytes());
  try {
    SendDirect();
  } catch (const std::exception& e) {
    NDebug::LogError(Rt::Describe(e));
  }
  CloseClient(await, millisecondsTimeout, false, "客户端已关闭！");
  // The threads have stopped: the reassembly state is free to drop.
  stream_.Reset();
}

std::stop_source TcpClient::Testing(
    const std::string& ip, std::int32_t port_, std::int32_t clientLen, std::int32_t dataLen,
    std::int32_t millisecondsTimeout, std::function<void(TcpClientTest&)> onInit,
    std::function<void(const std::vector<std::shared_ptr<TcpClientTest>>&)> fpsAct,
    std::shared_ptr<Adapter::IAdapter> adapter) {
  return TcpClientTest::StartTesting(ip, port_, clientLen, dataLen, millisecondsTimeout,
                                     std::move(onInit), std::move(fpsAct), std::move(adapter))
      ->Source();
}

}  // namespace Net::Client
