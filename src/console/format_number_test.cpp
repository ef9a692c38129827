#include "console/format_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "console/testing_extended.h"

namespace console {
namespace {

struct FormatCase {
    Extended value;
    const char* text;
};

// Widening a Number to Extended is exact: the value the game passes.
Extended single(Number value) {
    return value;
}

Extended single_of_bits(std::uint32_t bits) {
    Number value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void expect_texts(const std::vector<FormatCase>& cases) {
    for (const FormatCase& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(format_number(row.value), std::optional<Text>(row.text));
    }
}

TEST(FormatNumber, PrintsTheReferenceExamples) {
    expect_texts({
        {15, " 15 "},
        {537, " 537 "},
        {1000, " 1000 "},
        {1, " 1 "},
        {0, " 0 "},
        {-0.0L, " 0 "},
        {-5, "-5 "},
        {0.5, " .5 "},
        {-0.25, "-.25 "},
        {1.5, " 1.5 "},
        {65535.5, " 65535.5 "},
        {single(0.1F), " .1000000014901161 "},
        {single(-1234.5678F), "-1234.567749023438 "},
        {3000000000, " 3000000000 "},
        {16777216, " 16777216 "},
        {single(0.05F), " 5.000000074505806E-002 "},
        {single(-0.001F), "-1.000000047497451E-003 "},
        {single(1e16F), " 1.000000027256422E+016 "},
    });
}

TEST(FormatNumber, ChoosesTheFormByMagnitudeAndDropsTrailingFractionZeros) {
    expect_texts({
        // Fixed point from 0.1 up: no digit before the point below 1.
        {0.75, " .75 "},
        {0.1L, " .1 "},
        {-123.125, "-123.125 "},
        // Whole numbers keep their zeros, up to 16 digits.
        {100, " 100 "},
        {4294967295.0L, " 4294967295 "},
        {1000000000000000, " 1000000000000000 "},
        {9999999999999998, " 9999999999999998 "},
        // From 10^16 on, and below 0.1, the exponent form with three exponent digits.
        {1e16L, " 1E+016 "},
        {-1e17L, "-1E+017 "},
        {12345678901234567890.0L, " 1.234567890123457E+019 "},
        {single(1e20F), " 1.000000020040877E+020 "},
        {single(0.099999994F), " 9.999999403953552E-002 "},
        {-0.000025L, "-2.5E-005 "},
        {1e300L, " 1E+300 "},
        // Zeros go from the digits before the exponent too.
        {single(1e-40F), " 9.99994610111476E-041 "},
        {single(std::numeric_limits<Number>::max()), " 3.402823466385289E+038 "},
        {single(-std::numeric_limits<Number>::max()), "-3.402823466385289E+038 "},
        {single(std::numeric_limits<Number>::denorm_min()), " 1.401298464324817E-045 "},
        // A non-whole Extended between 10^15 and 10^16 rounds to whole, ties to even.
        {1234567890123456.5L, " 1234567890123456 "},
    });
}

TEST(FormatNumber, GivesNoTextForInfinitiesAndNaN) {
    for (const Extended value :
         {std::numeric_limits<Extended>::infinity(), -std::numeric_limits<Extended>::infinity(),
          std::numeric_limits<Extended>::quiet_NaN()}) {
        EXPECT_EQ(format_number(value), std::nullopt) << value;
    }
}

// Singles whose 16th digit comes out right only with the exact factor 10^k:
// a factor a few units off in its last bits moves the digit by one (most are
// exact ties of the 17th digit, settled to even).
TEST(FormatNumber, SixteenthDigitNeedsTheExactPowerOfTen) {
    expect_texts({
        {single_of_bits(0x440E4B3B), " 569.1754760742188 "},
        {single_of_bits(0x41A4A370), " 20.57980346679688 "},
        {single_of_bits(0x3F12A2C1), " .5727959275245667 "},
        {single_of_bits(0x3D86A634), " 6.574669480323792E-002 "},
        {single_of_bits(0x3D709C1A), " 5.874262005090714E-002 "},
    });
}

// From 0.01 to 10^16 the factors are exact and a single times them fits the
// 64-bit significand, so the 16 digits are the correctly rounded decimal
// value; the C library's conversion is the independent reference.
TEST(FormatNumber, SixteenDigitsAreCorrectlyRoundedFromAHundredthUp) {
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    const Number hundredth = 0.01F;
    const Number limit = 1e16F;
    std::memcpy(&low, &hundredth, sizeof low);
    std::memcpy(&high, &limit, sizeof high);
    std::mt19937 generator(20240601);
    std::uniform_int_distribution<std::uint32_t> pattern(low, high - 1);
    for (int sample = 0; sample < 200'000; ++sample) {
        const Extended value = single_of_bits(pattern(generator));
        char reference[32];
        std::snprintf(reference, sizeof reference, "%.15Le", static_cast<long double>(value));
        const std::optional<Text> text = format_number(value);
        ASSERT_TRUE(text.has_value());
        ASSERT_EQ(std::strtold(text->c_str(), nullptr), std::strtold(reference, nullptr))
            << *text << " should show " << reference;
    }
}

}  // namespace
}  // namespace console
