// parse_number against ExactModel: random decimal texts over the whole
// exponent range parse to the model's Extended value, bit for bit.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "console/parse_number.h"
#include "x87/testing_exact_model.h"

namespace console {
namespace {

using x87::ExactModel;
using x87::extended_bits_of;
using x87::ExtendedBits;
using x87::largest_parsed_power_of_ten;
using x87::Sign;

// Ten million in the optimised builds, a few seconds; the unoptimised,
// sanitised build checks the first million of the same texts in about as long.
#ifdef NDEBUG
constexpr int random_texts = 10'000'000;
#else
constexpr int random_texts = 1'000'000;
#endif

// Random decimal texts: an optional sign, 1 to 18 digits with the point
// anywhere or nowhere, and an exponent part from -306 to 306 (any letter,
// with or without "+") or none. Each comes with the value the rules give it.
class RandomDecimals {
  public:
    explicit RandomDecimals(std::uint64_t seed) : m_generator(seed) {}

    std::string_view text() const { return {m_text.data(), m_length}; }

    ExtendedBits next(ExactModel& model) {
        m_length = 0;
        const Sign sign = take_sign();
        const auto digit_count = static_cast<int>(below(18)) + 1;
        const auto point = static_cast<int>(below(static_cast<std::uint64_t>(digit_count) + 2));
        std::uint64_t digits = 0;
        for (int index = 0; index < digit_count; ++index) {
            if (index == point) {
                put('.');
            }
            const auto digit = below(10);
            digits = digits * 10 + digit;
            put(static_cast<char>('0' + digit));
        }
        // A point after the last digit, or with the next position none at all.
        const int fraction_digits = point < digit_count ? digit_count - point : 0;
        if (point == digit_count) {
            put('.');
        }
        if (below(8) == 0) {
            return model.scaled(sign, digits, -fraction_digits);
        }
        const int exponent = static_cast<int>(below(2 * largest_parsed_power_of_ten + 1)) -
                             largest_parsed_power_of_ten;
        put_exponent(exponent);
        const int decimal_exponent = exponent - fraction_digits;
        if (decimal_exponent < -largest_parsed_power_of_ten ||
            decimal_exponent > largest_parsed_power_of_ten) {
            return {};  // no number: zero
        }
        return model.scaled(sign, digits, decimal_exponent);
    }

  private:
    std::uint64_t below(std::uint64_t bound) { return m_generator() % bound; }

    void put(char character) { m_text[m_length++] = character; }

    Sign take_sign() {
        switch (below(3)) {
            case 0:
                put('-');
                return Sign::negative;
            case 1:
                put('+');
                return Sign::positive;
            default:
                return Sign::positive;
        }
    }

    void put_exponent(int exponent) {
        put("EeDd"[below(4)]);
        if (exponent < 0) {
            put('-');
        } else if (below(2) == 0) {
            put('+');
        }
        for (const char digit : std::to_string(exponent < 0 ? -exponent : exponent)) {
            put(digit);
        }
    }

    std::mt19937_64 m_generator;
    std::array<char, 32> m_text{};
    std::size_t m_length = 0;
};

TEST(ParseNumberModel, RandomTextsParseToTheExactValue) {
    ExactModel model;
    RandomDecimals decimals(20261222);
    int mismatches = 0;
    for (int sample = 0; sample < random_texts && mismatches < 5; ++sample) {
        const ExtendedBits expected = decimals.next(model);
        const ParsedNumber parsed = parse_number(decimals.text());
        const ExtendedBits actual = extended_bits_of(parsed.value);
        if (actual != expected || parsed.consumed != decimals.text().size()) {
            ++mismatches;
            ADD_FAILURE() << '"' << decimals.text() << "\" parses to " << actual << " ("
                          << parsed.consumed << " characters), exactly " << expected;
        }
    }
}

}  // namespace
}  // namespace console
