// The load tool's command line: the accepted forms with their defaults and
// every kind of refusal (which the tool answers with its usage and exit 2).
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "LoadOptions.h"

namespace LoadOptionsTest {

using Net::Load::LoadOptions;
using Net::Load::ParseLoadOptions;
using Net::Load::Transport;

Net::Load::ParsedOptions Parse(std::vector<std::string_view> args) {
  return ParseLoadOptions(args);
}

TEST(LoadOptionsTest, RequiredArgumentsWithDefaults) {
  const auto parsed = Parse({"--transport", "udp", "--clients", "200", "--seconds", "3"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  EXPECT_EQ(parsed.options->transport, Transport::Udp);
  EXPECT_EQ(parsed.options->clients, 200);
  EXPECT_EQ(parsed.options->seconds, 3);
  EXPECT_EQ(parsed.options->size, 32);
  EXPECT_EQ(parsed.options->interval, 100);
}

TEST(LoadOptionsTest, OptionalArgumentsInAnyOrder) {
  const auto parsed = Parse({"--interval", "5", "--seconds", "1", "--size", "60000", "--clients",
                             "1", "--transport", "tcp"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  EXPECT_EQ(parsed.options->transport, Transport::Tcp);
  EXPECT_EQ(parsed.options->size, LoadOptions::kMaxSize);
  EXPECT_EQ(parsed.options->interval, 5);
}

TEST(LoadOptionsTest, BadLinesAreRefusedWithAReason) {
  const std::vector<std::vector<std::string_view>> rows = {
      {},
      {"--transport", "tcp", "--clients", "2"},
      {"--transport", "sctp", "--clients", "2", "--seconds", "1"},
      {"--transport", "tcp", "--clients", "0", "--seconds", "1"},
      {"--transport", "tcp", "--clients", "-3", "--seconds", "1"},
      {"--transport", "tcp", "--clients", "2x", "--seconds", "1"},
      {"--transport", "tcp", "--clients", "99999999999", "--seconds", "1"},
      {"--transport", "tcp", "--clients", "100001", "--seconds", "1"},
      {"--transport", "tcp", "--clients", "2", "--seconds", "0"},
      {"--transport", "tcp", "--clients", "2", "--seconds", "1", "--size", "0"},
      {"--transport", "tcp", "--clients", "2", "--seconds", "1", "--size", "60001"},
      {"--transport", "tcp", "--clients", "2", "--seconds", "1", "--interval", "0"},
      {"--transport", "tcp", "--clients", "2", "--seconds", "1", "--interval"},
      {"--transport", "tcp", "--clients", "2", "--seconds", "1", "--verbose", "1"},
      {"tcp", "2", "1"},
  };
  for (const auto& row : rows) {
    std::string line;
    for (const auto arg : row) line += std::string(arg) + " ";
    SCOPED_TRACE(line);
    const auto parsed = Parse(row);
    EXPECT_FALSE(parsed.options);
    EXPECT_FALSE(parsed.error.empty());
  }
}

TEST(LoadOptionsTest, UsageNamesEveryArgument) {
  const std::string usage = Net::Load::LoadUsage();
  for (const char* name : {"--transport", "--clients", "--seconds", "--size", "--interval"})
    EXPECT_NE(usage.find(name), std::string::npos) << name;
}

}  // namespace LoadOptionsTest
