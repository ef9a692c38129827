#include "console/format_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "x87/testing_extended.h"

namespace console {
namespace {

struct FormatCase {
    PrintedValue value;
    const char* text;
};

x87::Number single_of_bits(std::uint32_t bits) {
    x87::Number value = 0;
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
        {15.0F, " 15 "},
        {537.0F, " 537 "},
        {1000.0F, " 1000 "},
        {1.0F, " 1 "},
        {0.0F, " 0 "},
        {-0.0F, " 0 "},
        {-5.0F, "-5 "},
        {0.5F, " .5 "},
        {-0.25F, "-.25 "},
        {1.5F, " 1.5 "},
        {65535.5F, " 65535.5 "},
        {0.1F, " .1000000014901161 "},
        {-1234.5678F, "-1234.567749023438 "},
        {3000000000.0F, " 3000000000 "},
        {16777216.0F, " 16777216 "},
        {0.05F, " 5.000000074505806E-002 "},
        {-0.001F, "-1.000000047497451E-003 "},
        {1e16F, " 1.000000027256422E+016 "},
    });
}

TEST(FormatNumber, ChoosesTheFormByMagnitudeAndDropsTrailingFractionZeros) {
    expect_texts({
        // Fixed point from 0.1 up: no digit before the point below 1.
        {0.75F, " .75 "},
        {-123.125F, "-123.125 "},
        // Whole numbers keep their zeros, up to 16 digits; the report's
        // positions are whole numbers of up to 32 bits.
        {100.0F, " 100 "},
        {std::uint32_t{4294967295}, " 4294967295 "},
        {std::uint32_t{0}, " 0 "},
        {9999999198822400.0F, " 9999999198822400 "},
        // From 10^16 on, and below 0.1, the exponent form with three exponent digits.
        {-1e17F, "-9.999999843067494E+016 "},
        {0x1p64F, " 1.844674407370955E+019 "},
        {1e20F, " 1.000000020040877E+020 "},
        {0.099999994F, " 9.999999403953552E-002 "},
        // Zeros go from the digits before the exponent too.
        {0x1p-10F, " 9.765625E-004 "},
        {-0x1p-16F, "-1.52587890625E-005 "},
        {1e-40F, " 9.99994610111476E-041 "},
        {std::numeric_limits<x87::Number>::max(), " 3.402823466385289E+038 "},
        {-std::numeric_limits<x87::Number>::max(), "-3.402823466385289E+038 "},
        {std::numeric_limits<x87::Number>::denorm_min(), " 1.401298464324817E-045 "},
    });
}

TEST(FormatNumber, GivesNoTextForInfinitiesAndNaN) {
    for (const x87::Number value : {std::numeric_limits<x87::Number>::infinity(),
                                    -std::numeric_limits<x87::Number>::infinity(),
                                    std::numeric_limits<x87::Number>::quiet_NaN()}) {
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
    const x87::Number hundredth = 0.01F;
    const x87::Number limit = 1e16F;
    std::memcpy(&low, &hundredth, sizeof low);
    std::memcpy(&high, &limit, sizeof high);
    std::mt19937 generator(20240601);
    std::uniform_int_distribution<std::uint32_t> pattern(low, high - 1);
    for (int sample = 0; sample < 200'000; ++sample) {
        const x87::Number value = single_of_bits(pattern(generator));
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
