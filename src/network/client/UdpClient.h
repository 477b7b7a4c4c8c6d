// The datagram transport of the client: the client core with a reliable-UDP
// kernel as its reliable channel. Kernel packets leave as unreliable raw
// records of command 15; the kernel's settings (MTU, RTO, MTPS,
// FlowControl) and progress events are the client's, and the MTU also bounds
// the unreliable batches.
//
// Threads: as ClientBase; the kernel takes its own lock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "network/client/ClientBase.h"

namespace Net::Client {

class UdpClientTest;

class UdpClient : public ClientBase {
 public:
  UdpClient();
  explicit UdpClient(bool useVentorThread);

  std::int32_t MTU() const override;
  void MTU(std::int32_t value) override;
  std::int32_t RTO() const override;
  void RTO(std::int32_t value) override;
  std::int32_t MTPS() const override;
  void MTPS(std::int32_t value) override;
  Share::FlowControlMode FlowControl() const override;
  void FlowControl(Share::FlowControlMode value) override;
  ProgressHandler OnRevdRTProgress() const override;
  void OnRevdRTProgress(ProgressHandler hook) override;
  ProgressHandler OnSendRTProgress() const override;
  void OnSendRTProgress(ProgressHandler hook) override;

  // Asks the server for the address of player uid (answered through
  // OnP2PCallback).
  void GetP2P(std::int32_t uid);

  // The load test over datagrams (see TcpClient::Testing).
  static std::stop_source Testing(
      const std::string& ip, std::int32_t port, std::int32_t clientLen, std::int32_t dataLen,
      std::int32_t millisecondsTimeout = 1000, std::function<void(UdpClientTest&)> onInit = {},
      std::function<void(const std::vector<std::shared_ptr<UdpClientTest>>&)> fpsAct = {},
      std::shared_ptr<Adapter::IAdapter> adapter = {});

 protected:
  const Rt::Type* SelfType() const override;

 private:
  std::shared_ptr<Share::ILumo> kernel_;
};

}  // namespace Net::Client

NET_TYPE(Net::Client::UdpClient, "Net.Client.UdpClient") {
  b.Class().Base<Net::Client::ClientBase>();
}
