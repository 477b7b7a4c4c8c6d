// The load tool's run: a few clients for two seconds against each server
// on 127.0.0.1, figures that came back, the exit code; and a server that
// will not start, which fails the run with its error line.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "LoadRun.h"
#include "platform/runtime/Exceptions.h"

namespace LoadRunConcurrencyTest {

using Net::Load::LoadOptions;
using Net::Load::RunLoad;
using Net::Load::RunningServer;
using Net::Load::Transport;

LoadOptions Few(Transport transport) {
  LoadOptions options;
  options.transport = transport;
  options.clients = 3;
  options.seconds = 2;
  options.size = 48;
  options.interval = 50;
  return options;
}

class LoadRunTest : public ::testing::TestWithParam<Transport> {};

TEST_P(LoadRunTest, FewClientsGetTheirMessagesBack) {
  std::ostringstream out;
  const auto outcome = RunLoad(Few(GetParam()), out, false);
  EXPECT_EQ(outcome.exitCode, 0) << out.str();
  EXPECT_FALSE(outcome.setupFailed);
  EXPECT_EQ(outcome.clientsMade, 3);
  ASSERT_GE(outcome.stats.Samples().size(), 2u);
  EXPECT_EQ(outcome.stats.Samples().back().connected, 3);
  EXPECT_GT(outcome.stats.MessagesOut().total, 0);
  EXPECT_GT(outcome.stats.MessagesBack().total, 0);
  EXPECT_GT(outcome.stats.BytesOut().total, 0);
  EXPECT_GT(outcome.stats.BytesBack().total, 0);
  // Plain lines off a terminal: one per second, then the summary.
  EXPECT_EQ(out.str().find('\r'), std::string::npos);
  EXPECT_NE(out.str().find("   1s  connected"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("summary: "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Transports, LoadRunTest, ::testing::Values(Transport::Tcp, Transport::Udp),
                         [](const ::testing::TestParamInfo<Transport>& param) {
                           return param.param == Transport::Tcp ? "Tcp" : "Udp";
                         });

TEST(LoadRunSetupTest, AServerThatDoesNotStartFailsTheRun) {
  std::ostringstream out;
  const auto outcome = RunLoad(Few(Transport::Tcp), out, false, [](Transport) -> RunningServer {
    throw Net::Rt::InvalidOperationException("port taken");
  });
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_TRUE(outcome.setupFailed);
  EXPECT_TRUE(outcome.stats.Samples().empty());
  ASSERT_EQ(outcome.errors.size(), 1u);
  EXPECT_NE(outcome.errors[0].find("port taken"), std::string::npos);
  EXPECT_NE(out.str().find("failed: 0 of 3 clients made"), std::string::npos) << out.str();
}

}  // namespace LoadRunConcurrencyTest
