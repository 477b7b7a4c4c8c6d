// Test helpers of the io tests: a fixture over each completion-queue
// backend (skipped where it cannot start), named in the test's full name,
// and a connected TCP pair on loopback.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/os/CompletionQueue.h"
#include "platform/os/IpEndPoint.h"
#include "platform/os/SocketException.h"
#include "platform/os/TcpListener.h"
#include "platform/os/TcpSocket.h"

namespace Net::Test {

class CompletionQueueFixture : public ::testing::TestWithParam<Net::Os::IoBackend> {
 protected:
  void SetUp() override {
    try {
      queue_ = Net::Os::CompletionQueue::Create(GetParam(), 64);
    } catch (const Net::Os::SocketException& e) {
      GTEST_SKIP() << "backend cannot start here: " << e.what();
    }
    ASSERT_EQ(queue_->Backend(), GetParam());
  }

  std::unique_ptr<Net::Os::CompletionQueue> queue_;
};

inline const auto kBothBackends =
    ::testing::Values(Net::Os::IoBackend::Uring, Net::Os::IoBackend::Epoll);

inline std::string BackendName(const ::testing::TestParamInfo<Net::Os::IoBackend>& param) {
  return param.param == Net::Os::IoBackend::Uring ? "Uring" : "Epoll";
}

// A listener with one accepted connection.
struct TcpPair {
  Net::Os::TcpListener listener{Net::Os::IpEndPoint::Loopback(0)};
  Net::Os::TcpSocket client;
  Net::Os::TcpSocket server = Connect();

 private:
  Net::Os::TcpSocket Connect() {
    client.Connect(listener.LocalEndPoint());
    listener.Poll(10'000'000);
    return listener.Accept();
  }
};

}  // namespace Net::Test
