#include "console/power_of_ten.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/extended_math.h"
#include "console/testing_exact_model.h"
#include "console/testing_extended.h"

namespace console {
namespace {

TEST(PowerOfTen, TableIsExactUpTo18) {
    std::uint64_t exact = 1;
    for (int exponent = 0; exponent <= largest_exact_power_of_ten; ++exponent, exact *= 10) {
        // Every 10^k up to 10^19 is exact in the 64-bit significand, so the
        // comparison is bit for bit.
        EXPECT_EQ(power_of_ten(exponent), static_cast<Extended>(exact)) << exponent;
    }
}

// Every power a parsed number can use is the one the steps give when each is
// rounded once, in the format of this build (the software format's run of
// these tests covers the other).
TEST(PowerOfTen, EveryParsedPowerIsTheExactModels) {
    EXPECT_EQ(extended_bits_of(log2_of_ten<Extended>), ExactModel::rounded_log2_of_ten());
    const ExactModel model;
    for (int exponent = 0; exponent <= largest_parsed_power_of_ten; ++exponent) {
        EXPECT_EQ(extended_bits_of(power_of_ten(exponent)), model.power_of_ten(exponent))
            << "10^" << exponent;
    }
}

// The larger powers come from log2(10); the whole part of k*log2(10) takes
// bits from its fraction, so they are near, not exact.
TEST(PowerOfTen, ComputedPowersAreWithinALittleOfTheTrueValue) {
    for (const int exponent : {19, 20, 27, 46, 60, 100, 200, 306, 324}) {
        const Extended reference = std::strtold(("1e" + std::to_string(exponent)).c_str(), nullptr);
        EXPECT_LT(fabs(power_of_ten(exponent) / reference - 1), 0x1p-52L) << exponent;
    }
}

TEST(PowerOfTen, ScalingMultipliesOrDividesOnce) {
    // A quotient rounded once is the nearest Extended value; a product with
    // the rounded reciprocal misses these.
    EXPECT_EQ(scale_by_power_of_ten(9, -1), 0.9L);
    EXPECT_EQ(scale_by_power_of_ten(3, -3), 0.003L);
    EXPECT_EQ(scale_by_power_of_ten(7, -7), 7e-7L);
    EXPECT_EQ(scale_by_power_of_ten(123456789, 9), 123456789e9L);
    EXPECT_EQ(scale_by_power_of_ten(5, 0), 5);
}

}  // namespace
}  // namespace console
