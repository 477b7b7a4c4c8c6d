// The load test's UDP client: threadless (the harness's worker calls
// Update), connected at once without waiting for its user id, and counting
// received raw messages and operation lists in fps for the once-a-second
// report.
//
// Threads: one worker drives a client; the reporting task reads and resets
// its counters (atomics) once a second.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "network/client/LoadTest.h"
#include "network/client/UdpClient.h"

namespace Net::Client {

class UdpClientTest : public UdpClient {
 public:
  UdpClientTest();

  std::atomic<std::int32_t> fps{0};
  std::int32_t revdSize() const { return receiveCount.load(); }
  std::int32_t sendSize() const { return sendCount.load(); }
  std::int32_t sendNum() const { return sendAmount.load(); }
  std::int32_t revdNum() const { return receiveAmount.load(); }
  std::int32_t resolveNum() const { return receiveAmount.load(); }
  // "uid:{0} conv:{1}".
  std::string ToString() const;

  using UdpClient::NetworkFlowHandler;
  // When connected: receive what waits, flush the queues, tick.
  void Update();

  static std::shared_ptr<LoadTest<UdpClientTest>> StartTesting(
      const std::string& ip, std::int32_t port, std::int32_t clientLen, std::int32_t dataLen,
      std::int32_t millisecondsTimeout, std::function<void(UdpClientTest&)> onInit,
      std::function<void(const std::vector<std::shared_ptr<UdpClientTest>>&)> fpsAct,
      std::shared_ptr<Adapter::IAdapter> adapter);

 protected:
  ConnectTask ConnectResult(const std::string& host, std::int32_t port, std::int32_t localPort,
                            ResultAction result) override;
  void StartupThread() override {}
  void SendByteData(const Bytes& buffer, bool reliable) override;
  const Rt::Type* SelfType() const override;
};

}  // namespace Net::Client

NET_TYPE(Net::Client::UdpClientTest, "Net.Client.UdpClientTest") {
  b.Class().Base<Net::Client::UdpClient>();
}
