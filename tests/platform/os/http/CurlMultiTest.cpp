#include "platform/os/CurlMulti.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/CurlTransfer.h"
#include "platform/runtime/Exceptions.h"
#include "support/TempFolder.h"
#include "support/TestHttpServer.h"

namespace {

using Net::Os::CurlMulti;
using Net::Os::CurlTransfer;
using Net::Test::PathFault;
using Net::Test::TestHttpServer;

std::string Pattern(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + (i * 7) % 26);
  return s;
}

class CurlMultiTest : public ::testing::Test {
 protected:
  void SetUp() override { server_ = std::make_unique<TestHttpServer>(root_.Path()); }
  void TearDown() override { server_.reset(); }
  void Write(const std::string& name, const std::string& content) { root_.Write(name, content); }
  // Steps the multi until every transfer is done, bounded in time.
  static bool RunAll(CurlMulti& multi, const std::vector<CurlTransfer*>& transfers) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto allDone = [&] {
      for (auto* t : transfers)
        if (!t->Done()) return false;
      return true;
    };
    while (!allDone() && std::chrono::steady_clock::now() < deadline) {
      multi.Poll(20);
      multi.Perform();
    }
    return allDone();
  }

  Net::Test::TempFolder root_{"curl"};
  std::unique_ptr<TestHttpServer> server_;
};

TEST_F(CurlMultiTest, GetReturnsBodyStatusAndHeadersOfTheFinalResponse) {
  const std::string content = Pattern(300000);
  Write("a.bin", content);
  CurlMulti multi;
  CurlTransfer transfer(server_->Url("a.bin"), "GET");
  transfer.SetHeader("X-Probe", "one");
  transfer.SetHeader("x-probe", "two");  // replaces, names compare without case
  multi.Add(transfer);
  ASSERT_TRUE(RunAll(multi, {&transfer}));
  EXPECT_EQ(transfer.CurlCode(), 0);
  EXPECT_TRUE(transfer.ErrorText().empty());
  EXPECT_EQ(transfer.StatusCode(), 200);
  EXPECT_EQ(transfer.StatusReason(), "OK");
  EXPECT_EQ(transfer.StatusProtocol(), "HTTP/1.1");
  EXPECT_TRUE(transfer.HeadersComplete());
  EXPECT_EQ(transfer.ResponseHeader("content-length"), std::to_string(content.size()));
  EXPECT_EQ(std::string(transfer.Body().begin(), transfer.Body().end()), content);
  auto requests = server_->RequestsFor("/a.bin");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Header("X-Probe"), "two");
}

TEST_F(CurlMultiTest, PostSendsTheRawBodyWithoutInventedHeaders) {
  server_->SetResponse("POST", "/api", 200, "{\"ok\":true}");
  CurlMulti multi;
  const std::string body(5000, 'x');  // large enough that libcurl would ask for 100-continue
  CurlTransfer withBody(server_->Url("api"), "POST");
  withBody.SetBody(std::vector<std::uint8_t>(body.begin(), body.end()));
  withBody.SetHeader("Content-Type", "application/json");
  CurlTransfer empty(server_->Url("api"), "POST");
  multi.Add(withBody);
  multi.Add(empty);
  ASSERT_TRUE(RunAll(multi, {&withBody, &empty}));
  auto requests = server_->RequestsFor("/api");
  ASSERT_EQ(requests.size(), 2u);
  for (const auto& r : requests) {
    SCOPED_TRACE(r.body.size());
    EXPECT_EQ(r.method, "POST");
    EXPECT_TRUE(r.Header("Expect").empty());
    if (r.body.empty()) {
      EXPECT_TRUE(r.Header("Content-Type").empty());
    } else {
      EXPECT_EQ(r.body, body);
      EXPECT_EQ(r.Header("Content-Type"), "application/json");
    }
  }
  EXPECT_EQ(std::string(withBody.Body().begin(), withBody.Body().end()), "{\"ok\":true}");
}

