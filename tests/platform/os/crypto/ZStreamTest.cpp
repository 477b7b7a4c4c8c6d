/*
 * Packs data and inflates it again, checking the outcome reported for whole, cut and damaged
 * streams and the limit on the inflated size. That limit is process-wide state in InputLimits,
 * which tests lower through a scoped guard. Where a caller passes a cap as well, the lower of the
 * two applies.
 */
#include "platform/os/ZStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os/Zlib.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/InputLimits.h"

namespace {

using Net::Os::ZStream;
using Net::Rt::InputLimits;
using Bytes = std::vector<std::uint8_t>;

// Lowers the process-wide inflate bound for one test.
class InflateBound {
 public:
  // Only MaxInflatedBytes changes in the copy; the other limits carry over. Guards must end in the
  // reverse order of their creation, or an outdated value would be put back.
  explicit InflateBound(std::int64_t bytes) : saved_(InputLimits::Current()) {
    InputLimits lowered = saved_;
    lowered.MaxInflatedBytes = bytes;
    InputLimits::SetCurrent(lowered);
  }
  ~InflateBound() { InputLimits::SetCurrent(saved_); }

 private:
  InputLimits saved_;
};

TEST(ZStreamTest, BothWrappersRoundTripAndEndWhereTheStreamEnds) {
  const Bytes text(70000, 'k');
  for (auto wrapper : {ZStream::Wrapper::Zlib, ZStream::Wrapper::Gzip}) {
    SCOPED_TRACE(wrapper == ZStream::Wrapper::Zlib ? "zlib" : "gzip");
    Bytes packed = ZStream::Deflate(text, wrapper);
    EXPECT_EQ(packed[0], wrapper == ZStream::Wrapper::Zlib ? 0x78 : 0x1F);
    packed.push_back(0xEE);  // after the end: ignored
    const ZStream::Inflated back = ZStream::Inflate(packed, wrapper);
    EXPECT_EQ(back.outcome, ZStream::Outcome::Complete);
    EXPECT_EQ(back.bytes, text);
    // Drops the extra byte and the last three bytes of the stream itself. These belong to the
    // trailer after the compressed data, so even a stream that lacks only its closing check counts
    // as truncated.
    packed.resize(packed.size() - 4);
    EXPECT_EQ(ZStream::Inflate(packed, wrapper).outcome, ZStream::Outcome::Truncated);
    // The first byte belongs to the header, so the stream is reported as damaged although it is
    // also cut short.
    packed[0] ^= 0x55;
    const ZStream::Inflated damaged = ZStream::Inflate(packed, wrapper);
    EXPECT_EQ(damaged.outcome, ZStream::Outcome::Damaged);
    EXPECT_FALSE(damaged.message.empty());
  }
}

TEST(ZStreamTest, InflationStopsAtTheInputLimitsBound) {
  const Bytes zeros(100000, 0);
  struct Case {
    const char* what;
    std::int64_t bound;
    std::size_t callerCap;
    ZStream::Outcome outcome;
    // The lower of bound and callerCap. For the 100000 zeros a bound of 99999 is one too few,
    // while 100000 is met exactly and completes.
    std::size_t limit;
  };
  const Case cases[] = {
      {"bound below the output", 4096, ZStream::kNoBound, ZStream::Outcome::TooLarge, 4096},
      {"bound one short", 99999, ZStream::kNoBound, ZStream::Outcome::TooLarge, 99999},
      {"bound exactly met", 100000, ZStream::kNoBound, ZStream::Outcome::Complete, 100000},
      {"caller's cap is lower", 100000, 10, ZStream::Outcome::TooLarge, 10},
      {"bound lower than caller's", 10, 100000, ZStream::Outcome::TooLarge, 10},
      // The limits refuse a negative bound, so zero is the smallest there is.
      {"zero bound", 0, ZStream::kNoBound, ZStream::Outcome::TooLarge, 0},
  };
  for (auto wrapper : {ZStream::Wrapper::Zlib, ZStream::Wrapper::Gzip}) {
    const Bytes bomb = ZStream::Deflate(zeros, wrapper, 9);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      // Created inside the loop, so each case's bound is undone before the next is set.
      InflateBound bound(c.bound);
      const ZStream::Inflated out = ZStream::Inflate(bomb, wrapper, c.callerCap);
      EXPECT_EQ(out.outcome, c.outcome);
      EXPECT_EQ(out.limit, c.limit);
      EXPECT_LE(out.bytes.size(), c.limit);
    }
  }
}

TEST(ZStreamTest, TheBoundReachesZlibCallersWithTheirOwnText) {
  const Bytes packed = Net::Os::Zlib::Compress(Bytes(5000, 'z'));
  InflateBound bound(1000);
  try {
    // No cap is passed here, so the 1000 in the message can only come from the process-wide bound.
    Net::Os::Zlib::Decompress(packed);
    FAIL() << "no exception";
  } catch (const Net::Rt::IOException& e) {
    EXPECT_STREQ(e.what(), "zlib stream inflates to more than 1000 bytes");
  }
}

TEST(ZStreamTest, LevelOutsideTheRangeIsRejected) {
  // zlib's levels end at 9, so 10 is the first value above the range.
  EXPECT_THROW(ZStream::Deflate(Bytes{1}, ZStream::Wrapper::Gzip, 10),
               Net::Rt::ArgumentOutOfRangeException);
}

}  // namespace
