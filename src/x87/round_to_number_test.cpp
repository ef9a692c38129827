#include "x87/round_to_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "x87/testing_extended.h"

namespace x87 {
namespace {

TEST(RoundToNumber, RoundsToNearestTiesToEven) {
    struct Case {
        Extended value;
        std::uint32_t bits;
    };
    const Extended one = 1;
    const Case cases[] = {
        // Sums in Extended, which holds them exactly: a long double literal
        // may be narrower (binary64 on armhf).
        {one + 0x1p-24, 0x3F800000},            // tie, down to even
        {one + 0x3p-24, 0x3F800002},            // tie, up to even
        {one + 0x1p-24 + 0x1p-60, 0x3F800001},  // just above the tie
        {16777219, 0x4B800002},
        {0x1p-150, 0x00000000},  // half the smallest subnormal: tie to zero
        {0x3p-150, 0x00000002},
        {-0x1p-150, 0x80000000},
        {Extended{0x1p-150} + 0x1p-180, 0x00000001},
        {Extended{std::numeric_limits<Number>::max()} + 0x0.FFp103, 0x7F7FFFFF},
        {std::numeric_limits<Extended>::quiet_NaN(), 0x7FC00000},
    };
    for (const Case& row : cases) {
        const std::optional<Number> rounded = round_to_number(row.value);
        ASSERT_TRUE(rounded) << row.value;
        EXPECT_EQ(hex(bits_of(*rounded)), hex(row.bits)) << row.value;
    }
}

TEST(RoundToNumber, BeyondTheLargestSingleIsAnOverflow) {
    const Extended largest = std::numeric_limits<Number>::max();
    for (const double value : {1e39, -1e39, 1e306, 3.4028236E38, -10e305}) {
        EXPECT_FALSE(round_to_number(value)) << value;
    }
    // Half a unit above the largest single is a tie, settled away from its odd last bit.
    EXPECT_FALSE(round_to_number(largest + 0x1p103L));
    EXPECT_FALSE(round_to_number(-std::numeric_limits<Extended>::infinity()));
}

}  // namespace
}  // namespace x87
