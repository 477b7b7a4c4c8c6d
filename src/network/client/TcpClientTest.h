// The load test's TCP client: threadless (the harness's worker receives,
// sends and ticks it), connected without waiting for its user id, and
// counting received raw messages and operation lists in fps for the
// once-a-second report.
//
// Threads: one worker drives a client; the reporting task reads and resets
// its counters (atomics) once a second.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "network/client/LoadTest.h"
#include "network/client/TcpClient.h"

namespace Net::Client {

class TcpClientTest : public TcpClient {
 public:
  TcpClientTest();

  std::atomic<std::int32_t> fps{0};
  std::int32_t revdSize() const { return receiveCount.load(); }
  std::int32_t sendSize() const { return sendCount.load(); }
  std::int32_t sendNum() const { return sendAmount.load(); }
  std::int32_t revdNum() const { return receiveAmount.load(); }
  std::int32_t resolveNum() const { return receiveAmount.load(); }
  // "uid:{0} conv:{1}".
  std::string ToString() const;

  using TcpClient::NetworkFlowHandler;
  // One worker pass: what has arrived (read past the counted receive path),
  // the due send of data as a Local reliable message, then the tick.
  void WorkerStep(bool due, const Bytes& data);

  static std::shared_ptr<LoadTest<TcpClientTest>> StartTesting(
      const std::string& ip, std::int32_t port, std::int32_t clientLen, std::int32_t dataLen,
      std::int32_t millisecondsTimeout, std::function<void(TcpClientTest&)> onInit,
      std::function<void(const std::vector<std::shared_ptr<TcpClientTest>>&)> fpsAct,
      std::shared_ptr<Adapter::IAdapter> adapter);

 protected:
  // Connects on the calling thread and sends the hello; throws on failure.
  ConnectTask ConnectResult(const std::string& host, std::int32_t port, std::int32_t localPort,
                            ResultAction result) override;
  void StartupThread() override {}
  void SendByteData(const Bytes& buffer, bool reliable) override;
  const Rt::Type* SelfType() const override;
};

}  // namespace Net::Client

NET_TYPE(Net::Client::TcpClientTest, "Net.Client.TcpClientTest") {
  b.Class().Base<Net::Client::TcpClient>();
}
