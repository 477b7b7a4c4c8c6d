/*
 * Checks the limits placed on input: their defaults, how a Scope replaces and restores them, and
 * the guards that apply them. DepthGuard counts open nesting levels, while CheckCount and
 * CheckTextBytes compare a declared size with both the bytes left and the matching limit. The
 * current limits are shared state, so tests lower them through a Scope, and later tests can rely
 * on the defaults again.
 */
#include "platform/runtime/InputLimits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Exceptions.h"

namespace {

using Net::Rt::InputLimits;

TEST(InputLimitsTest, DefaultsAreTheDocumentedOnes) {
  const InputLimits limits = InputLimits::Current();
  EXPECT_EQ(limits.MaxDepth, 64);
  EXPECT_EQ(limits.MaxElements, 64 * 1024 * 1024);
  EXPECT_EQ(limits.MaxTextBytes, 64 * 1024 * 1024);
  EXPECT_EQ(limits.MaxInflatedBytes, std::int64_t{1} << 30);
}

TEST(InputLimitsTest, ScopeSetsAndPutsBackNested) {
  InputLimits outer;
  outer.MaxDepth = 3;
  outer.MaxTextBytes = 10;
  {
    const InputLimits::Scope lowered(outer);
    EXPECT_EQ(InputLimits::Current().MaxDepth, 3);
    // Copied from outer, so the inner scope keeps depth 3 and text limit 10 and changes only the
    // element limit.
    InputLimits inner = outer;
    inner.MaxElements = 7;
    {
      const InputLimits::Scope lower(inner);
      EXPECT_EQ(InputLimits::Current().MaxElements, 7);
      EXPECT_EQ(InputLimits::Current().MaxTextBytes, 10);
    }
    // Leaving the inner scope goes back to the outer limits, not straight to the defaults: the
    // element limit is the default again, but depth is still 3.
    EXPECT_EQ(InputLimits::Current().MaxElements, InputLimits{}.MaxElements);
    EXPECT_EQ(InputLimits::Current().MaxDepth, 3);
  }
  EXPECT_EQ(InputLimits::Current().MaxDepth, 64);
  EXPECT_EQ(InputLimits::Current().MaxTextBytes, InputLimits{}.MaxTextBytes);
}

TEST(InputLimitsTest, NegativeLimitsAreRefusedAndChangeNothing) {
  // Each setter spoils a different field, so every one of the four must be checked.
  for (auto set : std::vector<std::function<void(InputLimits&)>>{
           [](InputLimits& l) { l.MaxDepth = -1; },
           [](InputLimits& l) { l.MaxElements = -1; },
           [](InputLimits& l) { l.MaxTextBytes = -1; },
           [](InputLimits& l) { l.MaxInflatedBytes = -1; },
       }) {
    InputLimits limits;
    limits.MaxDepth = 5;
    set(limits);
    EXPECT_THROW(InputLimits::SetCurrent(limits), Net::Rt::ArgumentOutOfRangeException);
    // Depth is still 64 and not the valid 5 set above, so a refused set stores none of its fields.
    EXPECT_EQ(InputLimits::Current().MaxDepth, 64);
  }
}

// Opens levels until the guard refuses; returns how many were open then.
std::int32_t LevelsAllowed() {
  // The guards must stay alive together, since each closes its level when destroyed. 200 slots
  // exceed the limits used here, so -1 means that no guard refused.
  std::vector<std::optional<Net::Rt::DepthGuard>> levels(200);
  for (auto& level : levels) {
    try {
      level.emplace("too deep");
    } catch (const Net::Rt::InvalidOperationException& e) {
      EXPECT_STREQ(e.what(), "too deep");
      // Read while the vector still holds the open levels; once it is destroyed the depth falls
      // back.
      return Net::Rt::DepthGuard::Depth();
    }
  }
  return -1;
}

TEST(InputLimitsTest, DepthGuardStopsAtMaxDepthWithTheCallersText) {
  EXPECT_EQ(Net::Rt::DepthGuard::Depth(), 0);
  EXPECT_EQ(LevelsAllowed(), 64);
  EXPECT_EQ(Net::Rt::DepthGuard::Depth(), 0);  // every level closed again
  InputLimits limits;
  limits.MaxDepth = 2;
  const InputLimits::Scope lowered(limits);
  EXPECT_EQ(LevelsAllowed(), 2);
  // A limit of zero refuses even the first level.
  limits.MaxDepth = 0;
  InputLimits::SetCurrent(limits);
  EXPECT_THROW(Net::Rt::DepthGuard("none"), Net::Rt::InvalidOperationException);
}

TEST(InputLimitsTest, CheckCountAgainstBytesLeftAndMaxElements) {
  InputLimits limits;
  limits.MaxElements = 10;
  // Range means that the input cannot hold the count or the limit forbids it; Overflow is kept for
  // a negative count.
  enum class Fails { No, Range, Overflow };
  // The rule is count times minBytes against remaining: 4 times 4 needs 16, so 16 bytes pass and
  // 15 fail. INT64_MAX times 16 does not fit in 64 bits, and a wrapped product could look small
  // enough, so that row must still be refused.
  const struct {
    const char* name;
    std::int64_t count, minBytes, remaining;
    Fails fails;
  } cases[] = {
      {"fits exactly", 4, 4, 16, Fails::No},
      {"zero elements of any size", 0, 16, 0, Fails::No},
      {"elements of no size need no bytes", 10, 0, 0, Fails::No},
      {"at the element cap", 10, 1, 100, Fails::No},
      // Malformed: one byte short, over the cap, no bytes at all, negative.
      {"one byte short", 4, 4, 15, Fails::Range},
      {"over the element cap", 11, 1, 100, Fails::Range},
      {"huge count does not overflow the product", INT64_MAX, 16, 100, Fails::Range},
      {"negative remaining", 0, 1, -1, Fails::Range},
      {"negative count", -1, 1, 100, Fails::Overflow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The limits are passed in here, so the cap of 10 holds although the current limits are still
    // the defaults.
    const auto check = [&] { Net::Rt::CheckCount(c.count, c.minBytes, c.remaining, limits); };
    switch (c.fails) {
      case Fails::No:
        EXPECT_NO_THROW(check());
        break;
      case Fails::Range:
        EXPECT_THROW(check(), Net::Rt::IndexOutOfRangeException);
        break;
      case Fails::Overflow:
        EXPECT_THROW(check(), Net::Rt::OverflowException);
        break;
    }
  }
  // Without limits the current ones apply.
  EXPECT_NO_THROW(Net::Rt::CheckCount(11, 1, 100));
  const InputLimits::Scope lowered(limits);
  // The same call passed just above under the default cap; only the scope makes 11 too many.
  EXPECT_THROW(Net::Rt::CheckCount(11, 1, 100), Net::Rt::IndexOutOfRangeException);
}

TEST(InputLimitsTest, CheckTextBytesAgainstBytesLeftAndMaxTextBytes) {
  // The length comes first and the bytes left second; a text may use up exactly what is left.
  EXPECT_NO_THROW(Net::Rt::CheckTextBytes(5, 5));
  EXPECT_THROW(Net::Rt::CheckTextBytes(6, 5), Net::Rt::IndexOutOfRangeException);
  InputLimits limits;
  limits.MaxTextBytes = 4;
  const InputLimits::Scope lowered(limits);
  // With 100 bytes left only the limit of 4 decides, and a length equal to it passes.
  EXPECT_NO_THROW(Net::Rt::CheckTextBytes(4, 100));
  EXPECT_THROW(Net::Rt::CheckTextBytes(5, 100), Net::Rt::IndexOutOfRangeException);
}

}  // namespace
