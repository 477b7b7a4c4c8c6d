/*
 * Drives many UDP clients from shared worker loops to put load on a server. StartTesting packs its
 * arguments into options and supplies the loop that a worker runs over its block of clients. On
 * each pass the loop queues an operation for the clients when the interval has elapsed, then calls
 * Update, which does the receiving and sending that a client thread would otherwise do.
 * ConnectResult must have run first, because Update does nothing until the client is marked
 * connected.
 */
#include "network/client/UdpClientTest.h"

#include <chrono>
#include <thread>

#include "core/log/NDebug.h"
#include "network/share/NetCmd.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/TickCount.h"

namespace Net::Client {

UdpClientTest::UdpClientTest() {
  OnReceiveDataHandle.Add([this](const Share::RPCModel&) { fps.fetch_add(1); });
  // A list counts as one however many operations it carries, so fps measures received messages and
  // not operations.
  OnOperationSync.Add([this](const Share::OperationList&) { fps.fetch_add(1); });
}

const Rt::Type* UdpClientTest::SelfType() const { return Rt::TypeOf<UdpClientTest>(); }

std::string UdpClientTest::ToString() const {
  return Rt::FormatNoThrow("uid:{0} conv:{1}", UID(), Connected());
}

ClientBase::ConnectTask UdpClientTest::ConnectResult(const std::string& host_, std::int32_t port_,
                                                     std::int32_t localPort_, ResultAction result) {
  auto socket = std::make_shared<Os::UdpSocket>();
  ClientBase::Client(socket);
  localPort.store(localPort_);
  // Connecting a datagram socket only fixes its peer and exchanges no packets, so success here
  // does not show that a server is listening.
  socket->Connect(Os::IpEndPoint::Parse(host_, static_cast<std::uint16_t>(port_)));
  // A blocking read would stall the worker and with it the other clients of its block.
  socket->SetNonBlocking(true);
  // An empty Connect message is queued and flushed at once, so the server hears from this client
  // before the load begins. No answer is awaited: the callback and the returned task both report
  // true straight away.
  RpcModels()->Enqueue(Share::RPCModel(Share::NetCmd::Connect, System::MakeSharedBytes(Bytes())));
  SendDirect();
  SetConnected(true);
  if (result) result(true);
  auto task = std::make_shared<Rt::AsyncResult<bool>>();
  task->SetResult(true);
  return task;
}

// sendCount adds up bytes while sendAmount counts calls, one datagram each. The reliable flag
// makes no difference here.
void UdpClientTest::SendByteData(const Bytes& buffer, bool) {
  sendCount.fetch_add(static_cast<std::int32_t>(buffer.size()));
  sendAmount.fetch_add(1);
  if (const auto socket = ClientBase::Client())
    socket->Send(buffer.data(), static_cast<int>(buffer.size()));
}

void UdpClientTest::Update() {
  if (!Connected()) return;
  Receive(false);
  SendDirect();
  NetworkTick();
}

std::shared_ptr<LoadTest<UdpClientTest>> UdpClientTest::StartTesting(
    const std::string& ip, std::int32_t port_, std::int32_t clientLen, std::int32_t dataLen,
    std::int32_t millisecondsTimeout, std::function<void(UdpClientTest&)> onInit,
    std::function<void(const std::vector<std::shared_ptr<UdpClientTest>>&)> fpsAct,
    std::shared_ptr<Adapter::IAdapter> adapter) {
  LoadTest<UdpClientTest>::Options options;
  options.ip = ip;
  options.port = port_;
  options.clientLen = clientLen;
  options.dataLen = dataLen;
  options.millisecondsTimeout = millisecondsTimeout;
  options.onInit = std::move(onInit);
  options.fpsAct = std::move(fpsAct);
  options.adapter = std::move(adapter);
  return LoadTest<UdpClientTest>::Start(
      std::move(options), [](const auto& block, const System::SharedBytes& data,
                             std::int32_t interval, std::stop_token stop) {
        const auto clock = Rt::Clock::Current();
        std::uint32_t last = clock->TickCount();
        while (!stop.stop_requested()) {
          const std::uint32_t now = clock->TickCount();
          // The unsigned sum may wrap, which TickReached is there to handle. Since last becomes
          // now, a late pass shifts the schedule: with an interval of 1000, a pass at 6004 makes
          // the next one due at 7004.
          const bool due = Rt::TickReached(now, last + static_cast<std::uint32_t>(interval));
          if (due) last = now;
          for (const auto& client : block) {
            // Caught per client, so one failing client neither ends the worker nor keeps the rest
            // of the block from being updated.
            try {
              if (due) client->AddOperation(Share::Operation(3, data));
              client->Update();
            } catch (const std::exception& e) {
              Event::NDebug::LogError(Rt::Describe(e));
            }
          }
          // Yielding instead of sleeping keeps the receive delay short, at the price of a worker
          // that polls continuously.
          std::this_thread::yield();
        }
      });
}

}  // namespace Net::Client
