#include "x87/power_of_ten.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "x87/testing_exact_model.h"
#include "x87/testing_extended.h"

namespace x87 {
namespace {

TEST(PowerOfTen, TableIsExactUpTo18) {
    std::uint64_t exact = 1;
    for (int exponent = 0; exponent <= largest_exact_power_of_ten; ++exponent, exact *= 10) {
        // Every 10^k up to 10^19 is exact in the 64-bit significand, so the
        // comparison is bit for bit.
        EXPECT_EQ(scale_by_power_of_ten(1, DecimalExponent(exponent)), static_cast<Extended>(exact))
            << exponent;
    }
}

// Every power a parsed number can use is the one the steps give when each is
// rounded once, in the format of this build (the software format's run of
// these tests covers the other).
TEST(PowerOfTen, EveryParsedPowerIsTheExactModels) {
    const ExactModel model;
    for (int exponent = 0; exponent <= largest_parsed_power_of_ten; ++exponent) {
        EXPECT_EQ(extended_bits_of(scale_by_power_of_ten(1, DecimalExponent(exponent))),
                  model.power_of_ten(exponent))
            << "10^" << exponent;
    }
}

TEST(PowerOfTen, ScalingMultipliesOrDividesOnce) {
    // A quotient rounded once is the nearest Extended value; a product with
    // the rounded reciprocal misses these.
    EXPECT_EQ(scale_by_power_of_ten(9, DecimalExponent(-1)), 0.9L);
    EXPECT_EQ(scale_by_power_of_ten(3, DecimalExponent(-3)), 0.003L);
    EXPECT_EQ(scale_by_power_of_ten(7, DecimalExponent(-7)), 7e-7L);
    EXPECT_EQ(scale_by_power_of_ten(123456789, DecimalExponent(9)), 123456789e9L);
    EXPECT_EQ(scale_by_power_of_ten(5, DecimalExponent(0)), 5);
}

}  // namespace
}  // namespace x87
