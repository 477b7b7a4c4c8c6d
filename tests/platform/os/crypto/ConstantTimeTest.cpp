/*
 * Runs pairs of byte sequences through the comparison in both argument orders, checking its
 * results and not its timing.
 */
#include "platform/os/ConstantTime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Net::Os::ConstantTime;

TEST(ConstantTimeTest, EqualsOnlyForTheSameBytesAndLength) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> a, b;
    bool equal;
  };
  // i * 17 runs from 0 to 255 (15 * 17), so the cast loses nothing and all 16 bytes differ.
  std::vector<std::uint8_t> token(16);
  for (int i = 0; i < 16; ++i)
    token[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 17);
  std::vector<std::uint8_t> firstDiffers = token, lastDiffers = token;
  // One flipped bit at each end shows that neither the first nor the last byte is skipped.
  firstDiffers[0] ^= 1;
  lastDiffers[15] ^= 0x80;
  const std::vector<std::uint8_t> shorter(token.begin(), token.end() - 1);
  const Case cases[] = {
      {"same", token, token, true},
      {"first byte differs", token, firstDiffers, false},
      {"last byte differs", token, lastDiffers, false},
      {"a prefix is not equal", token, shorter, false},
      {"both empty", {}, {}, true},
      {"empty against bytes", {}, token, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ConstantTime::Equals(c.a, c.b), c.equal);
    EXPECT_EQ(ConstantTime::Equals(c.b, c.a), c.equal);
  }
}

}  // namespace
