/*
 * Pins down how doubles and floats turn into int and long long: ties go to the even neighbour,
 * values out of range saturate at the limits of the type, and NaN gives 0. One table drives the
 * double functions and, where a value survives narrowing, the float overloads too. The later tests
 * use values next to a half or near the end of the mantissa, where adding 0.5 first would lose the
 * answer.
 */
#include "engine/rounding.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace engine {
namespace {

struct RoundingCase {
    double value;
    int rounded;  // roundToInt
    int floor;
    int ceil;
};

TEST(Rounding, IntegerConversionsFollowTheTable) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const RoundingCase cases[] = {
        {0.5, 0, 0, 1},
        {1.5, 2, 1, 2},
        {2.5, 2, 2, 3},
        {3.5, 4, 3, 4},
        {-0.5, 0, -1, 0},
        {-1.5, -2, -2, -1},
        {-2.5, -2, -3, -2},
        {2.4, 2, 2, 3},
        {2.6, 3, 2, 3},
        {-2.6, -3, -3, -2},
        {0.0, 0, 0, 0},
        {7.0, 7, 7, 7},
        // Just below a half: floor(x + 0.5) wrongly gives 1.
        {0.49999999999999994, 0, 0, 1},
        {2147483646.5, 2147483646, 2147483646, 2147483647},
        // Out of range saturates, NaN is 0.
        {1e10, INT_MAX, INT_MAX, INT_MAX},
        {-1e10, INT_MIN, INT_MIN, INT_MIN},
        {2147483647.5, INT_MAX, INT_MAX, INT_MAX},
        {nan, 0, 0, 0},
    };
    for (const RoundingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value);
        EXPECT_EQ(roundToInt(c.value), c.rounded);
        EXPECT_EQ(floorToInt(c.value), c.floor);
        EXPECT_EQ(ceilToInt(c.value), c.ceil);
        // Where the value is exact as a float, the float overloads must agree.
        const auto f = static_cast<float>(c.value);
        // NaN never equals itself, so it needs its own check to reach the float overloads. A value
        // that changes when narrowed is skipped, because it may cross a limit: 2147483646.5
        // becomes 2147483648.0f, which saturates instead of giving 2147483646.
        if (static_cast<double>(f) == c.value || std::isnan(c.value)) {
            EXPECT_EQ(roundToInt(f), c.rounded);
            EXPECT_EQ(floorToInt(f), c.floor);
            EXPECT_EQ(ceilToInt(f), c.ceil);
        }
    }
}

TEST(Rounding, FloatsThatBreakTheAddAHalfShortcut) {
    // 0.49999997f + 0.5f and 8388609.0f + 0.5f both round up in float arithmetic.
    EXPECT_EQ(roundToInt(0.49999997f), 0);
    // Floats of this size (2^23 + 1) lie 1 apart, so adding 0.5 makes a tie that goes to the even
    // 8388610.
    EXPECT_EQ(roundToInt(8388609.0f), 8388609);
    EXPECT_EQ(roundToInt(-8388609.0f), -8388609);
}

TEST(Rounding, LongRoundingKeepsLargeValuesExact) {
    // 1e15 + 0.5 is exact in a double, so it is a real tie and goes to the even 1e15. 3e9 fits
    // long long but not int.
    const struct {
        double value;
        long long rounded;
    } cases[] = {
        {2.5, 2},
        {-3.5, -4},
        {4503599627370497.0, 4503599627370497LL},  // 2^52 + 1: x + 0.5 lands on 2^52 + 2
        {1e15 + 0.5, 1000000000000000LL},
        {3e9, 3000000000LL},
        {1e19, LLONG_MAX},
        {-1e19, LLONG_MIN},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(roundToLong(c.value), c.rounded) << "value " << c.value;
    }
}

}  // namespace
}  // namespace engine
