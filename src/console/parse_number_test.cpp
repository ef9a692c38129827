#include "console/parse_number.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "console/testing_round_trip.h"
#include "x87/extended_math.h"
#include "x87/round_to_number.h"
#include "x87/testing_extended.h"

namespace console {
namespace {

// The characters are copied into a heap block of exactly their length, so a
// read beyond the count is a fault under the address sanitizer.
ParsedNumber parse_exactly(std::string_view text) {
    const auto block = std::make_unique<char[]>(text.size());
    std::copy(text.begin(), text.end(), block.get());
    return parse_number(std::string_view(block.get(), text.size()));
}

struct ParseCase {
    std::string_view text;
    std::uint32_t bits;  // of the Number stored
    std::size_t consumed;
};

void expect_stored(const std::vector<ParseCase>& cases) {
    for (const ParseCase& row : cases) {
        SCOPED_TRACE(std::string("typed \"") + std::string(row.text) + '"');
        const ParsedNumber parsed = parse_exactly(row.text);
        const std::optional<x87::Number> stored = x87::round_to_number(parsed.value);
        ASSERT_TRUE(stored) << "overflow";
        EXPECT_EQ(hex(bits_of(*stored)), hex(row.bits));
        EXPECT_EQ(parsed.consumed, row.consumed);
    }
}

TEST(ParseNumber, GivesTheReferenceValues) {
    expect_stored({
        {"1e3", 0x447A0000, 3},
        {"0.1", 0x3DCCCCCD, 3},
        {".5", 0x3F000000, 2},
        {"-12.5", 0xC1480000, 5},
        {"16777217", 0x4B800000, 8},
        {"123456789", 0x4CEB79A3, 9},
        {"-0", 0x80000000, 2},
        {"12abc", 0x41400000, 2},
        {"&H1F", 0x41F80000, 4},
        {"1.5e-45", 0x00000001, 7},
        {"1e-46", 0x00000000, 5},
        {"abc", 0x00000000, 0},
        {"", 0x00000000, 0},
        {"12e", 0x00000000, 3},
    });
}

TEST(ParseNumber, DecimalFormEdges) {
    expect_stored({
        // No digit: zero, with the sign and the point consumed.
        {"+", 0x00000000, 1},
        {"-", 0x00000000, 1},
        {".", 0x00000000, 1},
        {"-.e5", 0x00000000, 2},
        {"5.", 0x40A00000, 2},
        {"1.2.3", 0x3F99999A, 3},
        {"1 2", 0x3F800000, 1},
        {"12!", 0x41400000, 2},
        {"+12", 0x41400000, 3},
        {"--1", 0x00000000, 1},
        // Exponent letters E and D in either case, sign optional.
        {"1E5", 0x47C35000, 3},
        {"1e+5", 0x47C35000, 4},
        {"1D5", 0x47C35000, 3},
        {"1d5", 0x47C35000, 3},
        {"1e0000000000000000000005", 0x47C35000, 24},
        {"1e-3", 0x3A83126F, 4},
        {"12.5e1", 0x42FA0000, 6},
        // A letter of the exponent without a digit loses the mantissa.
        {"12e+", 0x00000000, 4},
        {"12Dx", 0x00000000, 3},
        // Negative zero keeps its sign.
        {"-0.0e5", 0x80000000, 6},
        // 18 digits are read, 19 (leading zeros included) are no number.
        {"123456789012345678", 0x5BDB4DA6, 18},
        {"1.23456789012345678", 0x3F9E0652, 19},
        {".000000000000000001", 0x219392EF, 19},
        {"000000000000000001", 0x3F800000, 18},
        {"1234567890123456789", 0x00000000, 19},
        {"0000000000000000001", 0x00000000, 19},
        {"0.000000000000000001", 0x00000000, 20},
        // Tiny values become subnormal or zero without a fault.
        {"1e-40", 0x000116C2, 5},
        {"-1e-50", 0x80000000, 6},
        // The largest single is reached without a fault.
        {"3.4028235E38", 0x7F7FFFFF, 12},
    });
}

TEST(ParseNumber, AmpersandFormsReadSixteenBitsAsSigned) {
    expect_stored({
        {"&HFFFF", 0xBF800000, 6},
        {"&hff", 0x437F0000, 4},
        {"&H7FFF", 0x46FFFE00, 6},
        {"&H8000", 0xC7000000, 6},
        {"&H0000000000FFFF", 0xBF800000, 16},
        {"&H10000", 0x00000000, 7},
        {"&B101", 0x40A00000, 5},
        {"&B102", 0x40000000, 4},
        {"&o17", 0x41700000, 4},
        {"&Q17", 0x41700000, 4},
        {"&17", 0x41700000, 3},
        {"&177777", 0xBF800000, 7},
        {"&200000", 0x00000000, 7},
        {"&18", 0x3F800000, 2},
        {"&9", 0x00000000, 1},
        {"&HG", 0x00000000, 2},
        {"&H", 0x00000000, 2},
        {"&", 0x00000000, 1},
        {"&-1", 0x00000000, 1},
    });
}

// The value before storing: the mantissa is held exactly and scaled by one
// rounded operation.
TEST(ParseNumber, ScalesTheExactMantissaOnce) {
    // The expected values as one Extended operation on exact operands: a long
    // double literal may be narrower (binary64 on armhf).
    const x87::Extended thousand = 1000;
    EXPECT_EQ(parse_number("123456789012345678").value, x87::Extended{123456789012345678LL});
    EXPECT_EQ(parse_number("-.000000000000000001").value, -1 / x87::Extended{1e18});
    EXPECT_EQ(parse_number("0.001").value, 1 / thousand);
    EXPECT_EQ(parse_number("1e-3").value, 1 / thousand);
    EXPECT_EQ(parse_number(".003").value, 3 / thousand);
    EXPECT_EQ(parse_number("98765432109876543.2").value, x87::Extended{987654321098765432LL} / 10);
    EXPECT_EQ(parse_number("1e18").value, x87::Extended{1e18});
}

// With an exponent part the effective exponent must stay within 306; the
// exponent digits themselves within 324.
TEST(ParseNumber, ExponentLimits) {
    struct Case {
        std::string_view text;
        const char* reference;  // nullptr: no number
    };
    const Case cases[] = {
        {"1e306", "1e306"},
        {".000000000000000001e324", "1e306"},
        {"1e-306", "1e-306"},
        {".000000000000000001e-288", "1e-306"},
        {"1e307", nullptr},
        {"1e-307", nullptr},
        {"10e-307", nullptr},
        {"1e324", nullptr},
        {"1e325", nullptr},
        {"1e99999999999", nullptr},
        {"123456789012345678e-324", nullptr},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.text));
        const ParsedNumber parsed = parse_exactly(row.text);
        EXPECT_EQ(parsed.consumed, row.text.size());
        if (row.reference == nullptr) {
            EXPECT_EQ(parsed.value, 0);
        } else {
            const x87::Extended reference = std::strtold(row.reference, nullptr);
            EXPECT_LT(x87::fabs(parsed.value / reference - 1), 0x1p-52L) << parsed.value;
        }
    }
}

