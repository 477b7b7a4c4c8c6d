// The stream transport of the client: TCP frames instead of the datagram
// head, a bare identity hello (the previous user id, then the reconnect
// token when one is held) as the first bytes of each connection, and the
// reassembly of frames cut across received chunks. The connect and the
// identity wait are each bounded at 8,000 ms on the injectable clock.
//
// A frame leaves whole or not at all: one that meets a full socket is
// dropped (logged), and one the socket took only in part is finished before
// any later frame, so the peer's stream never holds a torn frame.
//
// Threads: as ClientBase. The connect steps run on a pool worker; frames
// are written under one lock by whichever thread sends (the send event,
// Close, a load-test worker); the reassembly state belongs to the receiving
// thread of the connection.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>

#include "network/client/ClientBase.h"
#include "network/wire/TcpStreamState.h"
#include "platform/os/TcpSocket.h"

namespace Net::Client {

class TcpClientTest;

class TcpClient : public ClientBase {
 public:
  TcpClient();
  explicit TcpClient(bool useVentorThread);
  ~TcpClient() override;

  // The connected stream socket; none before connecting and after closing.
  std::shared_ptr<Os::TcpSocket> Client() const;
  // One given here is what Connect then checks instead of opening its own.
  void Client(std::shared_ptr<Os::TcpSocket> socket) { SetSocket(std::move(socket)); }
  void Close(bool await = true, std::int32_t millisecondsTimeout = 1000) override;

  // The load test: clientLen test clients against ip:port, each sending
  // dataLen zero bytes every millisecondsTimeout ms; onInit sees each client
  // before it connects, fpsAct the list once a second, adapter is plugged
  // into each. Runs in the background until the source is cancelled.
  static std::stop_source Testing(
      const std::string& ip, std::int32_t port, std::int32_t clientLen, std::int32_t dataLen,
      std::int32_t millisecondsTimeout = 1000, std::function<void(TcpClientTest&)> onInit = {},
      std::function<void(const std::vector<std::shared_ptr<TcpClientTest>>&)> fpsAct = {},
      std::shared_ptr<Adapter::IAdapter> adapter = {});

 protected:
  ConnectTask ConnectResult(const std::string& host, std::int32_t port, std::int32_t localPort,
                            ResultAction result) override;
  bool HeartHandler() override;
  void SendDataHandle(Queue& queue, bool reliable) override;
  void SendRTDataHandle() override;
  void SendByteData(const Bytes& buffer, bool reliable) override;
  void Receive(bool isSleep) override;
  bool HasSocket() const override { return Client() != nullptr; }
  void CloseSocket() override;
  const Rt::Type* SelfType() const override;

  // The hello: compact PreUserId, then (uid held and a token kept) the
  // token as a byte array.
  Bytes Hello() const;
  // Opens, binds (localPort other than -1), connects within 8,000 ms on the
  // clock (Close ends the wait) and stores the socket; reassembly and the
  // frame writer start empty. Throws on failure, the socket dropped.
  void OpenSocket(const std::string& host, std::int32_t port, std::int32_t localPort);
  // Reads one received chunk (Position to Count) as TCP frames; the chunk
  // may be replaced, and the caller returns it to the pool.
  void ResolveChunk(System::SegmentPtr& chunk);
  // Puts one frame on the socket whole (see the header note).
  void WriteFrame(const Bytes& frame, bool reliable);

 private:
  bool ConnectSteps(const std::string& host, std::int32_t port, std::int32_t localPort);
  // Sends what is left of a partly sent frame; false while some remains.
  bool FlushPendingLocked(Os::TcpSocket& socket);
  void SetSocket(std::shared_ptr<Os::TcpSocket> socket);

  mutable std::mutex socketLock_;
  std::shared_ptr<Os::TcpSocket> socket_;
  std::mutex sendLock_;  // pending_, pendingAt_ and the order of frames
  Bytes pending_;
  std::size_t pendingAt_ = 0;
  Wire::TcpStreamState stream_;
};

}  // namespace Net::Client

NET_TYPE(Net::Client::TcpClient, "Net.Client.TcpClient") {
  b.Class().Base<Net::Client::ClientBase>();
}
