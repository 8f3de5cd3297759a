// The one conversion of outside numbers to integers: a table of hostile values and their
// neighbours for each kind of target, as floats, doubles and wider integers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "ClampedCast.h"
#include "VarnothTypes.h"

namespace {

using namespace Varnoth;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr Long kLongMin = std::numeric_limits<Long>::min();
constexpr Long kLongMax = std::numeric_limits<Long>::max();
constexpr ULong kULongMax = std::numeric_limits<ULong>::max();

// One input with the result expected for each target. A double holds all 32-bit integers exactly,
// so the rows next to a limit really test that limit.
struct FloatCase {
  double value;
  Long asLong;
  ULong asULong;
  std::int16_t asShort;
};

TEST(ClampedCast, FloatsTruncateTowardZeroAndClampToTheTargetsRangeWithNaNAsZero) {
  const FloatCase cases[] = {
      {kNaN, 0, 0, 0},
      {-kNaN, 0, 0, 0},
      {kInf, kLongMax, kULongMax, 32767},
      {-kInf, kLongMin, 0, -32768},
      {1e30, kLongMax, kULongMax, 32767},
      {-1e30, kLongMin, 0, -32768},
      {0.0, 0, 0, 0},
      {-0.0, 0, 0, 0},
      {0.99, 0, 0, 0},
      {-0.99, 0, 0, 0},
      {1.5, 1, 1, 1},
      {-1.5, -1, 0, -1},
      {-1.0, -1, 0, -1},
      {32767.9, 32767, 32767, 32767},
      {32768.0, 32768, 32768, 32767},
      {-32768.9, -32768, 0, -32768},
      {-32769.0, -32769, 0, -32768},
      {2147483646.0, 2147483646, 2147483646u, 32767},
      {2147483647.0, kLongMax, 2147483647u, 32767},
      {2147483647.9, kLongMax, 2147483647u, 32767},
      {2147483648.0, kLongMax, 2147483648u, 32767},
      {-2147483647.0, -2147483647, 0, -32768},
      {-2147483648.0, kLongMin, 0, -32768},
      {-2147483648.9, kLongMin, 0, -32768},
      {-2147483649.0, kLongMin, 0, -32768},
      {4294967295.0, kLongMax, kULongMax, 32767},
      {4294967295.9, kLongMax, kULongMax, 32767},
      {4294967296.0, kLongMax, kULongMax, 32767},
  };
  for (const FloatCase& c : cases) {
    // Names the input in a failure message, since all rows share the same three checks.
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ClampedCast<Long>(c.value), c.asLong);
    EXPECT_EQ(ClampedCast<ULong>(c.value), c.asULong);
    EXPECT_EQ(ClampedCast<std::int16_t>(c.value), c.asShort);
  }
}

// A float holds no 2147483647: its neighbours are 2147483520 and 2147483648.
TEST(ClampedCast, SinglePrecisionFloatsMeetTheSameBounds) {
  // Floats just below 2147483648 are 128 apart, which makes this one 2147483520. The limit itself
  // rounds up to 2147483648 as a float, so a comparison with the rounded limit must not let that
  // value through.
  const float below = std::nextafter(2147483648.0f, 0.0f);
  EXPECT_EQ(ClampedCast<Long>(below), 2147483520);
  EXPECT_EQ(ClampedCast<Long>(2147483648.0f), kLongMax);
  EXPECT_EQ(ClampedCast<Long>(-2147483648.0f), kLongMin);
  EXPECT_EQ(ClampedCast<Long>(std::nextafter(-2147483648.0f, 0.0f)), -2147483520);
  EXPECT_EQ(ClampedCast<Long>(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(ClampedCast<Long>(std::numeric_limits<float>::infinity()), kLongMax);
  EXPECT_EQ(ClampedCast<ULong>(-std::numeric_limits<float>::infinity()), 0u);
  EXPECT_EQ(ClampedCast<Int64>(1e30f), std::numeric_limits<Int64>::max());
  EXPECT_EQ(ClampedCast<Int64>(-1e30f), std::numeric_limits<Int64>::min());
  // The lower limit is a power of two and exact as a float, so it is in range and comes back
  // unchanged, unlike the upper limit.
  EXPECT_EQ(ClampedCast<Int64>(-9223372036854775808.0f), std::numeric_limits<Int64>::min());
  // About 1e18 lies well below the Int64 maximum of about 9.2e18, so clamping must leave it as the
  // plain cast gives it.
  EXPECT_EQ(ClampedCast<Int64>(1e18f), static_cast<Int64>(1e18f));
}

// Sums made wide and then clamped.
TEST(ClampedCast, WideIntegersClampToTheTargetsRange) {
  struct Case {
    Int64 value;
    Long asLong;
    ULong asULong;
  };
  // The limits are widened to Int64 before the arithmetic, because adding 1 to kLongMax as a Long
  // would overflow. Twice kLongMax is 4294967294, which still fits ULong but clamps to kLongMax as
  // Long.
  const Case cases[] = {
      {0, 0, 0},
      {-1, -1, 0},
      {Int64{kLongMax}, kLongMax, 2147483647u},
      {Int64{kLongMax} + 1, kLongMax, 2147483648u},
      {Int64{kLongMin}, kLongMin, 0},
      {Int64{kLongMin} - 1, kLongMin, 0},
      {Int64{kLongMax} + kLongMax, kLongMax, 4294967294u},
      {Int64{kLongMin} + kLongMin, kLongMin, 0},
      {Int64{kULongMax} + 1, kLongMax, kULongMax},
      {std::numeric_limits<Int64>::max(), kLongMax, kULongMax},
      {std::numeric_limits<Int64>::min(), kLongMin, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ClampedCast<Long>(c.value), c.asLong);
    EXPECT_EQ(ClampedCast<ULong>(c.value), c.asULong);
  }
  // Unsigned sources need a comparison that respects their sign: all bits set, read as a signed
  // number of the same width, would be -1 and pass as in range.
  EXPECT_EQ(ClampedCast<Long>(kULongMax), kLongMax);
  EXPECT_EQ(ClampedCast<Long>(std::numeric_limits<UInt64>::max()), kLongMax);
}

// Evaluated while compiling, where undefined behaviour is an error, so 1e30 must be clamped
// without ever being converted.
static_assert(ClampedCast<Long>(1e30) == kLongMax && ClampedCast<Long>(-2.5f) == -2, "usable in constants");

}  // namespace