TEST(ParseNumber, ReadsNoFurtherThanItsCount) {
    const std::string line = "1e5 &HFF .5";
    const std::string_view characters = line;
    EXPECT_EQ(parse_exactly(characters.substr(0, 1)).value, 1);
    EXPECT_EQ(parse_exactly(characters.substr(0, 2)).value, 0) << "the exponent has no digit";
    EXPECT_EQ(parse_exactly(characters.substr(4, 3)).value, 15);
    EXPECT_EQ(parse_exactly(characters.substr(9, 1)).consumed, 1U);
    EXPECT_EQ(parse_exactly(characters.substr(9, 0)).consumed, 0U);
}

// Every finite single printed and read back is the same single; this samples
// bit patterns uniformly (the long-running check tries all of them).
TEST(NumberRoundTrip, RandomSinglesReadBackExactly) {
    std::mt19937 generator(1987);
    int checked = 0;
    for (int sample = 0; sample < 2'000'000; ++sample) {
        const std::uint32_t bits = static_cast<std::uint32_t>(generator());
        x87::Number value = 0;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) {
            continue;
        }
        ++checked;
        ASSERT_TRUE(reads_back_exactly(value))
            << hex(bits) << " prints as \"" << format_number(value).value_or("") << '"';
    }
    EXPECT_GT(checked, 1'900'000);
}

TEST(NumberRoundTrip, ExtremeSinglesReadBackExactly) {
    using Limits = std::numeric_limits<x87::Number>;
    for (const x87::Number value :
         {Limits::max(), -Limits::max(), Limits::min(), Limits::denorm_min(), -Limits::denorm_min(),
          Limits::min() - Limits::denorm_min(), 16777216.0F, 1e16F, 0.1F, 1.0F, 0.0F, -0.0F}) {
        EXPECT_TRUE(reads_back_exactly(value)) << value;
    }
}

}  // namespace
}  // namespace console
