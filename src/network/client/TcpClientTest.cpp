#include "network/client/TcpClientTest.h"

#include "core/log/NDebug.h"
#include "core/stream/BufferPool.h"
#include "core/timing/TimerTick.h"
#include "network/share/NetCmd.h"
#include "platform/os/SocketException.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Format.h"

namespace Net::Client {

TcpClientTest::TcpClientTest() {
  OnReceiveDataHandle.Add([this](const Share::RPCModel&) { fps.fetch_add(1); });
  OnOperationSync.Add([this](const Share::OperationList&) { fps.fetch_add(1); });
}

const Rt::Type* TcpClientTest::SelfType() const { return Rt::TypeOf<TcpClientTest>(); }

std::string TcpClientTest::ToString() const {
  return Rt::FormatNoThrow("uid:{0} conv:{1}", UID(), Connected());
}

ClientBase::ConnectTask TcpClientTest::ConnectResult(const std::string& host_, std::int32_t port_,
                                                     std::int32_t localPort_, ResultAction) {
  OpenSocket(host_, port_, localPort_);
  const Bytes hello = Hello();
  Client()->SendAll(hello.data(), static_cast<int>(hello.size()));
  SetConnected(true);
  auto task = std::make_shared<Rt::AsyncResult<bool>>();
  task->SetResult(Connected());
  return task;
}

void TcpClientTest::SendByteData(const Bytes& buffer, bool reliable) {
  sendCount.fetch_add(static_cast<std::int32_t>(buffer.size()));
  sendAmount.fetch_add(1);
  WriteFrame(buffer, reliable);
}

void TcpClientTest::WorkerStep(bool due, const Bytes& data) {
  const auto socket = Client();
  if (!socket || !socket->IsOpen() || !Connected()) return;
  if (socket->Poll(false, 0)) {
    System::SegmentPtr chunk = System::BufferPool::Take(65535);
    int n = -1;
    try {
      n = socket->Receive(chunk->Buffer->data(), 65535);
    } catch (const Os::SocketException&) {
      n = -1;
    }
    try {
      if (n > 0) {
        chunk->Position = 0;
        chunk->Count = n;
        ResolveChunk(chunk);
      }
    } catch (...) {
      System::BufferPool::Push(chunk);
      throw;
    }
    System::BufferPool::Push(chunk);
  }
  if (due) {
    SendRT(Cmd(Share::NetCmd::Local), data);
    SendDirect();
  }
  NetworkTick();
}

std::shared_ptr<LoadTest<TcpClientTest>> TcpClientTest::StartTesting(
    const std::string& ip, std::int32_t port_, std::int32_t clientLen, std::int32_t dataLen,
    std::int32_t millisecondsTimeout, std::function<void(TcpClientTest&)> onInit,
    std::function<void(const std::vector<std::shared_ptr<TcpClientTest>>&)> fpsAct,
    std::shared_ptr<Adapter::IAdapter> adapter) {
  LoadTest<TcpClientTest>::Options options;
  options.ip = ip;
  options.port = port_;
  options.clientLen = clientLen;
  options.dataLen = dataLen;
  options.millisecondsTimeout = millisecondsTimeout;
  options.onInit = std::move(onInit);
  options.fpsAct = std::move(fpsAct);
  options.adapter = std::move(adapter);
  options.endOnConnectFailure = true;
  return LoadTest<TcpClientTest>::Start(
      std::move(options), [](const auto& block, const System::SharedBytes& data,
                             std::int32_t interval, std::stop_token stop) {
        Event::TimerTick pacer;
        const auto clock = Rt::Clock::Current();
        while (!stop.stop_requested()) {
          const bool due =
              pacer.CheckTimeout(clock->TickCount(), static_cast<std::uint32_t>(interval), true);
          for (const auto& client : block) {
            try {
              client->WorkerStep(due, *data);
            } catch (const std::exception& e) {
              Event::NDebug::LogError(Rt::Describe(e));
            }
          }
        }
      });
}

}  // namespace Net::Client