TEST_F(CurlMultiTest, FailuresCarryCurlCodeAndText) {
  Write("cut.bin", Pattern(200000));
  server_->SetFault("/cut.bin", PathFault{.cutAfter = 1000});
  CurlMulti multi;
  CurlTransfer cut(server_->Url("cut.bin"), "GET");
  CurlTransfer missing(server_->Url("missing.bin"), "GET");
  CurlTransfer refused("http://127.0.0.1:1/x", "GET");
  multi.Add(cut);
  multi.Add(missing);
  multi.Add(refused);
  ASSERT_TRUE(RunAll(multi, {&cut, &missing, &refused}));
  EXPECT_NE(cut.CurlCode(), 0);
  EXPECT_FALSE(cut.ErrorText().empty());
  EXPECT_EQ(cut.Body().size(), 1000u);
  EXPECT_EQ(missing.CurlCode(), 0);  // an HTTP error is still a finished transfer
  EXPECT_EQ(missing.StatusCode(), 404);
  EXPECT_EQ(missing.StatusReason(), "Not Found");
  EXPECT_NE(refused.CurlCode(), 0);
  EXPECT_EQ(refused.StatusCode(), 0);
  EXPECT_FALSE(refused.ErrorText().empty());
  EXPECT_EQ(cut.Error(), Net::Os::TransferError::Connection);
  EXPECT_EQ(missing.Error(), Net::Os::TransferError::None);
  EXPECT_EQ(refused.Error(), Net::Os::TransferError::Connection);
}

TEST_F(CurlMultiTest, TimeoutAndLowSpeedLimitEndAStalledTransfer) {
  Write("stall.bin", Pattern(100000));
  server_->SetFault("/stall.bin", PathFault{.stallAfter = 100, .stallMs = 10000, .stallTimes = -1});
  CurlMulti multi;
  CurlTransfer timed(server_->Url("stall.bin"), "GET");
  timed.SetTimeoutSeconds(1);
  CurlTransfer slow(server_->Url("stall.bin"), "GET");
  // libcurl averages the speed over a few seconds: a tiny burst keeps the
  // average under this limit from the start.
  slow.SetLowSpeedLimit(1000, 1);
  multi.Add(timed);
  multi.Add(slow);
  // Each answer stalls 10 s after 100 bytes and then goes on: only a transfer
  // that its own limit ended holds exactly those 100 bytes.
  ASSERT_TRUE(RunAll(multi, {&timed, &slow}));
  EXPECT_NE(timed.CurlCode(), 0);
  EXPECT_NE(slow.CurlCode(), 0);
  EXPECT_EQ(timed.Body().size(), 100u);
  EXPECT_EQ(slow.Body().size(), 100u);
}

TEST_F(CurlMultiTest, RemovedOrDestroyedTransfersLeaveTheMultiUndone) {
  Write("big.bin", Pattern(1 << 20));
  server_->SetFault("/big.bin", PathFault{.throttleBytesPerSecond = 200000});
  CurlMulti multi;
  CurlTransfer kept(server_->Url("big.bin"), "GET");
  auto dropped = std::make_unique<CurlTransfer>(server_->Url("big.bin"), "GET");
  multi.Add(kept);
  multi.Add(*dropped);
  EXPECT_EQ(multi.Running(), 2);
  EXPECT_THROW(multi.Add(kept), Net::Rt::InvalidOperationException);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (server_->BytesServed("/big.bin") == 0 && std::chrono::steady_clock::now() < deadline) {
    multi.Poll(10);
    multi.Perform();
  }
  ASSERT_GT(server_->BytesServed("/big.bin"), 0);
  dropped.reset();
  EXPECT_EQ(multi.Running(), 1);
  multi.Remove(kept);
  EXPECT_EQ(multi.Running(), 0);
  EXPECT_FALSE(kept.Done());
  multi.Perform();  // nothing left to move
}

}  // namespace
