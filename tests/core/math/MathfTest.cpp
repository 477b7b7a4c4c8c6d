/*
 * Pins the scalar math functions at their ordinary values and at their edges: ties, NaN,
 * infinities, empty lists, equal bounds and integer limits. The damping tests pass one velocity
 * variable by reference from call to call, so it has to be reset before an unrelated check. The
 * last test feeds fixed bytes to the random conversion to make its result predictable.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "core/math/Mathf.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "platform/runtime/Exceptions.h"

namespace {

using Net::Mathf;
using Net::Vector2;
using Net::Vector3;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(MathfTest, ConstantsHoldTheirStoredValues) {
  EXPECT_EQ(Mathf::PI, 3.1415927f);
  EXPECT_EQ(Mathf::_Deg2Rad, 0.017453292f);
  EXPECT_EQ(Mathf::_Rad2Deg, 57.29578f);
  EXPECT_EQ(Mathf::Epsilon, 0.00001f);
  EXPECT_EQ(Mathf::CosAngle20, 0.9396926f);
  EXPECT_EQ(Mathf::CompareEpsilon, 0.000001f);
  EXPECT_EQ(Mathf::Infinity, kInf);
  EXPECT_EQ(Mathf::NegativeInfinity, -kInf);
}

TEST(MathfTest, RoundingHalvesToEvenAndIntegerConversionsAreDefined) {
  struct Case {
    float in;
    int round, ceil, floor;
  };
  // Ties go to the even neighbour, so 2.5 rounds to 2 and 3.5 to 4. The smallest int is written as
  // -2147483647 - 1 because 2147483648 does not fit an int before the minus sign is applied.
  const Case cases[] = {
      {2.5f, 2, 3, 2},
      {3.5f, 4, 4, 3},
      {-2.5f, -2, -2, -3},
      {-0.5f, 0, 0, -1},
      {1e20f, 2147483647, 2147483647, 2147483647},  // saturates
      {-1e20f, -2147483647 - 1, -2147483647 - 1, -2147483647 - 1},
      {kNaN, 0, 0, 0},
      {kInf, 2147483647, 2147483647, 2147483647},
      {-kInf, -2147483647 - 1, -2147483647 - 1, -2147483647 - 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Mathf::RoundToInt(c.in), c.round);
    EXPECT_EQ(Mathf::CeilToInt(c.in), c.ceil);
    EXPECT_EQ(Mathf::FloorToInt(c.in), c.floor);
  }
  EXPECT_EQ(Mathf::Round(0.5f), 0);
  EXPECT_EQ(Mathf::Round(1.5f), 2);
}

TEST(MathfTest, AbsOfTheSmallestIntOverflows) {
  EXPECT_EQ(Mathf::Abs(-5), 5);
  // The positive counterpart, 2147483648, is one above the largest int, so the call throws instead
  // of returning a negative number.
  EXPECT_THROW(Mathf::Abs(std::numeric_limits<int>::min()), Net::Rt::OverflowException);
  EXPECT_EQ(Mathf::Abs(-0.5f), 0.5f);
}

TEST(MathfTest, MinMaxOfListsAndSign) {
  EXPECT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
  EXPECT_EQ(Mathf::Max({3, 9, 2}), 9);
  // An empty list gives 0 and does not throw.
  EXPECT_EQ(Mathf::Max(std::vector<float>{}), 0);
  // Zero counts as positive, so the result is never 0 for these inputs.
  EXPECT_EQ(Mathf::Sign(0), 1);
  EXPECT_EQ(Mathf::Sign(-0.1f), -1);
}

TEST(MathfTest, AnglesWrapAndMove) {
  EXPECT_NEAR(Mathf::Repeat(370, 360), 10, 1e-4);
  EXPECT_NEAR(Mathf::Repeat(-10, 360), 350, 1e-4);
  // The value climbs to 2 and then turns back, so 3 comes out as 2 - 1 = 1.
  EXPECT_NEAR(Mathf::PingPong(3, 2), 1, 1e-6);
  EXPECT_NEAR(Mathf::DeltaAngle(350, 10), 20, 1e-4);
  EXPECT_NEAR(Mathf::DeltaAngle(10, 350), -20, 1e-4);
  // The short way from 350 to 10 is +20, and half of it gives 360. The result is not wrapped back
  // to 0.
  EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360, 1e-4);
  EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
  EXPECT_EQ(Mathf::MoveTowards(0, 2, 3), 2);
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-4);
  // Equal bounds would divide by zero, so the answer is 0 whatever the value.
  EXPECT_EQ(Mathf::InverseLerp(2, 2, 5), 0);
  EXPECT_EQ(Mathf::InverseLerp(0, 10, 20), 1);
  EXPECT_EQ(Mathf::Lerp(0, 10, 2), 10);
  EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 2), 20);
  EXPECT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
  EXPECT_EQ(Mathf::SmoothStep(0, 10, -1), 0);
  // Computed as (0.25 / 1) ^ 0.5 * 1 = 0.5. In the next check the magnitude 3 lies above the
  // maximum of 1, and the input comes back unchanged, sign included.
  EXPECT_NEAR(Mathf::Gamma(0.25f, 1, 0.5f), 0.5f, 1e-6);
  EXPECT_EQ(Mathf::Gamma(-3, 1, 0.5f), -3);
}

TEST(MathfTest, SmoothDampStopsAtTheTarget) {
  float velocity = 0;
  float x = 0;
  // A hundred steps of 0.05 cover 5 time units, 25 times the smoothing time, which is enough to
  // settle. The velocity must carry over between steps, and x may not pass the target on the way.
  for (int i = 0; i < 100; ++i) {
    x = Mathf::SmoothDamp(x, 5, velocity, 0.2f, Mathf::Infinity, 0.05f);
    ASSERT_LE(x, 5.0f);
  }
  EXPECT_NEAR(x, 5, 1e-4);
  // A step that would carry past the target lands on it and stops.
  velocity = 100;
  EXPECT_EQ(Mathf::SmoothDamp(4.9f, 5, velocity, 0.2f, Mathf::Infinity, 0.1f), 5);
  EXPECT_EQ(velocity, 0);
  // The speed limit caps the change at maxSpeed * smoothTime.
  velocity = 0;
  EXPECT_GT(Mathf::SmoothDamp(0, 100, velocity, 1, 1, 0.01f), 0);
  EXPECT_LT(Mathf::SmoothDamp(0, 100, velocity, 1, 1, 0.01f), 0.05f);
  // The angle form takes the short way round.
  velocity = 0;
  // The target 10 is treated as 370, so the first step goes up from 350.
  const float a = Mathf::SmoothDampAngle(350, 10, velocity, 0.3f, Mathf::Infinity, 0.02f);
  EXPECT_GT(a, 350);
}

TEST(MathfTest, LineIntersections) {
  Vector2 hit;
  ASSERT_TRUE(Mathf::LineIntersection({0, 0}, {2, 2}, {0, 2}, {2, 0}, hit));
  EXPECT_TRUE(hit.Equals(Vector2(1, 1)));
  EXPECT_FALSE(Mathf::LineIntersection({0, 0}, {1, 0}, {0, 1}, {1, 1}, hit));  // parallel
  // The lines y = x and y = 4 - x meet at (2, 2), while the given points stop at x = 1. The line
  // form accepts this and the segment form below rejects it.
  EXPECT_TRUE(Mathf::LineIntersection({0, 0}, {1, 1}, {0, 4}, {1, 3}, hit));
  EXPECT_TRUE(hit.Equals(Vector2(2, 2)));  // beyond both segments
  EXPECT_FALSE(Mathf::LineSegmentIntersection({0, 0}, {1, 1}, {0, 4}, {1, 3}, hit));
  EXPECT_TRUE(Mathf::LineSegmentIntersection({0, 0}, {4, 4}, {0, 4}, {4, 0}, hit));
  EXPECT_TRUE(hit.Equals(Vector2(2, 2)));
}

TEST(MathfTest, TranscendentalsAndDegrees) {
  EXPECT_FLOAT_EQ(Mathf::Log(8, 2), 3);
  // Bases 1 and 0 give NaN, but the logarithm of 1 to base 0 is 0.
  EXPECT_TRUE(std::isnan(Mathf::Log(8, 1)));
  EXPECT_TRUE(std::isnan(Mathf::Log(8, 0)));
  EXPECT_EQ(Mathf::Log(1, 0), 0);
  EXPECT_FLOAT_EQ(Mathf::Log10(1000), 3);
  EXPECT_EQ(Mathf::Sin(0), 0);
  EXPECT_EQ(Mathf::Sqrt(16), 4);
  EXPECT_EQ(Mathf::Deg2Rad(180), 3.1415927f);
  EXPECT_EQ(Mathf::Rad2Deg(3.14159265358979f), 180);
  EXPECT_TRUE(Mathf::Deg2Rad(Vector3(180, 90, 0)).Equals(Vector3(3.1415927f, 1.5707964f, 0)));
  // The tolerance is close to one millionth here: a difference of 0.0000005 passes and 0.00001
  // does not.
  EXPECT_TRUE(Mathf::CompareApproximate(1.0f, 1.0000005f));
  EXPECT_FALSE(Mathf::CompareApproximate(1.0f, 1.00001f));
  EXPECT_TRUE(Mathf::CompareApproximate(1.0, 1.0 + 1e-9));
}

// Byte source with a preset sequence. The copy is not bounds-checked, so next must hold at least
// as many bytes as the buffer asks for.
struct FixedBytes {
  std::vector<std::uint8_t> next;
  void NextBytes(std::vector<std::uint8_t>& buffer) {
    for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = next[i];
  }
};

TEST(MathfTest, RandomToLongIsNonNegative) {
  // All 64 bits are set; clearing the sign bit leaves the largest signed value.
  FixedBytes all{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
  EXPECT_EQ(Mathf::RandomToLong(all), std::numeric_limits<std::int64_t>::max());
  // The first byte is the lowest: 0x01 + 0x02 * 256 = 0x0201. The final 0x80 holds just the sign
  // bit, which is cleared.
  FixedBytes little{{0x01, 0x02, 0, 0, 0, 0, 0, 0x80}};
  EXPECT_EQ(Mathf::RandomToLong(little), 0x0201);
}

}  // namespace
